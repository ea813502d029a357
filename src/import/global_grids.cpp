/*
 * Loads world and regional elevation grids into new slots of the open-DEM table, and names and
 * indexes one-degree tiles. For a GTOPO30 or GLOBE tile, read the header first, find the data file
 * from the header's path, then cut a window with both; ETOPO5 and NED take one call apiece. The
 * loaders check the file size before taking a slot and turn the rows over, since the files run
 * from the north and y counts from the south. A load that fails leaves slot at 0.
 */
#include "import/global_grids.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "core/dem_dataset.h"
#include "core/height_scale.h"
#include "core/open_dems.h"
#include "core/spacing_units.h"
#include "geodesy/datum.h"
#include "import/grid_fit.h"
#include "import/grid_units.h"
#include "shell/bytes.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/mapped_file.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

// Header files may end their lines with CR LF.
std::vector<std::string> ReadTextLines(const std::string& path) {
  std::vector<std::string> lines;
  // A file that cannot be opened gives no lines rather than an error; callers notice it as missing
  // keywords.
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// "KEYWORD value" → (upper-case keyword, trimmed value).
bool KeywordLine(const std::string& line, std::string& key, std::string& value) {
  const std::string t = Trim(line);
  const auto space = t.find_first_of(" \t=");
  if (t.empty() || space == std::string::npos) return false;
  key = UpperCase(t.substr(0, space));
  // The value still begins with its separators, which the loop below strips: "XDIM = 0.5" gives "
  // = 0.5", then "0.5".
  value = t.substr(space);
  while (!value.empty() && (value[0] == ' ' || value[0] == '\t' || value[0] == '=')) value.erase(0, 1);
  value = Trim(value);
  return true;
}

// v is written only on success, so a header field keeps its default when the text is unreadable or
// not finite.
bool Number(const std::string& text, double& v) {
  double d = 0;
  if (!TextToReal(RemoveBlanks(text), d) || !std::isfinite(d)) return false;
  v = d;
  return true;
}

// Takes "4800" and "4800.0" alike but refuses 4800.5. The limit of 1e9 keeps the cast to int in
// range.
bool WholeNumber(const std::string& text, int& v) {
  double d = 0;
  if (!Number(text, d) || d != std::floor(d) || std::fabs(d) > 1e9) return false;
  v = int(d);
  return true;
}

// Sets the geographic header fields from the unit choice and the counts.
void SetGeographicHeader(tDEMDataSet& dem, const tGridUnitChoice& u, int cols, int rows,
                         std::uint8_t datumIndex) {
  dem.DEMHeader.DatumIndex = datumIndex;
  ApplyGridUnits(dem, u, cols, rows, true);
}

// Allocates the grid; when the memory cannot be had, the half-made DEM is
// closed and its slot forgotten.
bool AllocateOrClose(tDEMDataSet& dem, int& slot, std::string& reason) {
  if (dem.AllocateGrid()) return true;
  reason = "Insufficient memory";
  // dem refers to the slot being closed, so a caller must return at once on false and not touch it
  // again.
  CloseDEM(slot);
  slot = 0;
  return false;
}

// Works unsigned so that the right shift brings in zeros, not copies of the sign: 0x8001 becomes
// 0x0180.
std::int16_t Swap16(std::int16_t v) {
  const std::uint16_t u = std::uint16_t(v);
  return std::int16_t(std::uint16_t((u >> 8) | (u << 8)));
}

}  // namespace

// ---- GTOPO30 and GLOBE ------------------------------------------------------

bool ReadGlobalGridHeader(const std::string& path, bool globe, tGlobalGridHeader& header,
                          std::string& why) {
  tGlobalGridHeader h;
  h.globe = globe;
  h.bigEndian = !globe;
  if (!FileExists(path)) {
    why = "no header file " + path;
    return false;
  }
  h.lines = ReadTextLines(path);
  // One flag per required field. A repeated keyword counts by its last line, so an unreadable
  // repeat clears the flag again.
  bool rows = false, cols = false, ulx = false, uly = false, xdim = false, ydim = false;
  for (const std::string& line : h.lines) {
    std::string key, value;
    if (!KeywordLine(line, key, value)) continue;
    if (!globe) {
      if (key == "NROWS") rows = WholeNumber(value, h.rows);
      else if (key == "NCOLS") cols = WholeNumber(value, h.cols);
      else if (key == "ULXMAP") ulx = Number(value, h.ulx);
      else if (key == "ULYMAP") uly = Number(value, h.uly);
      else if (key == "XDIM") xdim = Number(value, h.xdim);
      else if (key == "YDIM") ydim = Number(value, h.ydim);
      else if (key == "NODATA") h.haveMissing = Number(value, h.missing);
      else if (key == "BYTEORDER") h.bigEndian = UpperCase(value).rfind("I", 0) != 0;
    } else {
      if (key == "NUMBER_OF_ROWS") rows = WholeNumber(value, h.rows);
      else if (key == "NUMBER_OF_COLUMNS") cols = WholeNumber(value, h.cols);
      else if (key == "LEFT_MAP_X") ulx = Number(value, h.ulx);
      else if (key == "UPPER_MAP_Y") uly = Number(value, h.uly);
      else if (key == "GRID_SIZE(X)") xdim = Number(value, h.xdim);
      else if (key == "GRID_SIZE(Y)") ydim = Number(value, h.ydim);
      else if (key == "GRID_SIZE") xdim = ydim = Number(value, h.xdim) && Number(value, h.ydim);
      else if (key == "ELEV_M_MISSING_FLAG" || key == "MISSING_FLAG")
        h.haveMissing = Number(value, h.missing);
    }
  }
  if (!(rows && cols && ulx && uly && xdim && ydim)) {
    why = "the header lacks the size, corner or spacing";
    return false;
  }
  // SouthLat and EastLong are the centres of the last row and column: uly 89.5 with 180 rows of 1
  // degree ends at -89.5 and passes, 182 rows end at -91.5 and fail. Spacings must be positive
  // because the window search divides by them.
  if (h.rows < 1 || h.cols < 1 || h.rows > 1000000 || h.cols > 1000000 || !(h.xdim > 0) ||
      !(h.ydim > 0) || h.xdim > 10 || h.ydim > 10 || std::fabs(h.uly) > 90.5 ||
      std::fabs(h.ulx) > 360 || h.SouthLat() < -90.5 || h.EastLong() > 720) {
    why = "the header's size, corner or spacing is out of range";
    return false;
  }
  header = std::move(h);
  return true;
}

std::string GlobalGridDataFile(const std::string& headerPath, bool globe) {
  // Case is kept because the name must match a real file: /d/W020N90.HDR leads to /d/W020N90.DEM,
  // then /d/W020N90.dem, or to /d/W020N90 for GLOBE.
  const PathParts p = SplitPathKeepCase(headerPath);
  const std::vector<std::string> candidates =
      globe ? std::vector<std::string>{p.dir + p.name}
            : std::vector<std::string>{p.dir + p.name + ".DEM", p.dir + p.name + ".dem"};
  for (const std::string& c : candidates)
    if (FileExists(c)) return c;
  return "";
}

bool ExtractGlobalTile(const std::string& dataFile, const tGlobalGridHeader& hdr,
                       const std::string& demName, double nwLat, double nwLong, double seLat,
                       double seLong, int& slot, std::string& reason) {
  slot = 0;
  // 1. The window in file cells, rows counted from the north.
  const long firstCol = std::max(0L, std::lround((nwLong - hdr.ulx) / hdr.xdim));
  // Corners go to the nearest cell centre and are then cut back to the file. With ulx -180 and
  // spacing 0.5, a window from -170 to -160 takes columns 20 to 40, both included.
  const long lastCol = std::min(long(hdr.cols) - 1, std::lround((seLong - hdr.ulx) / hdr.xdim));
  const long firstRow = std::max(0L, std::lround((hdr.uly - nwLat) / hdr.ydim));
  const long lastRow = std::min(long(hdr.rows) - 1, std::lround((hdr.uly - seLat) / hdr.ydim));
  // Each clamp works on one side, so a window wholly off the file still shows: west of it lastCol
  // is negative, east of it firstCol reaches hdr.cols.
  if (firstCol >= hdr.cols || firstRow >= hdr.rows || lastCol < 0 || lastRow < 0 ||
      firstCol > lastCol || firstRow > lastRow) {
    reason = "Corner outside this data file";
    return false;
  }
  const long cols = lastCol - firstCol + 1, rows = lastRow - firstRow + 1;
  if (cols < 2 || rows < 2) {
    reason = "Window of fewer than two rows or columns";
    return false;
  }
  if (cols > kMaxDEMColumns || rows > kMaxDEMRows) {
    reason = "Window larger than " + IntToText(kMaxDEMColumns) + " x " + IntToText(kMaxDEMRows) +
             " cells";
    return false;
  }
  // The data file must hold every row before anything is read.
  tMappedFile data;
  if (!data.Open(dataFile)) {
    reason = "Cannot open the data file " + dataFile;
    return false;
  }
  // Samples take 2 bytes and start at byte 0. The whole tile is checked, not just the window, so
  // the copy loop can address rows without a bounds test.
  if (!GridFitsFile({hdr.cols, hdr.rows, 2, 0}, (long long)data.Size(), tGridFitRule::AtLeast,
                    tGridFitWording::HoldsOf, "The data file", reason))
    return false;
  tGridUnitChoice units;
  std::string why;
  // The corner handed over is the centre of the south-west cell cut, not the corner asked for:
  // column 20 above lies at 20 * 0.5 - 180 = -170.
  if (!ChooseGeographicUnits(hdr.xdim, hdr.ydim, firstCol * hdr.xdim + hdr.ulx,
                             hdr.uly - lastRow * hdr.ydim, units, why)) {
    reason = "The " + why;
    return false;
  }

  // 2-3. The DEM and its header.
  tDEMDataSet& dem = NewDEMSlot(slot);
  dem.DEMName = demName;
  SetGeographicHeader(dem, units, int(cols), int(rows), kDatumSphere);
  dem.DEMHeader.ZUnits = kZMetres;

  // 4. The grid.
  if (!AllocateOrClose(dem, slot, reason)) return false;
  LogLine("DEM memory allocated OK");
  // Set ahead for the one failure still possible, a window without data; success clears it.
  reason = "All water region";

  // 5. One file row per grid row, from the north.
  const bool progress = Flags().fileProgress;
  if (progress)
    StartProgress("Import Lat" + IntToText(std::lround(nwLat), 4) + "  Long" +
                  IntToText(std::lround(nwLong), 5));
  LogLine("Ready to read");
  const std::int16_t missing = hdr.haveMissing && std::fabs(hdr.missing) <= 32767
                                   ? std::int16_t(std::lround(hdr.missing))
                                   : std::int16_t(-9999);
  // With a flag such as 99999, which no 16-bit sample can equal, the test is off altogether and
  // the fallback of -9999 is not applied.
  const bool checkMissing = !hdr.haveMissing || std::fabs(hdr.missing) <= 32767;
  bool anyData = false;
  for (long k = 0; k < rows; ++k) {
    if (progress && k % 50 == 0) SetProgress(double(k) / double(rows));
    // The first file row is the northernmost: in a window of 100 rows, k = 0 goes to y = 99.
    const int y = int(rows - 1 - k);
    // Rows are skipped at the full file width. With firstRow 2, firstCol 3 and 10 file columns,
    // the first sample is at byte 2 * (2 * 10 + 3) = 46. The sum is 64-bit because the header
    // limits allow 1e12 cells.
    const std::uint8_t* p =
        data.Data() + 2 * (std::uint64_t(firstRow + k) * std::uint64_t(hdr.cols) + std::uint64_t(firstCol));
    for (long j = 0; j < cols; ++j, p += 2) {
      const std::int16_t v = hdr.bigEndian ? bytes::I16BE(p) : bytes::I16LE(p);
      if (checkMissing && v == missing) {
        dem.Columns[std::size_t(j)][std::size_t(y)] = kMissingElev;
      } else {
        dem.Columns[std::size_t(j)][std::size_t(y)] = v;
        // One height below the threshold is enough to keep the DEM; other values are stored but do
        // not count.
        if (v < kMissingThreshold) anyData = true;
      }
    }
  }
  if (progress) EndProgress();
  LogLine("Ready OK");
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  LogLine("Finished");
  if (!anyData) {
    CloseDEM(slot);
    slot = 0;
    return false;
  }
  reason.clear();
  return true;
}

// ---- ETOPO5 -----------------------------------------------------------------

namespace {
constexpr int kETOPO5Cols = 4320, kETOPO5Rows = 2160;
}

bool ReadETOPO5(const std::string& path, bool byteSwap, int& slot, std::string& reason) {
  slot = 0;
  tMappedFile data;
  if (!data.Open(path)) {
    reason = "Cannot open " + path;
    return false;
  }
  const std::uint64_t needed = std::uint64_t(kETOPO5Cols) * kETOPO5Rows * 2;
  if (data.Size() < needed) {
    reason = "The ETOPO5 file holds " + IntToText((long long)data.Size()) + " of " +
             IntToText((long long)needed) + " bytes";
    return false;
  }
  tDEMDataSet& dem = NewDEMSlot(slot);
  dem.DEMName = "ETOPO5";
  tDEMHeader& h = dem.DEMHeader;
  tGridUnitChoice u;
  // In minutes, 4320 columns of 5 make 21600, the full 360 degrees. The corner is the southernmost
  // row: 90 N is 5400, and 2159 steps of 5 down from there give -5395.
  u.xyUnits = kXYArcMinutes;
  u.spacingX = u.spacingY = 5;
  u.cornerX = 0;
  u.cornerY = -5395;
  SetGeographicHeader(dem, u, kETOPO5Cols, kETOPO5Rows, kDatumSphere);
  h.ZUnits = kZMetres;
  h.ElevMin = -11000;
  h.ElevMax = 8000;
  if (!AllocateOrClose(dem, slot, reason)) return false;
  // The file is little-endian unless the user says it must be swapped.
  StartProgress("Reading ETOPO5");
  for (int k = 0; k < kETOPO5Rows; ++k) {
    if (k % 25 == 0) SetProgress(double(k) / kETOPO5Rows);
    const std::uint8_t* row = data.Data() + std::size_t(k) * kETOPO5Cols * 2;
    const int y = kETOPO5Rows - 1 - k;
    for (int x = 0; x < kETOPO5Cols; ++x) {
      // Reading little-endian and then swapping gives the big-endian value, so one loop serves
      // both byte orders.
      std::int16_t v = bytes::I16LE(row + 2 * x);
      if (byteSwap) v = Swap16(v);
      dem.Columns[std::size_t(x)][std::size_t(y)] = v;
    }
  }
  EndProgress();
  return true;
}

// Expects the DEM as ReadETOPO5 leaves it, with its corner in arc minutes. Half the columns, 2160
// of 5 minutes, make 10800 minutes or 180 degrees, hence the new corner. Call it once per DEM: a
// second call would turn the columns back while the corner stayed at 10800.
void StartETOPO5AtDateLine(tDEMDataSet& dem) {
  if (dem.Columns.size() == std::size_t(kETOPO5Cols))
    dem.Columns.RotateColumns(kETOPO5Cols / 2);
  dem.DEMHeader.SWCornerX = 10800;
}

// ---- NED BIL and GridFloat ------------------------------------------------

bool IsNEDFloatGrid(const std::string& path) {
  const PathParts p = SplitPath(path);
  return p.name == "DEMFLOAT" || p.ext == ".FLT";
}

namespace {

std::string Companion(const std::string& path, const std::string& ext) {
  const PathParts p = SplitPathKeepCase(path);
  for (const std::string& e : {ext, UpperCase(ext)})
    if (FileExists(p.dir + p.name + e)) return p.dir + p.name + e;
  return "";
}

// What the .hdr and .blw files say of a NED grid, with defaults for absent keywords. x and y mean
// nothing alone: northWest tells which corner they name, cornerIsCentre whether they mark a cell
// centre or the outer edge.
struct tNEDHeader {
  int rows = 0, cols = 0, bits = 16;
  bool isFloat = false, bigEndian = true;
  bool haveCorner = false, cornerIsCentre = true;
  double x = 0, y = 0;  // north-west cell centre, or south-west edge (xll/yll)
  bool northWest = true;
  double xdim = 0, ydim = 0;
  bool haveNoData = false;
  double noData = 0;
  int skipBytes = 0;
};

}  // namespace

bool ReadNEDGrid(const std::string& path, int& slot, std::string& reason) {
  slot = 0;
  // The name sets the starting type. PIXELTYPE FLOAT in the header can turn an integer grid into a
  // float one, never the reverse.
  const bool floatGrid = IsNEDFloatGrid(path);
  const std::string hdrPath = Companion(path, ".hdr");
  const std::string blwPath = Companion(path, ".blw");
  const std::string prjPath = Companion(path, ".prj");
  if (hdrPath.empty()) {
    reason = "NED files incomplete";
    return false;
  }
  tNEDHeader n;
  n.isFloat = floatGrid;
  n.bits = floatGrid ? 32 : 16;
  bool rows = false, cols = false, haveX = false, haveY = false, dim = false;
  for (const std::string& line : ReadTextLines(hdrPath)) {
    std::string key, value;
    if (!KeywordLine(line, key, value)) continue;
    const std::string v = UpperCase(value);
    if (key == "NROWS") rows = WholeNumber(value, n.rows);
    else if (key == "NCOLS") cols = WholeNumber(value, n.cols);
    else if (key == "NBITS") WholeNumber(value, n.bits);
    else if (key == "PIXELTYPE") n.isFloat = n.isFloat || v.rfind("FLOAT", 0) == 0;
    else if (key == "BYTEORDER")
      n.bigEndian = v.rfind("M", 0) == 0;  // M or MSBFIRST; I or LSBFIRST
    else if (key == "ULXMAP") haveX = Number(value, n.x), n.northWest = true, n.cornerIsCentre = true;
    else if (key == "ULYMAP") haveY = Number(value, n.y);
    else if (key == "XLLCORNER" || key == "XLLCENTER") {
      // The x keyword decides how both coordinates are read; the y line adds only its number.
      haveX = Number(value, n.x);
      n.northWest = false;
      n.cornerIsCentre = key == "XLLCENTER";
    } else if (key == "YLLCORNER" || key == "YLLCENTER") haveY = Number(value, n.y);
    else if (key == "XDIM") dim = Number(value, n.xdim) || dim;
    else if (key == "YDIM") Number(value, n.ydim);
    else if (key == "CELLSIZE") dim = Number(value, n.xdim) && Number(value, n.ydim);
    else if (key == "NODATA" || key == "NODATA_VALUE") n.haveNoData = Number(value, n.noData);
    else if (key == "SKIPBYTES") WholeNumber(value, n.skipBytes);
  }
  if (n.ydim == 0) n.ydim = n.xdim;
  // A world file places the north-west cell centre.
  if (!blwPath.empty()) {
    std::vector<double> w;
    for (const std::string& line : ReadTextLines(blwPath)) {
      double d = 0;
      if (Number(line, d)) w.push_back(d);
    }
    // World file order is x size, two rotation terms, y size, then x and y. The rotation terms are
    // not used, and the y size is negated because it is negative for rows running south. These
    // values replace the header's; with fewer than six numbers the header's stand.
    if (w.size() >= 6) {
      n.xdim = w[0];
      n.ydim = -w[3];
      n.x = w[4];
      n.y = w[5];
      n.northWest = n.cornerIsCentre = true;
      haveX = haveY = dim = true;
    }
  }
  if (!(rows && cols && haveX && haveY && dim)) {
    reason = "NED files incomplete";
    return false;
  }
  // Float samples are loaded as 4 bytes, so NBITS is overruled before the size checks use it.
  if (n.isFloat) n.bits = 32;
  if (n.rows < 2 || n.cols < 2 || n.rows > kMaxDEMRows || n.cols > kMaxDEMColumns ||
      !(n.xdim > 0) || !(n.ydim > 0) || (n.bits != 16 && n.bits != 32) || n.skipBytes < 0) {
    reason = "The NED header describes " + IntToText(n.cols) + " x " + IntToText(n.rows) + " cells of " +
             IntToText(n.bits) + " bits; this program reads 2 to 8401 columns and rows of 16 or 32 bits";
    return false;
  }
  // The south-west cell centre in degrees.
  const double half = n.cornerIsCentre ? 0 : 0.5;
  const double west = n.x + half * n.xdim;
  // From a north-west centre the last row is rows - 1 steps down: y 39 with 5 rows of 0.25 gives
  // 38. From a south-west edge the centre is half a cell up: 38 gives 38.125.
  const double south = n.northWest ? n.y - (n.rows - 1) * n.ydim : n.y + half * n.ydim;
  const double north = south + (n.rows - 1) * n.ydim;
  if (std::fabs(west) > 360 || std::fabs(south) > 90 || std::fabs(north) > 90.0001) {
    reason = "The NED grid is not in geographic coordinates";
    return false;
  }
  tGridUnitChoice units;
  std::string why;
  if (!ChooseGeographicUnits(n.xdim, n.ydim, west, south, units, why)) {
    reason = "The " + why;
    return false;
  }
  const std::size_t sampleBytes = std::size_t(n.bits / 8);
  tMappedFile data;
  const bool opened = data.Open(path);  // a file that does not open holds no bytes
  // A failed open goes in as size 0, too small for the 2 x 2 minimum. Testing opened as well keeps
  // the mapping from being read.
  if (!GridFitsFile({n.cols, n.rows, (long long)sampleBytes, n.skipBytes}, opened ? (long long)data.Size() : 0,
                    tGridFitRule::AtLeast, tGridFitWording::HoldsOf, "The NED data file", reason) ||
      !opened)
    return false;

  tDEMDataSet& dem = NewDEMSlot(slot);
  dem.DEMName = "NED";
  tDEMHeader& h = dem.DEMHeader;
  SetGeographicHeader(dem, units, n.cols, n.rows, kDatumNAD83);
  // The zone is that of the middle longitude, so the header must be filled first. With 3600 units
  // to the degree, corner -277200 and 3600 columns of 1 unit, it is -275400 / 3600 = -76.5.
  h.UTMZone = std::uint8_t(UTMZoneOfLongitude(
      (h.SWCornerX + h.ColCount * 0.5 * h.SpacingX) / dem.UnitsPerDegree));
  h.ZUnits = kZMetres;
  if (!prjPath.empty()) {
    for (const std::string& line : ReadTextLines(prjPath)) {
      std::string key, value;
      if (!KeywordLine(line, key, value) || key != "ZUNITS") continue;
      const std::string v = UpperCase(value);
      if (v.find("DECIMETER") != std::string::npos) h.ZUnits = kZDecimetres;
      else if (v.find("CENTIMETER") != std::string::npos) h.ZUnits = kZCentimetres;
    }
  }
  h.ElevMin = -11000;
  h.ElevMax = 8000;
  if (!AllocateOrClose(dem, slot, reason)) return false;
  const std::uint8_t* base = data.Data() + n.skipBytes;
  const bool big = n.bigEndian;
  const bool nd = n.haveNoData;
  const double ndv = n.noData;
  const std::size_t rowBytes = std::size_t(n.cols) * sampleBytes;
  if (n.isFloat) {
    auto load = [big](const std::uint8_t* p) { return big ? bytes::F32BE(p) : bytes::F32LE(p); };
    // Both passes share this test, so a no-data value neither sways the choice of unit nor is
    // stored as a height.
    auto valid = [=](float v) { return std::isfinite(v) && !(nd && double(v) == ndv); };
    // Pass 1: the largest magnitude picks the stored unit, as for every
    // float source.
    StartProgress("Reading NED, pass 1");
    double maxAbs = 0;
    for (int k = 0; k < n.rows; ++k) {
      if (k % 50 == 0) SetProgress(double(k) / n.rows);
      const std::uint8_t* p = base + std::size_t(k) * rowBytes;
      for (int j = 0; j < n.cols; ++j) {
        const float v = load(p + 4 * std::size_t(j));
        // Finite magnitudes of 1e30 and more are left out too; one such value would otherwise
        // decide the unit for the whole grid.
        if (valid(v) && std::fabs(double(v)) < 1e30) maxAbs = std::max(maxAbs, std::fabs(double(v)));
      }
    }
    EndProgress();
    LogLine("NED FP max elev: " + IntToText(std::lround(std::min(maxAbs, 1e15))));
    // The unit must be settled before a cell is stored, which is why the file is read twice.
    // Header unit and scaler factor come from this one choice and must stay paired.
    const tHeightScale scale = ChooseHeightScale(0, maxAbs);
    h.ZUnits = scale.zUnits;
    LogLine(h.ZUnits == kZMetres ? " m elevs" : h.ZUnits == kZDecimetres ? " dm elevs" : " cm elevs");
    tElevScaler scaler(scale.factor);
    StartProgress("Reading NED");
    for (int k = 0; k < n.rows; ++k) {
      if (k % 50 == 0) SetProgress(double(k) / n.rows);
      const std::uint8_t* p = base + std::size_t(k) * rowBytes;
      const std::size_t y = std::size_t(n.rows - 1 - k);
      for (int j = 0; j < n.cols; ++j) {
        const float v = load(p + 4 * std::size_t(j));
        dem.Columns[std::size_t(j)][y] = valid(v) ? scaler.Store(double(v)) : kMissingElev;
      }
    }
    scaler.LogOutOfRange();
    EndProgress();
  } else {
    StartProgress("Reading NED");
    for (int k = 0; k < n.rows; ++k) {
      if (k % 50 == 0) SetProgress(double(k) / n.rows);
      const std::uint8_t* p = base + std::size_t(k) * rowBytes;
      const std::size_t y = std::size_t(n.rows - 1 - k);
      for (int j = 0; j < n.cols; ++j) {
        long v;
        if (n.bits == 16)
          v = big ? bytes::I16BE(p + 2 * std::size_t(j)) : bytes::I16LE(p + 2 * std::size_t(j));
        else
          v = big ? bytes::I32BE(p + 4 * std::size_t(j)) : bytes::I32LE(p + 4 * std::size_t(j));
        // A 32-bit value that does not fit 16 bits is missing, not wrapped.
        const bool missing = (nd && double(v) == ndv) || v > 32000 || v < -32000;
        // The limit applies to 16-bit samples too: 32000 is kept, 32100 becomes missing.
        dem.Columns[std::size_t(j)][y] = missing ? kMissingElev : std::int16_t(v);
      }
    }
    EndProgress();
  }
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return true;
}

// ---- one-degree tiles --------------------------------------------------------

std::string OneDegreeTileFolder(int lon) {
  std::string digits = IntToText(std::abs(lon));
  while (digits.size() < 3) digits = "0" + digits;
  return (lon < 0 ? "W" : "E") + digits;
}

std::string OneDegreeTileName(bool globe, int lat, int lon) {
  // The longitude part is the folder name itself, so the two agree: latitude -5, longitude 10
  // gives GT30-S05E010.DEM.
  std::string latDigits = IntToText(std::abs(lat));
  while (latDigits.size() < 2) latDigits = "0" + latDigits;
  return std::string(globe ? "GLOBE-" : "GT30-") + (lat < 0 ? "S" : "N") + latDigits +
         OneDegreeTileFolder(lon) + ".DEM";
}

int BuildOneDegreeIndex(const std::string& baseFolder, bool globe, std::vector<std::uint8_t>& table) {
  // Sized and cleared before anything can fail, so a missing folder still leaves a full table of
  // zeros.
  table.assign(kTileIndexSize, 0);
  int cells = 0;
  std::string base = baseFolder;
  if (!base.empty() && base.back() != '/') base += '/';
  DIR* dir = opendir(base.c_str());
  if (!dir) return 0;
  std::vector<std::string> longDirs;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (!name.empty() && std::string("EWew").find(name[0]) != std::string::npos &&
        FolderExists(base + name))
      longDirs.push_back(name);
  }
  closedir(dir);
  AddMessage(std::string(globe ? "GLOBE" : "GTOPO30") + " long dirs: " + IntToText(long(longDirs.size())));
  // GT30-N38W077.DEM: the sign at character 6 and the latitude at 7-8;
  // GLOBE-N38W077.DEM one character later.
  const std::size_t signAt = globe ? 6 : 5;
  for (const std::string& folder : longDirs) {
    std::int32_t lon = 0;
    // W077 gives 77, made -77 on the next line. A folder whose second to fourth characters are no
    // number is passed over.
    if (folder.size() < 4 || !TextToInt32(folder.substr(1, 3), lon)) continue;
    if (std::toupper(static_cast<unsigned char>(folder[0])) == 'W') lon = -lon;
    DIR* d = opendir((base + folder).c_str());
    if (!d) continue;
    while (dirent* e = readdir(d)) {
      const std::string name = UpperCase(e->d_name);
      // The length test comes first because the sign and the two latitude digits are read by
      // position below.
      if (name.size() < signAt + 3 || name[0] != 'G' || SplitPath(name).ext != ".DEM") continue;
      std::int32_t lat = 0;
      if (!TextToInt32(name.substr(signAt + 1, 2), lat)) continue;
      if (name[signAt] == 'S') lat = -lat;
      // Latitude comes from the file name, longitude from the folder. 38 N, 77 W is row 128,
      // column 103, so byte 128 * 361 + 103 = 46311.
      const long row = long(lat) + 90, col = long(lon) + 180;
      // Latitude 90 would be row 180 and is dropped. Longitudes -180 and 180 keep separate
      // columns, 0 and 360.
      if (row < 0 || row >= kTileIndexRows || col < 0 || col >= kTileIndexCols) continue;
      std::uint8_t& cell = table[std::size_t(row) * kTileIndexCols + std::size_t(col)];
      // Two files for one cell count once, so the result is cells marked, not files found.
      if (!cell) {
        cell = 1;
        ++cells;
        SetStatusPanel(0, "Cells: " + IntToText(cells));
      }
    }
    closedir(d);
  }
  return cells;
}

}  // namespace tv
