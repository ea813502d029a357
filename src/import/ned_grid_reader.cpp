/*
 * Turns a grid of integers or floats with a keyword header into DEM columns. The header lines are
 * gathered in a tNEDHeader, a world file may then override the placement, and the south-west cell
 * centre is worked out from the result. Cell layout, position and file length are checked before
 * the grid is allocated and filled. File rows run from the north while DEM columns are indexed
 * from the south, so both fill loops flip the row. Floats need two passes, since their stored unit
 * depends on the largest magnitude; integers need one.
 */
#include "import/ned_grid_reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dem_dataset.h"
#include "core/read_window.h"
#include "core/height_scale.h"
#include "core/spacing_units.h"
#include "geodesy/datum.h"
#include "import/grid_fit.h"
#include "import/grid_units.h"
#include "import/keyword_header_text.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/mapped_file.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

bool IsNEDFloatGrid(const std::string& path) {
  const PathParts p = SplitPath(path);
  return p.name == "DEMFLOAT" || p.ext == ".FLT";
}

namespace {

// Finds a sibling with the same folder and name, trying the extension as passed and then in upper
// case. The path keeps its case because a case-sensitive file system would not find a changed
// name. Empty means neither exists, which is fatal for ".hdr" but not for ".blw" or ".prj".
std::string Companion(const std::string& path, const std::string& ext) {
  const PathParts p = SplitPathKeepCase(path);
  for (const std::string& e : {ext, UpperCase(ext)})
    if (FileExists(p.dir + p.name + e)) return p.dir + p.name + e;
  return "";
}

// The defaults stand for whatever the header leaves out: big-endian 16-bit integers, no void
// value, no bytes to skip. `x` and `y` mean nothing without `northWest` and `cornerIsCentre`, so
// code that changes one must keep the others in step.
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

tReadResult ReadNEDGrid(tDEMDataSet& dem, const std::string& path) {
  const bool floatGrid = IsNEDFloatGrid(path);
  const std::string hdrPath = Companion(path, ".hdr");
  const std::string blwPath = Companion(path, ".blw");
  const std::string prjPath = Companion(path, ".prj");
  if (hdrPath.empty())
    return tReadResult::Failed("NED files incomplete");
  tNEDHeader n;
  // The file name gives the first guess. PIXELTYPE can turn an integer grid into a float one, but
  // not the reverse.
  n.isFloat = floatGrid;
  n.bits = floatGrid ? 32 : 16;
  // Mostly these record that a value parsed, not merely that its keyword appeared: "NROWS abc"
  // still counts as missing.
  bool rows = false, cols = false, haveX = false, haveY = false, dim = false;
  for (const std::string& line : ReadTextLines(hdrPath)) {
    std::string key, value;
    if (!KeywordLine(line, key, value)) continue;
    const std::string v = UpperCase(value);
    if (key == "NROWS") rows = KeywordWholeNumber(value, n.rows);
    else if (key == "NCOLS") cols = KeywordWholeNumber(value, n.cols);
    else if (key == "NBITS") KeywordWholeNumber(value, n.bits);
    else if (key == "PIXELTYPE") n.isFloat = n.isFloat || v.rfind("FLOAT", 0) == 0;
    else if (key == "BYTEORDER")
      n.bigEndian = v.rfind("M", 0) == 0;  // M or MSBFIRST; I or LSBFIRST
    else if (key == "ULXMAP") haveX = KeywordNumber(value, n.x), n.northWest = true, n.cornerIsCentre = true;
    else if (key == "ULYMAP") haveY = KeywordNumber(value, n.y);
    else if (key == "XLLCORNER" || key == "XLLCENTER") {
      // The x keyword alone decides how both coordinates are read; the matching y keyword only
      // supplies its number.
      haveX = KeywordNumber(value, n.x);
      n.northWest = false;
      n.cornerIsCentre = key == "XLLCENTER";
    } else if (key == "YLLCORNER" || key == "YLLCENTER") haveY = KeywordNumber(value, n.y);
    else if (key == "XDIM") dim = KeywordNumber(value, n.xdim) || dim;
    else if (key == "YDIM") KeywordNumber(value, n.ydim);
    else if (key == "CELLSIZE") dim = KeywordNumber(value, n.xdim) && KeywordNumber(value, n.ydim);
    else if (key == "NODATA" || key == "NODATA_VALUE") n.haveNoData = KeywordNumber(value, n.noData);
    else if (key == "SKIPBYTES") KeywordWholeNumber(value, n.skipBytes);
  }
  // YDIM is optional: without it the cells are taken as square.
  if (n.ydim == 0) n.ydim = n.xdim;
  // A world file places the north-west cell centre.
  if (!blwPath.empty()) {
    std::vector<double> w;
    for (const std::string& line : ReadTextLines(blwPath)) {
      double d = 0;
      if (KeywordNumber(line, d)) w.push_back(d);
    }
    // Lines that are not numbers were dropped, so the indices count numeric lines only. With fewer
    // than six the header's own placement stands.
    if (w.size() >= 6) {
      n.xdim = w[0];
      // A world file gives the row step as negative when rows run southward, so -0.25 becomes a
      // cell height of 0.25. A positive step would turn negative here and be refused by the size
      // check below.
      n.ydim = -w[3];
      n.x = w[4];
      n.y = w[5];
      n.northWest = n.cornerIsCentre = true;
      haveX = haveY = dim = true;
    }
  }
  if (!(rows && cols && haveX && haveY && dim))
    return tReadResult::Failed("NED files incomplete");
  // Floats are read four bytes at a time whatever NBITS says, so this must come before the sample
  // size is derived.
  if (n.isFloat) n.bits = 32;
  if (n.rows < 2 || n.cols < 2 || !(n.xdim > 0) || !(n.ydim > 0) || (n.bits != 16 && n.bits != 32) ||
      n.skipBytes < 0)
    return tReadResult::Failed("The NED header describes " + IntToText(n.cols) + " x " + IntToText(n.rows) +
                               " cells of " + IntToText(n.bits) +
                               " bits; this program reads 2 or more columns and rows of 16 or 32 bits");
  // The south-west cell centre in degrees.
  const double half = n.cornerIsCentre ? 0 : 0.5;
  // An edge lies half a cell west of the centre: XLLCORNER 10 with cells of 0.5 gives 10.25.
  const double west = n.x + half * n.xdim;
  // From the north-west centre it is rows - 1 steps down: y 47 with 3 rows of 0.5 gives 46. The
  // other branch moves up half a cell only when y is an edge.
  const double south = n.northWest ? n.y - (n.rows - 1) * n.ydim : n.y + half * n.ydim;
  const double north = south + (n.rows - 1) * n.ydim;
  // Projected metres give themselves away by size: an easting of 500000 is no longitude.
  if (std::fabs(west) > 360 || std::fabs(south) > 90 || std::fabs(north) > 90.0001)
    return tReadResult::Failed("The NED grid is not in geographic coordinates");
  const std::size_t sampleBytes = std::size_t(n.bits / 8);
  tMappedFile data;
  const bool opened = data.Open(path);  // a file that does not open holds no bytes
  std::string fitReason;
  // The fill loops do no bounds checks of their own and rely on this one. An unopened file is
  // passed as 0 bytes, so it is refused with the same wording as a short one.
  if (!GridFitsFile({n.cols, n.rows, (long long)sampleBytes, n.skipBytes}, opened ? (long long)data.Size() : 0,
                    tGridFitRule::AtLeast, tGridFitWording::HoldsOf, "The NED data file", fitReason) ||
      !opened)
    return tReadResult::Failed(fitReason);
  // The cells kept: all, or the part the load names (asked for when the
  // grid is larger than a DEM holds).
  tFileGridFrame frame;
  frame.cols = n.cols, frame.rows = n.rows;
  frame.westCentre = west, frame.northCentre = north;
  frame.dx = n.xdim, frame.dy = n.ydim;
  frame.geographic = true;
  tKeptCells kept;
  std::string why;
  if (!ChooseKeptCells(dem.ReadWindow, frame, kMaxDEMColumns, kMaxDEMRows, kept, why))
    return tReadResult::Failed(why);
  // From here the DEM is sized by the kept cells; the header's counts still govern offsets in the
  // file.
  const int keptCols = int(kept.cols), keptRows = int(kept.rows);
  tGridUnitChoice units;
  if (!ChooseGeographicUnits(kept.Dx(frame), kept.Dy(frame), kept.WestCentre(frame), kept.SouthCentre(frame),
                             units, why))
    return tReadResult::Failed("The " + why);

  dem.DEMName = "NED";
  tDEMHeader& h = dem.DEMHeader;
  h.DatumIndex = kDatumNAD83;
  ApplyGridUnits(dem, units, keptCols, keptRows, true);
  // Uses the longitude of the grid's middle, turned from DEM units to degrees: in arc seconds, a
  // corner at 25200 with 1200 columns of 3 gives 27000 / 3600 = 7.5. It must follow
  // ApplyGridUnits, which sets up these fields.
  h.UTMZone = std::uint8_t(UTMZoneOfLongitude(
      (h.SWCornerX + h.ColCount * 0.5 * h.SpacingX) / dem.UnitsPerDegree));
  h.ZUnits = kZMetres;
  // The unit found here lasts only for integer grids; a float grid replaces it after its first
  // pass.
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
  if (!dem.AllocateGrid()) return tReadResult::Failed("Insufficient memory");
  const std::uint8_t* base = data.Data() + n.skipBytes;
  const bool big = n.bigEndian;
  const bool nd = n.haveNoData;
  const double ndv = n.noData;
  // The full file width, even when only some columns are kept, since skipped cells still take up
  // space in each row.
  const std::size_t rowBytes = std::size_t(n.cols) * sampleBytes;
  // Kept row k (from the north) and kept column j in the file.
  auto rowStart = [&](int k) { return base + std::size_t(kept.FileRow(k)) * rowBytes; };
  auto fileCol = [&](int j) { return std::size_t(kept.FileCol(j)); };
  if (n.isFloat) {
    auto load = [big](const std::uint8_t* p) { return big ? bytes::F32BE(p) : bytes::F32LE(p); };
    // NaN and infinity are voids whether or not the header names a void value. That value is
    // compared exactly, which suits one such as -9999 that a float holds without rounding.
    auto valid = [=](float v) { return std::isfinite(v) && !(nd && double(v) == ndv); };
    // A first pass finds the largest magnitude, which picks the stored
    // unit, as for every float source.
    tProgressScope firstPass("Reading NED, pass 1");
    double maxAbs = 0;
    for (int k = 0; k < keptRows; ++k) {
      if (k % 50 == 0) SetProgress(double(k) / keptRows);
      const std::uint8_t* p = rowStart(k);
      for (int j = 0; j < keptCols; ++j) {
        const float v = load(p + 4 * fileCol(j));
        // Huge magnitudes, such as an undeclared filler of -3.4e38, are left out so that they
        // cannot decide the unit for the real heights.
        if (valid(v) && std::fabs(double(v)) < 1e30) maxAbs = std::max(maxAbs, std::fabs(double(v)));
      }
    }
    firstPass.End();
    LogLine("NED FP max elev: " + IntToText(std::lround(std::min(maxAbs, 1e15))));
    // Magnitude covers both signs, so a depth of -400 weighs as much as a height of 400.
    const tHeightScale scale = ChooseHeightScale(0, maxAbs);
    h.ZUnits = scale.zUnits;
    LogLine(h.ZUnits == kZMetres ? " m elevs" : h.ZUnits == kZDecimetres ? " dm elevs" : " cm elevs");
    tElevScaler scaler(scale.factor);
    tProgressScope progress("Reading NED");
    for (int k = 0; k < keptRows; ++k) {
      if (k % 50 == 0) SetProgress(double(k) / keptRows);
      const std::uint8_t* p = rowStart(k);
      // Row 0 is the northernmost: with 1201 kept rows it goes to index 1200, and the last row to
      // 0.
      const std::size_t y = std::size_t(keptRows - 1 - k);
      for (int j = 0; j < keptCols; ++j) {
        const float v = load(p + 4 * fileCol(j));
        dem.Columns[std::size_t(j)][y] = valid(v) ? scaler.Store(double(v)) : kMissingElev;
      }
    }
    scaler.LogOutOfRange();
  } else {
    tProgressScope progress("Reading NED");
    for (int k = 0; k < keptRows; ++k) {
      if (k % 50 == 0) SetProgress(double(k) / keptRows);
      const std::uint8_t* p = rowStart(k);
      const std::size_t y = std::size_t(keptRows - 1 - k);
      for (int j = 0; j < keptCols; ++j) {
        long v;
        if (n.bits == 16)
          v = big ? bytes::I16BE(p + 2 * fileCol(j)) : bytes::I16LE(p + 2 * fileCol(j));
        else
          v = big ? bytes::I32BE(p + 4 * fileCol(j)) : bytes::I32LE(p + 4 * fileCol(j));
        // A 32-bit value that does not fit 16 bits is missing, not wrapped.
        const bool missing = (nd && double(v) == ndv) || v > 32000 || v < -32000;
        // The cast cannot overflow, as values beyond 32000 either way are already missing. That
        // also catches a -32768 filler the header does not declare.
        dem.Columns[std::size_t(j)][y] = missing ? kMissingElev : std::int16_t(v);
      }
    }
  }
  // Has to wait until the columns are filled, as the extremes come from the stored heights.
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return tReadResult::Loaded();
}

}  // namespace tv
