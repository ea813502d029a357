#include "import/usgs_ascii_reader.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/dem_dataset.h"
#include "core/dem_placement_check.h"
#include "core/partial_read.h"
#include "core/spacing_units.h"
#include "import/geographic_grid.h"
#include "import/gzip_file.h"
#include "import/usgs_blocked_profiles.h"
#include "import/usgs_number_stream.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr double kFeetToMetres = 0.3048;
constexpr int kLargeRowCount = kMaxDEMRows + 1;  // "too large" for AllocateGrid
// The largest file a grid the header can hold is written as: 8401 profiles
// of 8401 six-character values in 1024-byte records, with room for line
// breaks and wider fields. A compressed file is never inflated past it.
constexpr unsigned long long kLargestUSGSFileBytes = 1ull << 30;
// A profile starts with four integers and five reals: at least 18 bytes
// (one digit and one blank each), however the file is laid out.
constexpr long long kShortestProfileHeader = 18;
// Record A and every profile start a record of this size in a file without
// line breaks.
constexpr std::size_t kUSGSBlockBytes = 1024;
// Files parsed on all cores are first read whole; larger ones go through the
// stream.
constexpr long long kLargestParallelUSGSFileBytes = 1ll << 29;

// What record A tells the profile pass.
struct tRecordAState {
  bool lineBreaks = false;
  bool centimetres = false;  // "p secN" in columns 136-141
  bool feet = false;         // ground coordinates converted from feet
  bool divideByTen = false;  // z resolution 0.1 with values above 3199
  // Stored values are kept in tenths or hundredths of the elevation unit;
  // a profile's datum elevation is scaled the same way.
  int datumScale = 1;
  // Any other z resolution: each value becomes value x zResolution plus the
  // datum elevation, stored in tenths (valueScale 10) when the extremes allow.
  double zResolution = 0;
  int valueScale = 1;
  bool geographic = false;
  // The file's own spacings (arc-seconds, or metres once feet are
  // converted): profiles are placed with these, whatever unit the header
  // holds them in.
  double stepX = 0, stepY = 0;
  long level = 0;
  double minX = 2147483647, maxX = -2147483647, minY = 2147483647, maxY = -2147483647;
  long headerBytes = 1024;  // where the profiles start without line breaks
};

bool Near(double a, double b) { return std::fabs(a - b) < 0.00001; }

// A spacing that is a whole number a one-byte field holds.
bool WholeByteSpacing(double v) { return v >= 1 && v <= 255 && Near(v, std::round(v)); }

std::int16_t ClampInt16(double v) {
  if (!(v >= -32768)) return -32768;
  if (v > 32767) return 32767;
  return std::int16_t(std::lround(v));
}

std::string Printable(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == 0) c = ' ';
  return s;
}

// A grid whose points are not on multiples of the spacing (as other
// programs write them) keeps its own phase: the corner moves to the first
// grid point at or past the corner extreme that lies on the profiles' grid.
// Snapping such a grid to multiples would shift every cell and drop a row.
bool AlignToProfiles(std::int32_t& corner, double point, double minimum, double step) {
  const double off = std::remainder(point - corner, step);
  if (!(std::fabs(off) > 0.01 * step)) return false;
  const double k = std::ceil((minimum - point) / step - 1e-6);
  corner = std::int32_t(std::lround(std::clamp(point + k * step, -2e9, 2e9)));
  return true;
}

// Logs why the file is refused and hands the reason to the loader.
tReadResult RefuseFile(const std::string& why) {
  LogLine(why);
  return tReadResult::Failed(why);
}

// Rows between the lowest and highest corner northings (or latitudes), one
// per spacing, both ends included.
int RowsBetween(const tRecordAState& st, double step) {
  double rows = std::round((st.maxY - st.minY) / step) + 1;
  if (!(rows >= 1)) return 0;
  return rows > kMaxDEMRows ? kLargeRowCount : int(rows);
}

// The record as it came, 100 columns a line under a ruler, in the log.
void LogRecordA(const std::string& rec) {
  LogLine("Reading logical record A");
  LogLine("----v----X----v----X----v----X----v----X----v----X----v----X----v----X----v----X----v----X----v----X");
  for (int i = 0; i < 10; ++i) LogLine(Printable(rec.substr(std::size_t(i) * 100, 100)));
  LogLine(Printable(rec.substr(1000, 24)));
  LogLine("");
}

// A real field of columns first..last (counted from 1). Its "D" exponents
// become "E" in `rec` itself, the copy kept with the DEM.
double RealField(std::string& rec, int first, int last) {
  for (int c = first; c <= last; ++c)
    if (rec[std::size_t(c - 1)] == 'D') rec[std::size_t(c - 1)] = 'E';
  return FixedFieldReal(rec, first, last);
}

// The layout (line breaks, centimetre heights), the kind of grid, the
// ground unit and the level.
void ReadGridKind(const std::string& rec, tDEMHeader& h, tRecordAState& st) {
  st.lineBreaks = rec.find_first_of("\r\n") != std::string::npos;
  st.centimetres = rec.compare(135, 6, "p secN") == 0;

  const char kind = rec[161];
  if (kind == '0') h.GridKind = kLatLongBasedGrid;
  if (kind == '1') h.GridKind = kUTMBasedGrid;
  const char groundUnit = rec[533];
  if (groundUnit == '1') h.XYUnits = kXYFeet;
  if (groundUnit == '2') h.XYUnits = kXYMeters;
  if (groundUnit == '3') h.XYUnits = kXYArcSeconds;

  st.level = FixedFieldInt(rec, 145, 150);
  LogLine(std::string("DEM type (0/1): ") + kind);
  LogLine(std::string("Data Spacing (2/3): ") + groundUnit);
  LogLine("DEM level: " + IntToText(st.level));
}

// The extremes of the four corners' ground coordinates.
void ReadCornerExtremes(std::string& rec, tRecordAState& st) {
  for (int i = 0; i < 4; ++i) {
    double x = RealField(rec, 547 + 48 * i, 570 + 48 * i);
    double y = RealField(rec, 571 + 48 * i, 594 + 48 * i);
    st.minX = std::min(st.minX, x);
    st.maxX = std::max(st.maxX, x);
    st.minY = std::min(st.minY, y);
    st.maxY = std::max(st.maxY, y);
  }
}

// A geographic tile's south-west corner, and its name from that corner
// ("N43W080@" style, blanks as zeros).
void NameGeographicTile(tDEMDataSet& dem, const tRecordAState& st) {
  dem.SWLat = st.minY / 3600;
  dem.SWLong = st.minX / 3600;
  std::string name(1, st.minY > 0 ? 'N' : 'S');
  name += RealToText(std::fabs(dem.SWLat), 2, 0);
  name += st.minX > 0 ? 'E' : 'W';
  name += RealToText(std::fabs(dem.SWLong), 3, 0);
  name += '@';
  name.resize(8, ' ');
  if (dem.SWLat < 0) name[0] = 'S';
  if (dem.SWLong > 0) name[3] = 'E';
  for (char& c : name)
    if (c == ' ') c = '0';
  dem.DEMName = name;
}

// The UTM zone and hemisphere, the elevation unit and the height extremes.
void ReadZoneAndHeights(std::string& rec, tDEMHeader& h, tRecordAState& st) {
  // A UTM zone written negative (as GDAL writes a southern zone) is that
  // zone of the southern hemisphere, its northings from the false 10000 km.
  const long zone = FixedFieldInt(rec, 163, 168);
  h.UTMZone = std::uint8_t(std::clamp<long>(zone < 0 ? -zone : zone, 0, 255));
  h.Hemisphere = zone < 0 && !st.geographic ? 'S' : 'N';
  const long elevUnit = FixedFieldInt(rec, 535, 540);
  if (elevUnit == 1) h.ZUnits = kZFeet;
  if (elevUnit == 2) h.ZUnits = kZMetres;
  if (st.centimetres) {
    h.ZUnits = kZCentimetres;
    st.datumScale = 100;
  }

  h.ElevMin = ClampInt16(RealField(rec, 739, 762));
  h.ElevMax = ClampInt16(RealField(rec, 763, 786));

  if (FixedFieldInt(rec, 811, 816) == 1) LogLine("Record C present");
}

// The spacings, in the header unit that holds them (feet converted to
// metres unless whole feet hold them). False, with the reason given, for a
// spacing that is none or that no unit holds.
bool ReadSpacing(tDEMDataSet& dem, std::string& rec, tRecordAState& st, tSpacingChoice& unit,
                 std::string& why) {
  tDEMHeader& h = dem.DEMHeader;
  double xRes = RealField(rec, 817, 828);
  double yRes = RealField(rec, 829, 840);
  LogLine("LongInterval:" + RealToText(xRes, 12, 2));
  LogLine("LatInterval:" + RealToText(yRes, 13, 2));
  // A spacing of 0 would divide by zero in every step below.
  if (!(xRes > 0 && yRes > 0 && std::isfinite(xRes) && std::isfinite(yRes))) {
    why = "USGS DEM spacing " + RealToText(xRes, -12, -6) + " x " +
               RealToText(yRes, -12, -6) + " is not a spacing";
    return false;
  }
  // Spacings in whole feet are held in feet, exactly (90 ft is no whole
  // number of any metric unit); the corner is then an easting and northing
  // in metres, decimetres or centimetres, whichever holds it.
  const bool wholeFeet = !st.geographic && h.XYUnits == kXYFeet && WholeByteSpacing(xRes) &&
                         WholeByteSpacing(yRes);
  const std::uint8_t feetX = wholeFeet ? std::uint8_t(std::lround(xRes)) : 0;
  const std::uint8_t feetY = wholeFeet ? std::uint8_t(std::lround(yRes)) : 0;
  if (h.XYUnits == kXYFeet) {
    // Ground coordinates in feet are placed in metres, as every other
    // projected grid; the spacing keeps its exact metric value.
    st.minX *= kFeetToMetres;
    st.maxX *= kFeetToMetres;
    st.minY *= kFeetToMetres;
    st.maxY *= kFeetToMetres;
    xRes *= kFeetToMetres;
    yRes *= kFeetToMetres;
    h.XYUnits = kXYMeters;
    st.feet = true;
  }
  st.stepX = xRes;
  st.stepY = yRes;
  // Geographic ground units are arc-seconds here, degrees to the chooser.
  const double toGround = st.geographic ? 1.0 / 3600 : 1.0;
  if (wholeFeet) {
    unit.ok = true;
    unit.xyUnits = kXYFeet;
    unit.spacingX = feetX;
    unit.spacingY = feetY;
  } else {
    unit = ChooseSpacingUnits(xRes * toGround, yRes * toGround, st.geographic,
                              int(std::clamp<long>(FixedFieldInt(rec, 859, 864), 0, kMaxDEMColumns)),
                              RowsBetween(st, yRes), st.minX * toGround, st.minY * toGround);
  }
  if (!unit.ok) {
    why = "USGS DEM: " + unit.failure;
    return false;
  }
  // Profiles are placed on their own lattice as they are read; there is no
  // second grid to interpolate from.
  if (unit.resample) {
    why = "USGS DEM: its spacing fits no unit of the DEM header and profiles cannot be "
               "resampled; --round-spacing keeps the cells (" + unit.note + ")";
    return false;
  }
  if (!unit.exact) AddMessage(unit.note);
  h.XYUnits = unit.xyUnits;
  h.SpacingX = unit.spacingX;
  h.SpacingY = unit.spacingY;
  dem.GridStepX = float(xRes);
  dem.GridStepY = float(yRes);
  return true;
}

// The south-west corner in the header: in the spacing's unit for a
// geographic grid; for a projected one the first point on a multiple of
// the spacing, in the coarsest unit that holds it. False, with the reason
// given, when the corner leaves the header's range.
bool PlaceCorner(tDEMHeader& h, const tRecordAState& st, const tSpacingChoice& unit, std::string& why) {
  if (st.geographic) {
    const double toGround = 1.0 / 3600;
    if (!CornerInUnits(st.minX * toGround, unit, h.SWCornerX) ||
        !CornerInUnits(st.minY * toGround, unit, h.SWCornerY)) {
      why = "USGS DEM corner beyond the header's range";
      return false;
    }
    return true;
  }
  // The first point on a multiple of the spacing at or past the corner.
  auto snap = [](double minimum, double step) {
    const double k = std::ceil(std::clamp(minimum, -2e9, 2e9) / step - 1e-6);
    return std::clamp(k * step, -2e9, 2e9);
  };
  // The coarsest corner unit that holds both coordinates to the
  // centimetre (grid points 90 ft or 1.5 m apart fall on no whole metre).
  const double e = snap(st.minX, st.stepX), n = snap(st.minY, st.stepY);
  auto holds = [&](double metresPerUnit) {
    auto exact = [&](double v) {
      return std::fabs(std::round(v / metresPerUnit) * metresPerUnit - v) < 0.005;
    };
    return exact(e) && exact(n);
  };
  h.CornerUnits = holds(1) ? kCornerMetres : holds(0.1) ? kCornerDecimetres : kCornerCentimetres;
  if (!SetProjectedCornerM(h, e, n)) {
    why = "USGS DEM corner beyond the header's range";
    return false;
  }
  return true;
}

// How stored values relate to the file's: the z resolution picks tenths or
// hundredths of the elevation unit, or a scale applied to every value.
void ReadZResolution(std::string& rec, tDEMHeader& h, tRecordAState& st) {
  const double zRes = RealField(rec, 841, 852);
  if (Near(zRes, 0.1)) {
    if (h.ElevMax > 3199) {
      st.divideByTen = true;
    } else {
      if (h.ZUnits == kZFeet) h.ZUnits = kZTenthFeet;
      if (h.ZUnits == kZMetres) h.ZUnits = kZDecimetres;
      st.datumScale = 10;
    }
  } else if (Near(zRes, 0.01) && h.ZUnits == kZMetres) {
    // Hundredths of a metre are centimetres, the unit such a file holds.
    h.ZUnits = kZCentimetres;
    st.datumScale = 100;
  } else if (zRes > 0 && !Near(zRes, 1) && !st.centimetres) {
    // Values in steps of some other size: stored as plain elevations (in
    // tenths when record A's extremes fit), not as raw step counts.
    st.zResolution = zRes;
    if (std::max(std::fabs(double(h.ElevMax)), std::fabs(double(h.ElevMin))) <= 3199) {
      st.valueScale = 10;
      st.datumScale = 10;
      if (h.ZUnits == kZFeet) h.ZUnits = kZTenthFeet;
      if (h.ZUnits == kZMetres) h.ZUnits = kZDecimetres;
    }
  }
}

// The horizontal datum. A short record (ending at column 865 or 866) has no
// datum field: it is NAD27, and the profiles start right after it, so the
// file is placed there. False when that short record is cut short.
bool ReadDatum(const std::string& rec, std::FILE* file, tDEMHeader& h, tRecordAState& st) {
  const long system = FixedFieldInt(rec, 157, 162);  // ground reference system
  if (rec[864] == '\n' || rec[865] == '\n') {
    h.DatumIndex = kDatumNAD27;
    st.headerBytes = 865;
    if (file) {
      std::fseek(file, 0, SEEK_SET);
      char skip[865];
      if (std::fread(skip, 1, sizeof(skip), file) != sizeof(skip)) return false;
    }
    return true;
  }
  const char datum = rec[891];
  LogLine(std::string("Datum code: ") + datum);
  switch (datum) {
    case ' ': h.DatumIndex = system != 0 ? kDatumNAD27 : kDatumWGS72; break;
    case '1': h.DatumIndex = kDatumNAD27; break;
    case '2': h.DatumIndex = kDatumWGS72; break;
    case '3': h.DatumIndex = kDatumWGS84; break;
    case '4':
    case '7': h.DatumIndex = kDatumNAD83; break;
    default: h.DatumIndex = kDatumNAD27;
  }
  return true;
}

// A geographic grid's cells from its spacing; the elevation unit found
// above (feet, tenths, hundredths) stays: the geographic set-up would call
// every value metres.
void SetUpGeographicCells(tDEMDataSet& dem) {
  tDEMHeader& h = dem.DEMHeader;
  const std::uint8_t keptZUnits = h.ZUnits;
  dem.GridStepX = h.SpacingX;
  dem.GridStepY = h.SpacingY;
  SetGeographicGrid(dem);
  h.ZUnits = keptZUnits;
}

// Record A: fills the header and the working state. NotThisFormat when the
// bytes fail the validity test; Failed for a record A that is this format
// but cannot describe a grid.
tReadResult ReadUSGSRecordA(tDEMDataSet& dem, std::FILE* file, const std::string& recordIn,
                             tRecordAState& st) {
  tDEMHeader& h = dem.DEMHeader;
  std::string rec = recordIn;
  LogRecordA(rec);
  ReadGridKind(rec, h, st);
  if (!LooksLikeUSGSRecordA(rec)) return tReadResult::NotThisFormat();

  ReadCornerExtremes(rec, st);
  st.geographic = h.GridKind == kLatLongBasedGrid;
  if (st.geographic) NameGeographicTile(dem, st);
  ReadZoneAndHeights(rec, h, st);

  tSpacingChoice unit;
  if (std::string why; !ReadSpacing(dem, rec, st, unit, why) || !PlaceCorner(h, st, unit, why))
    return RefuseFile(why);
  h.RowCount = std::int16_t(RowsBetween(st, st.stepY));
  h.ColCount = ClampInt16(double(FixedFieldInt(rec, 859, 864)));
  ReadZResolution(rec, h, st);
  if (!ReadDatum(rec, file, h, st)) return tReadResult::NotThisFormat();
  h.SetDatumCode(Settings().PrimaryDatumCode);

  const std::string report = rec.substr(0, 40) + " Level" + IntToText(st.level, 2);
  dem.USGSLevel = std::int32_t(st.level);

  if (st.geographic) SetUpGeographicCells(dem);
  // A corner off the globe cannot be set up, and no file written from it
  // could be read again: refused before any profile is read.
  if (const std::string problem = DEMPlacementProblem(h); !problem.empty())
    return RefuseFile("USGS DEM refused: " + problem);
  LogLine("BaseXUTM24K interval: " + IntToText(h.SWCornerX));
  LogLine("BaseYUTM24K interval: " + IntToText(h.SWCornerY));

  dem.USGSRecordA = std::make_unique<std::array<std::uint8_t, kUSGSRecordASize>>();
  std::copy(rec.begin(), rec.begin() + kUSGSRecordASize, dem.USGSRecordA->begin());
  return tReadResult::Loaded(report);
}

// Record B, one profile per column: fills the grid.
// `shortReported` tells whether the data ended before the last profile
// (and the partial-file policy kept what came).
// `parsed`, when given, holds every profile already (see
// ParseBlockedProfiles) and `in` is not read.
tReadResult ReadUSGSProfiles(tDEMDataSet& dem, tUSGSNumberStream& in, const tRecordAState& st,
                      bool& shortReported, const std::vector<tParsedProfile>* parsed = nullptr) {
  tDEMHeader& h = dem.DEMHeader;
  if (st.lineBreaks) {
    in.Rewind(0);
    in.SkipFirstLine();
  }
  h.RowCount = std::int16_t(RowsBetween(st, st.stepY));
  if (!dem.AllocateGrid()) return tReadResult::Failed();

  const bool reports = Settings().ImportReports;
  std::string report;
  if (reports) report = "Column  # in Col   X UTM     YUTM\n";

  tProgressScope progress("Reading USGS ASCII DEM " + dem.DEMName);
  const int rows = h.RowCount;
  std::vector<std::int16_t> profile(std::size_t(rows) + 1);
  std::vector<std::int32_t> values(32768);  // a profile holds at most 32767
  int profilesRead = 0;      // profiles whose header the file holds
  int profilesComplete = 0;  // ... and every elevation as well
  long long cellsMissing = 0;  // grid cells the file ends before filling
  bool aligned = st.geographic || st.feet;
  for (int k = 1; k <= h.ColCount; ++k) {
    const tParsedProfile* ready = parsed ? &(*parsed)[std::size_t(k - 1)] : nullptr;
    std::int16_t m = 0;
    double x = 0, y = 0, datumElev = 0;
    if (ready) {
      m = ready->m;
      x = ready->x;
      y = ready->y;
      datumElev = ready->datumElev;
    } else {
      (void)in.ReadInt16();  // row
      (void)in.ReadInt16();  // column
      m = in.ReadInt16();
      (void)in.ReadInt16();  // n
      x = in.ReadReal();
      y = in.ReadReal();
      datumElev = in.ReadReal();
      (void)in.ReadReal();  // profile minimum
      (void)in.ReadReal();  // profile maximum
    }
    if (st.feet) {
      x *= kFeetToMetres;
      y *= kFeetToMetres;
    }
    const std::int16_t datum = ClampInt16(datumElev);
    const double datumOffset = st.datumScale == 1 ? double(datum) : std::round(datumElev * st.datumScale);
    const bool hasOffset = datum != 0 || (st.datumScale != 1 && datumOffset != 0);
    std::fill(profile.begin(), profile.end(), kMissingElev);
    if (reports)
      report += IntToText(k, 5) + IntToText(m, 8) + RealToText(x, 12, 0) + RealToText(y, 12, 0) + "\n";

    const bool headerWhole = ready || !in.AtEnd();
    if (headerWhole) ++profilesRead;
    long got = 0, first = 0;
    if (m > 0 && headerWhole) {
      LogLine(IntToText(k) + "   " + IntToText(m) + RealToText(x, 12, 0) + RealToText(y, 12, 0));
      if (!aligned) {
        aligned = true;
        const bool movedX = AlignToProfiles(h.SWCornerX, x, st.minX, st.stepX);
        const bool movedY = AlignToProfiles(h.SWCornerY, y, st.minY, st.stepY);
        if (movedX || movedY)
          LogLine("Grid points off the spacing multiples; corner set to " + IntToText(h.SWCornerX) +
                  " " + IntToText(h.SWCornerY));
      }
      if (!st.geographic) {
        const double f = std::round((y - CornerNorthingM(h)) / st.stepY);
        first = long(std::clamp(f, -1e9, 1e9));
      }
      if (k % 25 == 0) SetProgress(double(k) / h.ColCount);
      int outOfRange = 0;
      // The whole profile is read (the next one follows it); only the rows
      // inside the grid are stored.
      const std::int32_t* numbers = ready ? ready->values.data() : values.data();
      got = ready ? long(m) : in.ReadInt32s(values.data(), m);
      const long from = std::clamp(-first, 0L, got), to = std::clamp(long(rows) - first, from, got);
      auto store = [&](auto elevation) {
        for (long i = from; i < to; ++i) {
          const std::int32_t v = numbers[std::size_t(i)];
          std::int16_t& out = profile[std::size_t(first + i)];
          // The void markers are tested before any scaling: 32767 divided
          // by ten would pass as a valid 3277.
          if (std::abs(v) == 9999 || std::abs(v) == 32767) {
            out = kMissingElev;
            continue;
          }
          const auto z = elevation(v);
          if (z < -32768 || z > 32767) {
            ++outOfRange;
            out = kMissingElev;
          } else {
            out = std::int16_t(z);
          }
        }
      };
      if (!st.divideByTen && st.zResolution <= 0 && st.datumScale == 1) {
        // Whole metres or feet on a whole datum: integers hold every sum
        // exactly, as the doubles below would.
        const long offset = hasOffset ? long(datum) : 0;
        store([offset](std::int32_t v) { return long(v) + offset; });
      } else {
        store([&](std::int32_t v) {
          if (st.divideByTen) v = (v + 5) / 10;
          double z = v;
          if (st.zResolution > 0)
            z = std::round((v * st.zResolution + datumElev) * st.valueScale);
          else if (hasOffset)
            z += datumOffset;
          return z;
        });
      }
      if (outOfRange > 0)
        LogLine("Profile " + IntToText(k) + ": " + IntToText(outOfRange) +
                " elevations outside the 16-bit range stored as missing");
    }
    std::copy(profile.begin(), profile.begin() + rows, dem.Columns[std::size_t(k - 1)].begin());
    if (headerWhole && got >= std::max<long>(m, 0)) {
      ++profilesComplete;
      continue;
    }
    // The data end inside profile k: its unread rows inside the grid and
    // every later column stay missing.
    const long unreadFrom = headerWhole ? std::clamp(first + got, 0L, long(rows)) : 0;
    const long unreadTo = headerWhole ? std::clamp(first + long(m), unreadFrom, long(rows)) : rows;
    cellsMissing = (unreadTo - unreadFrom) + (long long)(h.ColCount - k) * rows;
    break;
  }
  progress.End();
  if (profilesComplete < h.ColCount) {
    if (profilesRead == 0) {
      // Record A alone describes a grid but holds no elevation: writing it
      // out would pass an empty DEM off as a converted one.
      dem.Free();
      return RefuseFile("USGS DEM ends before its first profile");
    }
    shortReported = true;
    const std::string name = DisplayName(dem.DEMFileName.empty() ? dem.DEMName : dem.DEMFileName);
    const tShortFile shortFile{name, profilesComplete, h.ColCount, "profiles", cellsMissing};
    if (!KeepPartialDEM(shortFile)) {
      dem.Free();
      return tReadResult::Failed(ShortFileText(shortFile));
    }
  }
  if (Flags().recomputeExtremes) dem.ComputeElevExtremes();

  if (reports) {
    const std::string listName = TempFolder() + "usgsfile.txt";
    if (std::FILE* f = std::fopen(listName.c_str(), "wb")) {
      std::fwrite(report.data(), 1, report.size(), f);
      std::fclose(f);
    }
    AddMessage("Results");
    std::size_t start = 0;
    while (start < report.size()) {
      std::size_t end = report.find('\n', start);
      AddMessage(report.substr(start, end - start));
      start = end + 1;
    }
    std::remove(listName.c_str());
  }
  return tReadResult::Loaded();
}

}  // namespace

bool LooksLikeUSGSRecordA(const std::string& rec) {
  if (rec.size() < kUSGSRecordASize) return false;
  const long level = FixedFieldInt(rec, 145, 150);
  const long pattern = FixedFieldInt(rec, 151, 156);
  const long system = FixedFieldInt(rec, 157, 162);
  return level >= 1 && level <= 3 && pattern >= 1 && pattern <= 2 && system >= 0 && system <= 20;
}

namespace {

tReadResult ReadUSGSStream(tDEMDataSet& dem, std::FILE* file, bool& shortReported) {
  std::string rec(kUSGSRecordASize, ' ');
  if (std::fread(rec.data(), 1, rec.size(), file) != rec.size()) return tReadResult::NotThisFormat();
  tRecordAState st;
  const tReadResult recordA = ReadUSGSRecordA(dem, file, rec, st);
  if (!recordA.IsLoaded() || !Flags().readGrid) return recordA;
  // A plain file must hold at least the shortest profile header for every
  // column before a grid of the header's size is allocated. (A compressed
  // stream has no known size; its inflated bytes are capped instead.)
  struct stat info {};
  if (const int fd = fileno(file); fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const long long left = (long long)info.st_size - st.headerBytes;
    if (left <= 0) {
      return RefuseFile("USGS DEM ends before its first profile");
    }
    if (left < (long long)std::max<int>(dem.DEMHeader.ColCount, 0) * kShortestProfileHeader) {
      return RefuseFile("USGS DEM of " + IntToText(info.st_size) + " bytes is too short for its " +
                        IntToText(dem.DEMHeader.ColCount) + " profiles");
    }
  }
  // Without line breaks the numbers continue right after record A (byte
  // 1025, or 866 for the short form, where the file was left).
  tUSGSNumberStream in(file);
  // A plain file in 1024-byte records is parsed on all cores when its
  // profiles fit that layout; otherwise (or when that cannot be told) the
  // stream reads it.
  std::vector<tParsedProfile> parsed;
  const long profilesAt = std::ftell(file);
  if (S_ISREG(info.st_mode) && !st.lineBreaks && st.headerBytes == long(kUSGSBlockBytes) &&
      profilesAt == long(kUSGSBlockBytes) && info.st_size <= kLargestParallelUSGSFileBytes) {
    const std::size_t size = std::size_t(info.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file), 0);
    if (mapped != MAP_FAILED) {
      const char* profiles = static_cast<const char*>(mapped) + profilesAt;
      if (!ParseBlockedProfiles(profiles, size - std::size_t(profilesAt), dem.DEMHeader.ColCount, parsed))
        parsed.clear();
      munmap(mapped, size);
    }
  }
  if (tReadResult profiles = ReadUSGSProfiles(dem, in, st, shortReported, parsed.empty() ? nullptr : &parsed);
      !profiles.IsLoaded())
    return profiles;
  return recordA;
}

}  // namespace

tReadResult ReadUSGSASCIIStream(tDEMDataSet& dem, std::FILE* file) {
  bool shortReported = false;
  return ReadUSGSStream(dem, file, shortReported);
}

tReadResult ReadUSGSASCIIDEM(tDEMDataSet& dem, const std::string& fileName) {
  LogLine("Enter read USGS files ASCII " + dem.DEMFileName);
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) return tReadResult::NotThisFormat();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  return ReadUSGSASCIIStream(dem, file);
}

tReadResult ExtractUSGS250K(tDEMDataSet& dem, const std::string& fileName) {
  LogLine("Try extract USGS 250K " + fileName);
  // Read straight from the compressed stream: record A is checked on the
  // first inflated bytes, and no more is inflated than the grid it
  // describes can hold.
  tGzipStreamState ending;
  std::FILE* file = OpenGzipStream(fileName, kLargestUSGSFileBytes, &ending);
  if (!file) return tReadResult::NotThisFormat();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  bool shortReported = false;
  const tReadResult outcome = ReadUSGSStream(dem, file, shortReported);
  if (!outcome.IsLoaded() || !Flags().readGrid || shortReported) return outcome;
  // Every profile came out; the stream's own end (its length and CRC-32,
  // or a cut before them) is only met by reading on past the profiles.
  std::vector<char> rest(1 << 16);
  while (!ending.cutShort && !ending.damaged && std::fread(rest.data(), 1, rest.size(), file) > 0) {
  }
  if (ending.damaged) {
    dem.Free();
    return RefuseFile("USGS DEM: the compressed data are damaged");
  }
  const std::string unclosed = DisplayName(fileName) +
                               " ends before the length and CRC-32 that close its compressed data; "
                               "0 cells missing";
  if (ending.cutShort && !KeepPartialDEM(unclosed)) {
    dem.Free();
    return tReadResult::Failed(unclosed);
  }
  return outcome;
}

namespace {

// The chain's cheap test: record A's level, pattern and system codes.
bool IsUSGSFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::string rec(kUSGSRecordASize, ' ');
  const bool whole = std::fread(rec.data(), 1, rec.size(), file) == rec.size();
  std::fclose(file);
  return whole && LooksLikeUSGSRecordA(rec);
}

}  // namespace

void RegisterUSGSReader() {
  tDEMReaderInfo info;
  info.name = "USGS ASCII";
  info.extensions = {".GZ"};
  info.inChain = true;
  // After DTED, whose files start with a fixed mark; record A's codes are a
  // weaker test, but stronger than the fixed-binary reader's none.
  info.order = 400;
  info.identify = IsUSGSFile;
  info.read = [](tDEMDataSet& dem, const std::string& path) {
    if (SplitPath(path).ext == ".GZ") return ExtractUSGS250K(dem, path);
    return ReadUSGSASCIIDEM(dem, path);
  };
  RegisterDEMReader(std::move(info));
}

}  // namespace tv
