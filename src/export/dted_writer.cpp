/*
 * Resamples a DEM onto a regular lattice of latitude and longitude and writes it as a DTED file.
 * WriteDTEDExport settles the post intervals, has PlanDTEDLattice fit a lattice to the grid's
 * corners, and hands it to WriteDTEDFile. That writes three fixed-length header records, then one
 * checksummed record per longitude line, west to east, with its posts south to north. Headers and
 * posts must use the same lattice, since a post's position is given by its count of steps from the
 * origin. tDatumBridge carries corners to WGS84 for planning and posts back for lookup.
 */
#include "export/dted_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "core/dem_dataset.h"
#include "geodesy/coord_text.h"
#include "geodesy/datum.h"
#include "geodesy/utm_lattice.h"
#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"
#include "shell/worker_pool.h"

namespace tv {

namespace {

// The width is a minimum: 30 at width 4 gives 0030, but a number with more digits comes out longer
// and would run into the next field.
std::string Zeros(long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, value);
  return buf;
}

// Text that would run past the record's end is cut there. Bytes after a short text keep what they
// had, here the blanks.
template <std::size_t N>
void Put(std::array<std::uint8_t, N>& rec, std::size_t offset, const std::string& text) {
  const std::size_t n = std::min(text.size(), N - std::min(offset, N));
  std::memcpy(rec.data() + offset, text.data(), n);
}

template <std::size_t N>
std::array<std::uint8_t, N> Blanks() {
  std::array<std::uint8_t, N> rec;
  rec.fill(' ');
  return rec;
}

char Hemisphere(const tDMS& a, bool latitude) {
  return latitude ? (a.negative ? 'S' : 'N') : (a.negative ? 'W' : 'E');
}

// A lat/long-based DEM on an ellipsoidal datum other than WGS84 (possible
// when the working datum is not WGS84 outside the menu command) has its
// positions converted, so the lattice always lies on WGS84.
struct tDatumBridge {
  bool active = false;
  tDatumRecord wgs84, dem;
  explicit tDatumBridge(const tDEMDataSet& d) {
    const int di = d.DEMHeader.DatumIndex;
    // Grids with a projection object, the special datum indexes, and records on WGS84 or without a
    // datum code leave the bridge inactive; both conversions then leave positions unchanged.
    if (d.DEMProjection || di == kDatumSphere || di == kDatumRect || di == kDatumLamAzS ||
        di == kDatumSinEl || d.DEMDatumRec.datumCode == "WGS84" || d.DEMDatumRec.datumCode.empty())
      return;
    DefineDatum("WGS84", d.DEMDatumRec.zone > 0 ? d.DEMDatumRec.zone : 1, wgs84);
    dem = d.DEMDatumRec;
    active = true;
  }
  void ToWGS84(double& lat, double& lon) const {
    if (!active) return;
    const tLatLongDeg shifted = MolodenskyShift({lat, lon}, dem, wgs84);
    lat = shifted.latDeg;
    lon = shifted.lonDeg;
  }
  // The way back, for posts: the lattice is laid out on WGS84, but the grid has to be searched in
  // the DEM's own datum.
  void FromWGS84(double& lat, double& lon) const {
    if (!active) return;
    const tLatLongDeg shifted = MolodenskyShift({lat, lon}, wgs84, dem);
    lat = shifted.latDeg;
    lon = shifted.lonDeg;
  }
};

// Lattice points computed from whole steps sit on grid points up to
// rounding noise; snapping keeps them on the point itself.
double Snap(double v) {
  // A column of 41.9999999 becomes 42, while 41.5 stays as it is.
  const double r = std::round(v);
  return std::fabs(v - r) < 1e-6 ? r : v;
}

}  // namespace

// The angle is rounded first and split afterwards, so a carry reaches each part: 10.99999 degrees
// is 39599.964 seconds, rounds to 39600 and gives 11 0 0, not 10 59 60. With tenths set, the
// seconds member counts tenths and runs from 0 to 599.
tDMS SplitDMS(double degrees, bool tenths) {
  const long long per = tenths ? 10 : 1;
  const long long total = std::llround(std::fabs(degrees) * 3600.0 * double(per));
  tDMS a;
  a.degrees = int(total / (3600 * per));
  const long long rest = total % (3600 * per);
  a.minutes = int(rest / (60 * per));
  a.seconds = int(rest % (60 * per));
  // An angle that rounds to zero loses its sign, so a hair south of the equator is written as N
  // and not S.
  a.negative = degrees < 0 && total != 0;
  return a;
}

// For example, -75.5 with three degree digits and latitude false gives 0753000W.
std::string DTEDAngleField(double degrees, int degreeDigits, bool latitude) {
  const tDMS a = SplitDMS(degrees);
  return Zeros(a.degrees, degreeDigits) + Zeros(a.minutes, 2) + Zeros(a.seconds, 2) +
         Hemisphere(a, latitude);
}

std::string DTEDAngleFieldTenths(double degrees, int degreeDigits, bool latitude) {
  const tDMS a = SplitDMS(degrees, true);
  return Zeros(a.degrees, degreeDigits) + Zeros(a.minutes, 2) + Zeros(a.seconds / 10, 2) + "." +
         Zeros(a.seconds % 10, 1) + Hemisphere(a, latitude);
}

// DTED heights are sign and magnitude, not two's complement: -5 becomes 0x8005. The clamp stops at
// 32766 because -32767 would encode as 0xFFFF, the missing mark.
std::uint16_t EncodeDTEDElevation(double metres, bool missing) {
  if (missing || !std::isfinite(metres)) return 0xFFFF;
  const long long v = std::clamp<long long>(std::llround(metres), -32766, 32766);
  return v < 0 ? std::uint16_t(0x8000 | std::uint16_t(-v)) : std::uint16_t(v);
}

// Fits the lattice to the box around the grid's four corners. A bad interval returns before l is
// touched, but the size limits return after it is partly filled, so l is usable only with None.
tLatticeProblem PlanDTEDLattice(const tDEMDataSet& dem, int latIntervalTenths,
                                int lonIntervalTenths, tDTEDLattice& l) {
  if (latIntervalTenths <= 0 || lonIntervalTenths <= 0 || latIntervalTenths > kDTEDMaxFieldValue ||
      lonIntervalTenths > kDTEDMaxFieldValue)
    return tLatticeProblem::BadInterval;
  l = tDTEDLattice{};
  l.latIntervalTenths = latIntervalTenths;
  l.lonIntervalTenths = lonIntervalTenths;
  const tDatumBridge bridge(dem);
  const double c = dem.DEMHeader.ColCount - 1, r = dem.DEMHeader.RowCount - 1;
  const double xs[4] = {0, c, c, 0}, ys[4] = {0, 0, r, r};
  double lats[4], lons[4];
  for (int k = 0; k < 4; ++k) {
    const tLatLongDeg corner = dem.GridToLatLong({xs[k], ys[k]});
    lats[k] = corner.latDeg;
    lons[k] = corner.lonDeg;
    bridge.ToWGS84(lats[k], lons[k]);
  }
  std::sort(lats, lats + 4);
  std::sort(lons, lons + 4);
  l.south = lats[0];
  l.north = lats[3];
  l.west = lons[0];
  l.east = lons[3];
  // The 1 counts both ends: half a degree at 30 tenths is 1800 / 3 = 600 steps and 601 lines.
  const long long cols =
      std::llround((l.east - l.west) * 3600.0 / (lonIntervalTenths * 0.1)) + 1;
  const long long rows =
      std::llround((l.north - l.south) * 3600.0 / (latIntervalTenths * 0.1)) + 1;
  if (rows > kDTEDMaxRowsRequested || rows > kDTEDMaxFieldValue)
    return tLatticeProblem::TooManyRows;
  if (cols > kDTEDMaxFieldValue) return tLatticeProblem::TooManyColumns;
  l.lonLines = int(std::max<long long>(cols, 1));
  l.latPoints = int(std::max<long long>(rows, 1));
  // The UHL holds its origin in whole seconds, so the origin is rounded to what that field can say
  // and may lie up to half a second off the corner. south and west keep the unrounded values.
  l.originLat = std::round(l.south * 3600.0) / 3600.0;
  l.originLong = std::round(l.west * 3600.0) / 3600.0;
  return tLatticeProblem::None;
}

// The offsets follow from the field widths: the longitude at 4 takes 8 bytes, so the latitude
// starts at 12. Longitude comes before latitude here, in origin, interval and count alike.
std::array<std::uint8_t, 80> BuildDTEDUHL(const tDTEDLattice& l) {
  auto rec = Blanks<80>();
  Put(rec, 0, "UHL1");
  Put(rec, 4, DTEDAngleField(l.originLong, 3, false));
  Put(rec, 12, DTEDAngleField(l.originLat, 3, true));
  Put(rec, 20, Zeros(l.lonIntervalTenths, 4));
  Put(rec, 24, Zeros(l.latIntervalTenths, 4));
  Put(rec, 28, "0024");
  Put(rec, 32, "U");
  Put(rec, 47, Zeros(l.lonLines, 4));
  Put(rec, 51, Zeros(l.latPoints, 4));
  Put(rec, 55, "0");
  return rec;
}

// Latitude comes first here in origin, corners and intervals, the reverse of the UHL, but the line
// count still precedes the point count. The origin carries tenths of a second, which makes its
// fields 9 and 10 bytes wide.
std::array<std::uint8_t, 648> BuildDTEDDSI(const tDTEDLattice& l) {
  auto rec = Blanks<648>();
  Put(rec, 0, "DSIU");
  Put(rec, 59, "DTED1XXX XXX");
  Put(rec, 87, "01A010100000000ZORVAN");
  Put(rec, 126, "SPEXDLMS2008304MSLWGS84AS11      8701");
  Put(rec, 185, DTEDAngleFieldTenths(l.originLat, 2, true));
  Put(rec, 194, DTEDAngleFieldTenths(l.originLong, 3, false));
  const double cornerLat[4] = {l.south, l.north, l.north, l.south};  // SW, NW, NE, SE
  const double cornerLong[4] = {l.west, l.west, l.east, l.east};
  // Each corner takes 15 bytes, 7 for latitude and 8 for longitude, so the four fill 204 to 263,
  // right up to the next field.
  for (int k = 0; k < 4; ++k) {
    Put(rec, 204 + 15 * std::size_t(k), DTEDAngleField(cornerLat[k], 2, true));
    Put(rec, 211 + 15 * std::size_t(k), DTEDAngleField(cornerLong[k], 3, false));
  }
  Put(rec, 264, "0000000.0");
  Put(rec, 273, Zeros(l.latIntervalTenths, 4));
  Put(rec, 277, Zeros(l.lonIntervalTenths, 4));
  Put(rec, 281, Zeros(l.lonLines, 4));
  Put(rec, 285, Zeros(l.latPoints, 4));
  Put(rec, 289, "00");
  Put(rec, 291, " SOFTWARE INTERPLOATED BY KARTOVEX/PENDRAXIS II");
  return rec;
}

std::array<std::uint8_t, 2700> BuildDTEDACC() {
  auto rec = Blanks<2700>();
  Put(rec, 0, "ACC0027002400150015");
  Put(rec, 55, "00");
  return rec;
}

// A record is 8 bytes of prefix, two per height and 4 of checksum: 601 heights make 1214 bytes.
// The buffer is resized to fit, so a caller can reuse it.
void FillDTEDRecord(int index, const std::vector<std::uint16_t>& words,
                    std::vector<std::uint8_t>& record) {
  const std::size_t n = words.size();
  record.resize(2 * n + 12);
  std::uint8_t* p = record.data();
  p[0] = 0xAA;
  // The line index goes in twice, as three bytes and then as two, high byte first: 300 is 0, 1, 44
  // and again 1, 44.
  p[1] = std::uint8_t(index >> 16);
  p[2] = std::uint8_t(index >> 8);
  p[3] = std::uint8_t(index);
  bytes::PutU16BE(p + 4, std::uint16_t(index));
  bytes::PutU16BE(p + 6, 0);
  for (std::size_t i = 0; i < n; ++i) bytes::PutU16BE(p + 8 + 2 * i, words[i]);
  std::uint32_t sum = 0;
  // The sum covers the marker and prefix as well as the heights, so it has to be formed after they
  // are all set.
  for (std::size_t i = 0; i < 2 * n + 8; ++i) sum += p[i];
  p[2 * n + 8] = std::uint8_t(sum >> 24);
  p[2 * n + 9] = std::uint8_t(sum >> 16);
  p[2 * n + 10] = std::uint8_t(sum >> 8);
  p[2 * n + 11] = std::uint8_t(sum);
}

// Proposes the grid's own row spacing in tenths of a second, or 30 when the spacing is not
// angular. A spacing of 3 at 3600 units per degree gives 3 x 36000 / 3600 = 30; one below half a
// tenth would round to 0 and is raised to 1.
int ProposedDTEDInterval(const tDEMDataSet& dem) {
  const tDEMHeader& h = dem.DEMHeader;
  if (!h.IsLatLongBased() || !XYUnitIsAngular(h.XYUnits)) return 30;
  const double perDegree = XYUnitsPerDegree(h.XYUnits);
  const long long tenths = std::llround(h.SpacingY * 36000.0 / perDegree);
  return int(std::clamp<long long>(tenths, 1, kDTEDMaxFieldValue));
}

bool WriteDTEDFile(const tDEMDataSet& dem, const tDTEDLattice& l, const std::string& fileName) {
  AtomicFile out(fileName);
  if (!out.IsOpen()) {
    ShowInfo("Cannot create " + fileName);
    return false;
  }
  const auto uhl = BuildDTEDUHL(l);
  const auto dsi = BuildDTEDDSI(l);
  const auto acc = BuildDTEDACC();
  // The order is fixed: these take 80 + 648 + 2700 = 3428 bytes, and the line records follow.
  out.Write(uhl.data(), uhl.size());
  out.Write(dsi.data(), dsi.size());
  out.Write(acc.data(), acc.size());

  const tDatumBridge bridge(dem);
  const double lonStep = l.lonIntervalTenths * 0.1 / 3600.0;
  const double latStep = l.latIntervalTenths * 0.1 / 3600.0;
  const double lastCol = dem.DEMHeader.ColCount - 1, lastRow = dem.DEMHeader.RowCount - 1;
  // On a geographic grid without a datum shift a post's grid column comes
  // from its longitude alone and its row from its latitude alone: the rows
  // are found once for the whole lattice and the column once per line.
  const bool separable = !bridge.active && dem.DEMHeader.IsLatLongBased();
  std::vector<double> postRows;
  std::vector<char> rowInside;
  if (separable) {
    postRows.resize(std::size_t(l.latPoints));
    rowInside.resize(std::size_t(l.latPoints));
    for (int i = 0; i < l.latPoints; ++i) {
      const double y = dem.LatLongToGrid({l.originLat + i * latStep, l.originLong}).row;
      // Inside is judged before clamping; a clamped row would look inside, and posts beyond the
      // grid would repeat its edge.
      rowInside[std::size_t(i)] = dem.InsideGrid(0, y);
      postRows[std::size_t(i)] = std::clamp(Snap(y), 0.0, lastRow);
    }
  }
  // On a UTM grid without a datum shift the posts' latitudes are the same on
  // every line: the projection's latitude terms are found once for the
  // lattice and its longitude terms once per line.
  const tDEMHeader& h = dem.DEMHeader;
  const bool utmLattice = !bridge.active && !h.IsLatLongBased() && !dem.DEMProjection &&
                          h.DatumIndex != kDatumSphere && h.DatumIndex != kDatumRect;
  std::optional<tUTMLatticeForward> utm;
  std::vector<tUTMLatticeForward::tLatitudeTerms> latTerms;
  const double cornerEastingM = CornerEastingM(h), cornerNorthingM = CornerNorthingM(h);
  if (utmLattice) {
    utm.emplace(dem.DEMDatumRec);
    latTerms.resize(std::size_t(l.latPoints));
    for (int i = 0; i < l.latPoints; ++i) latTerms[std::size_t(i)] = utm->Latitude(l.originLat + i * latStep);
  }
  // Runs on several threads at once, so it writes only to the two buffers passed in. The row and
  // latitude tables are shared and must be complete before the first call.
  auto fillLine = [&](int k, std::vector<std::uint16_t>& words, std::vector<std::uint8_t>& record) {
    words.resize(std::size_t(l.latPoints));
    // The posts are where the headers say they are: on whole steps from
    // the origin, which is the extent's corner rounded to whole seconds.
    const double lon = l.originLong + k * lonStep;
    if (separable) {
      double x = dem.LatLongToGrid({l.originLat, lon}).column;
      const bool colInside = dem.InsideGrid(x, 0);
      x = std::clamp(Snap(x), 0.0, lastCol);
      for (int i = 0; i < l.latPoints; ++i) {
        double z = kMissingElev;
        const bool have = colInside && rowInside[std::size_t(i)] &&
                          dem.ElevAtPosition(x, postRows[std::size_t(i)], z) && z < kMissingThreshold;
        words[std::size_t(i)] = EncodeDTEDElevation(z, !have);
      }
    } else if (utmLattice) {
      const tUTMLatticeForward::tLongitudeTerms lonTerms = utm->Longitude(lon);
      for (int i = 0; i < l.latPoints; ++i) {
        const tEastNorthM plane = utm->Forward(latTerms[std::size_t(i)], lonTerms);
        double x = (plane.eastingM - cornerEastingM) / dem.GridStepX;
        double y = (plane.northingM - cornerNorthingM) / dem.GridStepY, z = kMissingElev;
        bool have = false;
        if (dem.InsideGrid(x, y)) {
          x = std::clamp(Snap(x), 0.0, lastCol);
          y = std::clamp(Snap(y), 0.0, lastRow);
          have = dem.ElevAtPosition(x, y, z) && z < kMissingThreshold;
        }
        words[std::size_t(i)] = EncodeDTEDElevation(z, !have);
      }
    } else {
      for (int i = 0; i < l.latPoints; ++i) {
        // Both are fresh copies for each post because FromWGS84 changes its arguments.
        double lat = l.originLat + i * latStep, lo = lon;
        bridge.FromWGS84(lat, lo);
        const tGridPoint post = dem.LatLongToGrid({lat, lo});
        double x = post.column, y = post.row, z = kMissingElev;
        bool have = false;
        if (dem.InsideGrid(x, y)) {
          x = std::clamp(Snap(x), 0.0, lastCol);
          y = std::clamp(Snap(y), 0.0, lastRow);
          have = dem.ElevAtPosition(x, y, z) && z < kMissingThreshold;
        }
        words[std::size_t(i)] = EncodeDTEDElevation(z, !have);
      }
    }
    FillDTEDRecord(k, words, record);
  };
  // Lines are filled side by side on the worker pool and written in order.
  const int perRound = 4 * PoolThreads();
  // The buffers are kept from round to round, so memory grows with the pool and not with the
  // number of lines. With 8 threads a round is 32 lines: 601 lines take 19 rounds, the last of 25.
  std::vector<std::vector<std::uint16_t>> words(static_cast<std::size_t>(perRound));
  std::vector<std::vector<std::uint8_t>> records(static_cast<std::size_t>(perRound));
  tProgressScope progress("Creating DTED");
  for (int first = 0; first < l.lonLines; first += perRound) {
    SetProgress(double(first) / l.lonLines);
    const int count = std::min(perRound, l.lonLines - first);
    // first + t is the line and t its buffer, so no two tasks share one. The writes below depend
    // on the tasks having ended when RunTasks returns.
    RunTasks(count, [&](int t) { fillLine(first + t, words[std::size_t(t)], records[std::size_t(t)]); });
    for (int t = 0; t < count; ++t) out.Write(records[std::size_t(t)].data(), records[std::size_t(t)].size());
  }
  progress.End();
  if (!out.Commit()) {
    ShowInfo("Cannot write " + fileName + "\r" + out.Error());
    return false;
  }
  return true;
}

bool ValidDTEDInterval(int tenths) { return tenths >= 1 && tenths <= kDTEDMaxFieldValue; }

bool PlanDTEDLatticeOrSay(const tDEMDataSet& dem, int latIntervalTenths, int lonIntervalTenths,
                          tDTEDLattice& lattice) {
  switch (PlanDTEDLattice(dem, latIntervalTenths, lonIntervalTenths, lattice)) {
    case tLatticeProblem::None:
      // A grid whose corners have no latitude and longitude (a projection
      // with no inverse there) gives a lattice with no place.
      if (std::isfinite(lattice.originLat) && std::isfinite(lattice.originLong)) return true;
      ShowInfo("The DEM's corners have no latitude and longitude for a DTED cell");
      return false;
    case tLatticeProblem::TooManyColumns: ShowInfo("Too many columns requested"); return false;
    case tLatticeProblem::TooManyRows:
    case tLatticeProblem::BadInterval: ShowInfo("Too many rows requested"); return false;
  }
  return false;
}

tWriteOutcome WriteDTEDExport(const tDEMDataSet& dem, const std::string& fileName, const tWriteOptions& options) {
  if (!dem.HasGrid()) return tWriteOutcome::Failed;
  const int proposed = ProposedDTEDInterval(dem);
  // An interval left at 0 falls back to the proposal for latitude, and to the latitude interval
  // for longitude: 10 and 0 give 10 by 10.
  const int latInterval = options.dtedLatIntervalTenths > 0 ? options.dtedLatIntervalTenths : proposed;
  const int lonInterval = options.dtedLongIntervalTenths > 0 ? options.dtedLongIntervalTenths : latInterval;
  for (const int interval : {latInterval, lonInterval})
    if (!ValidDTEDInterval(interval)) {
      ShowInfo("Interval must be 1 to " + IntToText(kDTEDMaxFieldValue) + " tenths of a second");
      return tWriteOutcome::Failed;
    }
  tDTEDLattice lattice;
  if (!PlanDTEDLatticeOrSay(dem, latInterval, lonInterval, lattice)) return tWriteOutcome::Failed;
  // The log gives the rounded origin that the headers carry, not the raw corner.
  LogLine("Saving DTED format (" + fileName + "), SW corner (WGS84): " +
          LatLongText(1, lattice.originLat, lattice.originLong));
  return WriteDTEDFile(dem, lattice, fileName) ? tWriteOutcome::Written : tWriteOutcome::Failed;
}

void RegisterDTEDWriter() {
  tDEMWriterInfo info;
  info.item = -1;
  info.caption = "DEM in DTED format";
  info.memoText = " exported in DTED format";
  info.cliName = "dted";
  info.extensions = {".DT0", ".DT1", ".DT2"};
  info.write = WriteDTEDExport;
  RegisterDEMWriter(std::move(info));
}

}  // namespace tv
