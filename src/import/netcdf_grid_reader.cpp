/*
 * Loads a two-dimensional netCDF height grid into a DEM. ReadNetCDFGrid checks the file's
 * structure before opening it, finds the heights variable and its axes, works out where the grid
 * lies and how stored numbers become metres, then picks the cells to keep. The header is filled in
 * before heights are read, so a caller that wants no grid gets it alone. The data is then read
 * twice through one row reader, first to find the largest height, which sets the storage factor,
 * then to fill the columns. Helpers return false with a reason, which becomes the refusal.
 */
#include "import/netcdf_grid_reader.h"

#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dem_dataset.h"
#include "core/height_scale.h"
#include "core/lattice_resample.h"
#include "core/read_window.h"
#include "core/spacing_units.h"
#include "geodesy/datum.h"
#include "import/grid_file_support.h"
#include "import/grid_units.h"
#include "import/netcdf_axes.h"
#include "import/netcdf_header_check.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

// Closes the file whatever way the read ends.
class tNetCDFFile {
public:
  // A failed open leaves id_ at -1, which tells the caller to refuse the file and the destructor
  // that there is nothing to close.
  explicit tNetCDFFile(const std::string& path) {
    if (nc_open(path.c_str(), NC_NOWRITE, &id_) != NC_NOERR) id_ = -1;
  }
  ~tNetCDFFile() {
    if (id_ >= 0) nc_close(id_);
  }
  // Copying is barred because two objects holding one id would both close it.
  tNetCDFFile(const tNetCDFFile&) = delete;
  tNetCDFFile& operator=(const tNetCDFFile&) = delete;
  int id() const { return id_; }

private:
  int id_ = -1;
};

std::string Lower(std::string s) {
  // std::tolower is defined only for unsigned char values and EOF, so a negative char must be
  // converted first.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsNumericType(nc_type t) {
  return t == NC_BYTE || t == NC_UBYTE || t == NC_SHORT || t == NC_USHORT || t == NC_INT ||
         t == NC_UINT || t == NC_FLOAT || t == NC_DOUBLE || t == NC_INT64 || t == NC_UINT64;
}

// The heights variable: "z", "elevation", "Band1", else the first numeric
// variable on exactly two dimensions that both have a coordinate variable.
bool FindHeightVariable(int ncid, int& varId, std::string& why) {
  int count = 0;
  if (nc_inq_nvars(ncid, &count) != NC_NOERR) {
    why = "netCDF variables cannot be listed";
    return false;
  }
  auto usable = [&](int v) {
    int dims = 0;
    nc_type type = NC_NAT;
    // The dimension count must be checked first: nc_inq_vardimid writes one id per dimension, and
    // d has room for just two.
    if (nc_inq_varndims(ncid, v, &dims) != NC_NOERR || dims != 2) return false;
    if (nc_inq_vartype(ncid, v, &type) != NC_NOERR || !IsNumericType(type)) return false;
    int d[2] = {-1, -1};
    if (nc_inq_vardimid(ncid, v, d) != NC_NOERR) return false;
    // A coordinate variable is one that bears the name of its dimension, so looking up the
    // dimension's name as a variable finds it.
    for (int k = 0; k < 2; ++k) {
      char name[NC_MAX_NAME + 1] = {};
      int coord = -1;
      if (nc_inq_dimname(ncid, d[k], name) != NC_NOERR || nc_inq_varid(ncid, name, &coord) != NC_NOERR)
        return false;
    }
    return true;
  };
  // A preferred name wins only if it passes the same test, so a one-dimensional "z" is passed over
  // and the search goes on.
  for (const char* preferred : {"z", "elevation", "Band1"}) {
    int v = -1;
    if (nc_inq_varid(ncid, preferred, &v) == NC_NOERR && usable(v)) {
      varId = v;
      return true;
    }
  }
  for (int v = 0; v < count; ++v)
    if (usable(v)) {
      varId = v;
      return true;
    }
  why = "netCDF file holds no two-dimensional grid on coordinate axes";
  return false;
}

// Metres per unit of the heights; false for a unit that is not a length.
bool HeightUnitFactor(const std::string& unitsText, double& toMetres, std::string& why) {
  // An empty unit counts as metres. The prefix tests run on trimmed, lower-case text, so "Meters"
  // and "m above sea level" both give 1 and "kilometers" gives 1000.
  const std::string u = Lower(Trim(unitsText));
  if (u.empty() || u == "m" || u.rfind("metre", 0) == 0 || u.rfind("meter", 0) == 0 ||
      u.rfind("m ", 0) == 0) {
    toMetres = 1;
  } else if (u == "km" || u.rfind("kilomet", 0) == 0) {
    toMetres = 1000;
  } else if (u == "ft" || u == "feet" || u == "foot" || u.rfind("international f", 0) == 0) {
    toMetres = 0.3048;
  } else {
    why = "netCDF heights are in \"" + unitsText + "\", not a length";
    return false;
  }
  return true;
}

// The defaults describe a grid in degrees with no grid mapping. PlaceGrid changes geographic, zone
// and hemisphere together, and only once a UTM mapping has passed every test.
struct tPlacement {
  bool geographic = true;
  std::string datum = "WGS84";
  int zone = 0;
  char hemisphere = 'N';
  std::string note;
};

// The tolerance is absolute. A NaN makes the comparison false, so a NaN attribute matches nothing
// and ends in a refusal.
bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// The datum a CF ellipsoid is labelled with; false when the tables hold
// none on it.
bool DatumOfEllipsoid(int ncid, int mapVar, tPlacement& p, std::string& why) {
  double a = 0, invF = 0;
  if (!NetCDFNumberAttribute(ncid, mapVar, "semi_major_axis", a)) return true;  // WGS84 assumed
  if (!NetCDFNumberAttribute(ncid, mapVar, "inverse_flattening", invF)) invF = 0;
  // The two inverse flattenings differ by about 1.46e-6, so a tolerance of 1e-6 still tells the
  // exact values apart. A looser one would label NAD83 grids as WGS84, because this test comes
  // first.
  if (Near(a, 6378137.0, 0.01) && Near(invF, 298.257223563, 1e-6)) {
    p.datum = "WGS84";
  } else if (Near(a, 6378137.0, 0.01) && Near(invF, 298.257222101, 1e-6)) {
    p.datum = "NAD83";
    p.note = "netCDF grid on the GRS80 ellipsoid labelled NAD83";
  } else if (Near(a, 6378206.4, 0.01)) {
    p.datum = "NAD27";
  } else {
    why = "netCDF grid mapping ellipsoid (a = " + Trim(RealToText(a, 0, 3)) + " m, 1/f = " +
          Trim(RealToText(invF, 0, 6)) + ") is not one of the datum tables";
    return false;
  }
  return true;
}

// Where the grid lies: geographic unless the heights name a CF grid
// mapping; a transverse Mercator mapping must be a UTM zone.
bool PlaceGrid(int ncid, int zVar, bool degreeAxes, tPlacement& p, std::string& why) {
  const std::string mapName = NetCDFTextAttribute(ncid, zVar, "grid_mapping");
  int mapVar = -1;
  // A mapping name that leads to no variable is treated like no mapping at all: degree axes are
  // enough to place the grid, projected ones are not.
  if (mapName.empty() || nc_inq_varid(ncid, Trim(mapName).c_str(), &mapVar) != NC_NOERR) {
    if (!degreeAxes) {
      why = "netCDF grid has projected axes but no grid mapping, so it cannot be placed";
      return false;
    }
    return true;
  }
  const std::string kind = Lower(NetCDFTextAttribute(ncid, mapVar, "grid_mapping_name"));
  // The ellipsoid is settled before the kind of mapping, so geographic and UTM grids both get
  // their datum here.
  if (!DatumOfEllipsoid(ncid, mapVar, p, why)) return false;
  if (kind == "latitude_longitude" || (kind.empty() && degreeAxes)) {
    if (!degreeAxes) {
      why = "netCDF grid mapping is geographic but the axes are not in degrees";
      return false;
    }
    return true;
  }
  if (degreeAxes) {
    why = "netCDF grid mapping \"" + kind + "\" needs projected axes, not degrees";
    return false;
  }
  if (kind != "transverse_mercator") {
    why = "netCDF grid mapping \"" + kind + "\" is not one this reader places (UTM is)";
    return false;
  }
  // Zeros stand for attributes the file lacks. A missing scale, false easting or central meridian
  // then fails the UTM test (a meridian of 0 gives zone 30.5), while a false northing or origin
  // latitude of 0 is a valid northern value.
  double k0 = 0, fe = 0, fn = 0, lat0 = 0, lon0 = 0;
  NetCDFNumberAttribute(ncid, mapVar, "scale_factor_at_central_meridian", k0);
  NetCDFNumberAttribute(ncid, mapVar, "false_easting", fe);
  NetCDFNumberAttribute(ncid, mapVar, "false_northing", fn);
  NetCDFNumberAttribute(ncid, mapVar, "latitude_of_projection_origin", lat0);
  NetCDFNumberAttribute(ncid, mapVar, "longitude_of_central_meridian", lon0);
  // Central meridians lie 6 degrees apart starting at -177 for zone 1. A meridian of -75 gives 108
  // / 6 = 18; one of 10 gives 32.17, which is not whole and is refused.
  const double zone = (lon0 + 183) / 6;
  if (!Near(k0, 0.9996, 1e-9) || !Near(fe, 500000, 1e-6) || !Near(lat0, 0, 1e-9) ||
      !(Near(fn, 0, 1e-6) || Near(fn, 10000000, 1e-6)) || !Near(zone, std::round(zone), 1e-9) ||
      zone < 1 || zone > 60) {
    why = "netCDF transverse Mercator grid mapping (central meridian " + Trim(RealToText(lon0, 0, 6)) +
          ", scale " + Trim(RealToText(k0, 0, 6)) + ") is not a UTM zone";
    return false;
  }
  p.geographic = false;
  p.zone = int(std::lround(zone));
  // The test above leaves only 0 or 10000000 for the false northing, and the latter marks a
  // southern zone.
  p.hemisphere = fn > 0 ? 'S' : 'N';
  return true;
}

// How a stored number becomes a height in metres, and which are holes.
struct tHeightCoding {
  double scale = 1, offset = 0, toMetres = 1;
  bool haveFill = false, haveMissing = false;
  double fill = 0, missing = 0;
  // Holes are compared with the raw number, since fill values are stored in packed form, and come
  // back as NaN. The offset is in the file's unit, so the change to metres comes last: raw 250
  // with scale 0.1 and offset 100 is 125 in that unit.
  double Metres(double raw) const {
    if (!std::isfinite(raw) || (haveFill && raw == fill) || (haveMissing && raw == missing))
      return std::nan("");
    return (raw * scale + offset) * toMetres;
  }
};

// The kept cells of one row, west to east, as stored numbers. The span
// from the first to the last kept column is read in one piece (the
// library's strided reads go value by value) and thinned here.
class tRowReader {
public:
  tRowReader(int ncid, int varId, const tNetCDFAxis& x, const tNetCDFAxis& y, bool xFirst,
             const tKeptCells& kept)
      : ncid_(ncid), var_(varId), x_(x), y_(y), xFirst_(xFirst), kept_(kept),
        span_(std::size_t(kept.FileCol(kept.cols - 1) - kept.col0 + 1)), read_(span_),
        row_(std::size_t(kept.cols)) {}

  // Row j of the kept grid, counted from the north.
  bool Read(long long j) {
    const long long fromNorth = kept_.FileRow(j);
    // Kept rows count from the north. When y rises with its index the north is stored last, so row
    // 0 of 100 is index 99.
    const long long yIndex = y_.step > 0 ? y_.count - 1 - fromNorth : fromNorth;
    // With x stored from east to west, the span is found from the far end. For 100 columns, col0
    // 10 and a span of 10, reading starts at index 80; index 89 holds column 10, and the reversal
    // below puts it first.
    const long long xStart = x_.step > 0 ? kept_.col0 : x_.count - kept_.col0 - (long long)span_;
    size_t start[2], count[2];
    // Start and count follow the variable's own order of dimensions, so a transposed grid needs
    // only these two indices swapped.
    const int xi = xFirst_ ? 0 : 1, yi = 1 - xi;
    start[yi] = size_t(yIndex), count[yi] = 1;
    start[xi] = size_t(xStart), count[xi] = span_;
    if (nc_get_vara_double(ncid_, var_, start, count, read_.data()) != NC_NOERR) return false;
    if (x_.step < 0) std::reverse(read_.begin(), read_.end());
    // Thinning comes after the reversal, so it counts from the westernmost kept column. With a
    // step of 3 and a span of 10, values 0, 3, 6 and 9 are kept.
    for (std::size_t i = 0; i < row_.size(); ++i) row_[i] = read_[i * std::size_t(kept_.step)];
    return true;
  }
  // The reference shows the latest row only; the next Read overwrites it.
  const std::vector<double>& Row() const { return row_; }

private:
  int ncid_, var_;
  tNetCDFAxis x_, y_;
  bool xFirst_;
  tKeptCells kept_;
  // Must stay declared before read_, because members are initialised in this order and read_ takes
  // its size from span_.
  std::size_t span_;
  std::vector<double> read_, row_;
};

// A chunked (netCDF-4) grid is read a row at a time: the library's cache
// holds one band of chunks across the kept columns, so that each chunk is
// inflated once a pass and the memory used follows the part kept, not the
// library's default cache.
void FitChunkCache(int ncid, int varId, bool xFirst, const tKeptCells& kept) {
  int storage = NC_CONTIGUOUS;
  size_t chunks[2] = {0, 0};
  if (nc_inq_var_chunking(ncid, varId, &storage, chunks) != NC_NOERR || storage != NC_CHUNKED) return;
  nc_type type = NC_NAT;
  size_t typeBytes = 8;
  if (nc_inq_vartype(ncid, varId, &type) != NC_NOERR || nc_inq_type(ncid, type, nullptr, &typeBytes) != NC_NOERR)
    return;
  const size_t chunkX = std::max<size_t>(1, chunks[xFirst ? 0 : 1]);
  const size_t chunkY = std::max<size_t>(1, chunks[xFirst ? 1 : 0]);
  const size_t span = size_t(kept.FileCol(kept.cols - 1) - kept.col0 + 1);
  // Two extra chunks cover a span that starts and ends inside a chunk. With chunks 4 wide, columns
  // 3 to 12 span 10 values and touch four chunks: 10 / 4 + 2 = 4.
  const size_t band = (span / chunkX + 2) * chunkX * chunkY * typeBytes;
  // A quarter is added as slack, and the result is held between 1 MiB and 1 GiB however small or
  // large the chunks are.
  const size_t bytes = std::clamp<size_t>(band + band / 4, size_t(1) << 20, size_t(1) << 30);
  nc_set_var_chunk_cache(ncid, varId, bytes, 1009, 0.75f);
}

}  // namespace

tReadResult ReadNetCDFGrid(tDEMDataSet& dem, const std::string& path) {
  dem.DEMFileName = path;
  std::string why;
  // Both checks must come before nc_open, which would otherwise meet a damaged header or structure
  // in this process.
  if (!CheckClassicNetCDFHeader(path, why) || !ProbeNetCDF4Structure(path, why)) return RefuseGrid(why);
  tNetCDFFile file(path);
  if (file.id() < 0) return RefuseGrid("Not a netCDF file this program can open: " + path);
  const int ncid = file.id();
  int zVar = -1;
  if (!FindHeightVariable(ncid, zVar, why)) return RefuseGrid(why);
  int dims[2] = {-1, -1};
  if (nc_inq_vardimid(ncid, zVar, dims) != NC_NOERR) return RefuseGrid("netCDF grid cannot be read");
  // CF orders (y, x); a transposed variable is read as well.
  const bool xFirst = IsEastAxis(ncid, dims[0]) && !IsEastAxis(ncid, dims[1]);
  tNetCDFAxis x, y;
  if (!ReadNetCDFAxis(ncid, dims[xFirst ? 0 : 1], x, why) ||
      !ReadNetCDFAxis(ncid, dims[xFirst ? 1 : 0], y, why))
    return RefuseGrid(why);
  if (x.degrees != y.degrees) return RefuseGrid("netCDF axes mix degrees and lengths");

  tPlacement place;
  if (!PlaceGrid(ncid, zVar, x.degrees, place, why)) return RefuseGrid(why);
  if (!place.note.empty()) AddMessage(place.note);

  tHeightCoding coding;
  NetCDFNumberAttribute(ncid, zVar, "scale_factor", coding.scale);
  NetCDFNumberAttribute(ncid, zVar, "add_offset", coding.offset);
  coding.haveFill = NetCDFNumberAttribute(ncid, zVar, "_FillValue", coding.fill);
  coding.haveMissing = NetCDFNumberAttribute(ncid, zVar, "missing_value", coding.missing);
  // A scale of 0 would turn every stored number into the same height, and a scale or offset that
  // is not finite would leave no usable one.
  if (!std::isfinite(coding.scale) || coding.scale == 0 || !std::isfinite(coding.offset))
    return RefuseGrid("netCDF scale_factor or add_offset is not usable");
  if (!HeightUnitFactor(NetCDFTextAttribute(ncid, zVar, "units"), coding.toMetres, why))
    return RefuseGrid(why);
  double nodeOffset = 0;
  if (NetCDFNumberAttribute(ncid, NC_GLOBAL, "node_offset", nodeOffset) && nodeOffset == 1)
    LogLine("netCDF grid is pixel-registered; its axis values are the cell centres");

  tFileGridFrame frame;
  frame.cols = x.count;
  frame.rows = y.count;
  frame.geographic = x.degrees;
  frame.dx = std::fabs(x.step) * x.toMetres;
  frame.dy = std::fabs(y.step) * y.toMetres;
  // Taking the smaller of the two end centres gives the west whichever way the axis runs: first
  // 10, step -0.5 and 5 cells end at 8, so the west is 8. The north is the larger end in the same
  // way.
  frame.westCentre = std::min(x.first, x.first + x.step * double(x.count - 1)) * x.toMetres;
  frame.northCentre = std::max(y.first, y.first + y.step * double(y.count - 1)) * y.toMetres;
  tKeptCells kept;
  if (!ChooseKeptCells(dem.ReadWindow, frame, kMaxDEMColumns, kMaxDEMRows, kept, why))
    return RefuseGrid(why);
  if (!kept.Whole(frame))
    AddMessage("netCDF grid of " + IntToText(frame.cols) + " x " + IntToText(frame.rows) +
               " cells: keeping " + IntToText(kept.cols) + " x " + IntToText(kept.rows) +
               (kept.step > 1 ? ", every " + IntToText(kept.step) + "th cell" : std::string()));

  const double west = kept.WestCentre(frame), south = kept.SouthCentre(frame);
  tGridUnitChoice units;
  const int cols = int(kept.cols), rows = int(kept.rows);
  // The spacing comes from the kept cells, not the file's, so a thinned grid is described by its
  // wider step.
  if (frame.geographic
          ? !ChooseGeographicUnits(kept.Dx(frame), kept.Dy(frame), west, south, units, why, cols, rows)
          : !ChooseProjectedUnits(kept.Dx(frame), kept.Dy(frame), west, south, units, why, cols, rows))
    return RefuseGrid("netCDF grid: the " + why);
  tDEMHeader& h = dem.DEMHeader;
  h.DatumIndex = DatumIndexOfCode(place.datum);
  h.SetDatumCode(place.datum);
  ApplyGridUnits(dem, units, cols, rows, frame.geographic);
  if (frame.geographic) {
    // The small shift east puts a grid whose first centre lies on or just short of a zone boundary
    // in the zone it mostly covers: -78.0003 becomes about -77.95, in zone 18 instead of 17.
    h.UTMZone = std::uint8_t(UTMZoneOfLongitude(west + 0.05));
    h.Hemisphere = dem.SWLat >= 0 ? 'N' : 'S';
  } else {
    h.GridKind = kUTMBasedGrid;
    h.UTMZone = std::uint8_t(place.zone);
    h.Hemisphere = place.hemisphere;
  }
  // Provisional unit for a header-only load; when the grid is read, the chosen height scale
  // replaces it.
  h.ZUnits = kZMetres;
  dem.DEMName = SplitPath(path).name;
  if (!WantGrid()) return tReadResult::Loaded();

  FitChunkCache(ncid, zVar, xFirst, kept);
  // First pass: the largest height fixes the stored unit; the second stores.
  tRowReader reader(ncid, zVar, x, y, xFirst, kept);
  double largest = 0;
  for (long long j = 0; j < kept.rows; ++j) {
    if (!reader.Read(j)) return RefuseGrid("netCDF grid data cannot be read (damaged or cut short)");
    for (double raw : reader.Row()) {
      const double m = coding.Metres(raw);
      // Magnitudes of 1e30 and more are left out, so one huge undeclared filler value cannot
      // decide the scale for the real heights.
      if (std::isfinite(m) && std::fabs(m) < 1e30) largest = std::max(largest, std::fabs(m));
    }
  }
  const tHeightScale scale = ChooseHeightScale(0, largest);
  const double factor = scale.factor;
  h.ZUnits = scale.zUnits;
  // Allocation waits until the first pass has read every kept row, so a file cut short is refused
  // before the grid's memory is taken.
  if (!dem.AllocateGridForEveryCell()) return RefuseGrid("DEM too large to load");
  tElevScaler scaler(factor);
  for (long long j = 0; j < kept.rows; ++j) {
    if (!reader.Read(j)) return RefuseGrid("netCDF grid data cannot be read (damaged or cut short)");
    // Rows arrive from the north but columns are stored from the south, so with 100 rows the first
    // one read goes to index 99.
    const std::size_t demRow = std::size_t(kept.rows - 1 - j);
    const std::vector<double>& row = reader.Row();
    for (std::size_t i = 0; i < row.size(); ++i)
      dem.Columns[i][demRow] = scaler.Store(coding.Metres(row[i]));
  }
  scaler.LogOutOfRange();
  dem.ComputeElevExtremes();
  if (!ResampleIfChosen(dem, units.spacing, why)) return RefuseGrid(why);
  return tReadResult::Loaded();
}

void RegisterNetCDFReader() {
  RegisterExtensionReader("netCDF", {".NC", ".NC4", ".CDF", ".NETCDF"}, ReadNetCDFGrid);
}

}  // namespace tv
