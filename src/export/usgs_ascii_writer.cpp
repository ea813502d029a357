#include "export/usgs_ascii_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "export/usgs_placement.h"
#include "export/usgs_text_fields.h"
#include "shell/atomic_file.h"
#include "shell/log.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"
#include "shell/worker_pool.h"

namespace tv {

namespace {

constexpr std::size_t kRecordSize = 1024;
// Missing cells as the USGS standard and other readers know them; the reader
// here takes it as missing too.
constexpr int kUSGSVoid = -32767;

class tRecord {
public:
  tRecord() { Clear(); }
  void Clear() { bytes_.fill(' '); }
  // `text` at 1-based byte `position`, cut at the record's end.
  void Put(int position, const std::string& text) {
    std::size_t at = std::size_t(position - 1);
    if (at >= kRecordSize) return;
    std::memcpy(bytes_.data() + at, text.data(), std::min(text.size(), kRecordSize - at));
  }
  // An I6 field written in place: the profile loop runs once per cell.
  void PutI6(int position, int value) {
    char* out = bytes_.data() + (position - 1);
    unsigned magnitude = unsigned(value < 0 ? -value : value);
    int i = 5;
    do {
      out[i--] = char('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0 && i >= 0);
    if (value < 0 && i >= 0) out[i--] = '-';
    while (i >= 0) out[i--] = ' ';
  }
  const char* Data() const { return bytes_.data(); }

private:
  std::array<char, kRecordSize> bytes_;
};

// Unit codes of record A; 0 leaves a field blank.
enum tUSGSUnitCode : int { kUSGSUnitBlank = 0, kUSGSFeet = 1, kUSGSMetres = 2, kUSGSArcSeconds = 3 };

// How the DEM's units go into the file: ground unit code and the factor that
// turns a spacing in XYUnits into that unit; elevation unit code and the z
// resolution that turns stored values into it.
struct tUnits {
  int groundCode = kUSGSUnitBlank;
  double spacingFactor = 1;
  double groundMetres = 1;  // metres per ground unit of a projected grid
  int elevCode = kUSGSUnitBlank;
  double zResolution = 1;
};

tUnits UnitsOf(const tDEMDataSet& dem) {
  const tDEMHeader& h = dem.DEMHeader;
  tUnits u;
  if (h.IsLatLongBased() && XYUnitIsAngular(h.XYUnits)) {
    // Every angular unit is written in arc-seconds, the unit of the format:
    // five tenths become 0.5, two minutes 120.
    u.groundCode = kUSGSArcSeconds;
    u.spacingFactor = 3600.0 / XYUnitsPerDegree(h.XYUnits);
  } else if (h.XYUnits == kXYFeet) {
    u.groundCode = kUSGSFeet;
    u.groundMetres = XYUnitMetreFactor(kXYFeet);
  } else {
    // Every other projected unit (10 m, 100 m, km, dm, ...) in metres.
    u.groundCode = kUSGSMetres;
    u.spacingFactor = XYUnitMetreFactor(h.XYUnits);
  }
  switch (h.ZUnits) {
    case kZMetres: u.elevCode = kUSGSMetres; break;
    case kZFeet: u.elevCode = kUSGSFeet; break;
    // Decimetres and centimetres are metres at a finer z resolution: other
    // readers then get metres, and the reader here restores the stored unit.
    case kZDecimetres: u.elevCode = kUSGSMetres; u.zResolution = 0.1; break;
    case kZCentimetres: u.elevCode = kUSGSMetres; u.zResolution = 0.01; break;
    case kZTenthFeet: u.elevCode = kUSGSFeet; u.zResolution = 0.1; break;
    default: break;
  }
  return u;
}

// The datum field, I2: the code of the datum the positions are in.
std::string DatumField(const tUSGSPlacement& place) {
  if (place.datum == tUSGSDatum::Unnamed) return "";
  return IField(static_cast<int>(place.datum), 2);
}

// Position of grid point (col, row) in the file's ground units.
void PointPosition(const tDEMDataSet& dem, const tUnits& u, const tUSGSPlacement& place, int col, int row,
                   double& x, double& y) {
  const tDEMHeader& h = dem.DEMHeader;
  if (h.IsLatLongBased()) {
    const double sx = h.SpacingX * 3600.0 / dem.UnitsPerDegree;
    const double sy = h.SpacingY * 3600.0 / dem.UnitsPerDegree;
    x = place.swX + col * sx;
    y = place.swY + row * sy;
  } else {
    x = place.swX / u.groundMetres + double(col) * h.SpacingX * u.spacingFactor;
    y = place.swY / u.groundMetres + double(row) * h.SpacingY * u.spacingFactor;
  }
}

void WriteRecordA(const tDEMDataSet& dem, const tUnits& u, const tUSGSPlacement& place, tRecord& r) {
  const tDEMHeader& h = dem.DEMHeader;
  r.Clear();
  r.Put(1, (dem.DEMName + " converted with ZORVAN Quillets Tolvane").substr(0, 144));
  const int level = dem.USGSLevel == 2 || dem.USGSLevel == 3 ? dem.USGSLevel : 1;
  r.Put(145, IField(level, 6));
  r.Put(151, IField(1, 6));
  r.Put(157, IField(h.IsLatLongBased() ? 0 : 1, 6));
  r.Put(163, IField(h.UTMZone, 6));
  for (int i = 0; i < 15; ++i) r.Put(169 + 24 * i, DField(0));
  if (u.groundCode != kUSGSUnitBlank) r.Put(529, IField(u.groundCode, 6));
  if (u.elevCode != kUSGSUnitBlank) r.Put(535, IField(u.elevCode, 6));
  r.Put(541, IField(4, 6));

  const int lastCol = std::max(h.ColCount - 1, 0), lastRow = std::max(h.RowCount - 1, 0);
  const int corners[4][2] = {{0, 0}, {0, lastRow}, {lastCol, lastRow}, {lastCol, 0}};
  std::string cornerLog;
  for (int i = 0; i < 4; ++i) {
    double x = 0, y = 0;
    PointPosition(dem, u, place, corners[i][0], corners[i][1], x, y);
    r.Put(547 + 48 * i, DField(x));
    r.Put(571 + 48 * i, DField(y));
    cornerLog += RealToText(x, 14, 2) + RealToText(y, 14, 2);
  }
  if (h.IsLatLongBased()) {
    LogLine("SW corner: " + RealToText(dem.SWLat, -12, 6) + " " + RealToText(dem.SWLong, -12, 6));
    LogLine("Corners (sec):" + cornerLog);
  }
  r.Put(739, DField(h.ElevMin * u.zResolution));
  r.Put(763, DField(h.ElevMax * u.zResolution));
  r.Put(787, DField(0));
  r.Put(811, IField(0, 6));
  r.Put(817, EField(h.SpacingX * u.spacingFactor));
  r.Put(829, EField(h.SpacingY * u.spacingFactor));
  r.Put(841, EField(u.zResolution));
  r.Put(853, IField(1, 6));
  r.Put(859, IField(h.ColCount, 6));
  r.Put(891, DatumField(place));
}

// Streams the file record by record into `sink`; false when the sink fails
// or an abort was requested.
bool WriteRecords(const tDEMDataSet& dem, const std::function<bool(const char*)>& sink) {
  const tDEMHeader& h = dem.DEMHeader;
  const tUnits u = UnitsOf(dem);
  const tUSGSPlacement place = USGSPlacementOf(dem);
  if (place.fromHeaderAsRead)
    LogLine("Corner written as the file had it, in " + DatumName(dem.HeaderAsRead.DatumIndex));
  tRecord r;
  WriteRecordA(dem, u, place, r);
  if (!sink(r.Data())) return false;

  tProgressScope progress("Exporting");
  const int cols = h.ColCount, rows = h.RowCount;
  // Profile j (1-based) as whole records appended to `records`, and the
  // log line that names its first and last values.
  auto formatProfile = [&](int j, tRecord& r, std::string& records, std::string& logText) {
    const auto column = dem.Columns[std::size_t(j - 1)];
    int first = -1, last = -1;
    for (int i = 0; i < rows; ++i)
      if (column[std::size_t(i)] != kMissingElev) {
        if (first < 0) first = i;
        last = i;
      }
    logText = IntToText(j, 5) + IntToText(first, 8) + IntToText(last, 8);
    // Geographic profiles always start at the southern row, where readers
    // put them; a column without values is still written, all void, so that
    // every reader sees ColCount profiles.
    if (h.IsLatLongBased() || first < 0) {
      first = 0;
      last = rows - 1;
    }
    int lo = 32767, hi = -32768;
    for (int i = first; i <= last; ++i) {
      const std::int16_t v = column[std::size_t(i)];
      if (v == kMissingElev) continue;
      lo = std::min<int>(lo, v);
      hi = std::max<int>(hi, v);
    }
    if (lo > hi) lo = hi = 0;
    double x = 0, y = 0;
    PointPosition(dem, u, place, j - 1, first, x, y);
    r.Clear();
    r.Put(1, IField(1, 6) + IField(j, 6));
    r.Put(13, IField(last - first + 1, 6) + IField(1, 6));
    r.Put(25, DField(x));
    r.Put(49, DField(y));
    r.Put(73, DField(0));
    r.Put(97, DField(lo * u.zResolution));
    r.Put(121, DField(hi * u.zResolution));
    int position = 145;
    bool pending = false;
    for (int i = first; i <= last; ++i) {
      const std::int16_t v = column[std::size_t(i)];
      r.PutI6(position, v == kMissingElev ? kUSGSVoid : int(v));
      pending = true;
      if (position >= 1015) {
        records.append(r.Data(), kRecordSize);
        r.Clear();
        position = 1;
        pending = false;
      } else {
        position += 6;
      }
    }
    if (pending) records.append(r.Data(), kRecordSize);
  };
  // Profiles are formatted side by side on the worker pool, a few columns
  // per task, and handed to the sink (and the log) in column order.
  const int perTask = std::max(1, (1 << 16) / std::max(1, rows));
  const int tasksPerRound = 2 * PoolThreads();
  struct tBlock {
    tRecord record;
    std::string records;
    std::vector<std::string> logLines;
  };
  std::vector<tBlock> blocks(static_cast<std::size_t>(tasksPerRound));
  for (int a = 1; a <= cols; a += perTask * tasksPerRound) {
    SetProgress(double(a) / cols);
    const int tasks = std::min(tasksPerRound, (cols - a + perTask) / perTask);
    RunTasks(tasks, [&](int t) {
      tBlock& b = blocks[std::size_t(t)];
      b.records.clear();
      b.logLines.clear();
      const int first = a + t * perTask, last = std::min(cols, first + perTask - 1);
      for (int j = first; j <= last; ++j) formatProfile(j, b.record, b.records, b.logLines.emplace_back());
    });
    for (int t = 0; t < tasks; ++t) {
      const tBlock& b = blocks[std::size_t(t)];
      for (const std::string& line : b.logLines) LogLine(line);
      for (std::size_t at = 0; at < b.records.size(); at += kRecordSize)
        if (!sink(b.records.data() + at)) return false;
    }
  }
  SetProgress(1);

  r.Clear();
  for (int i = 0; i < 10; ++i) r.Put(1 + 6 * i, IField(0, 6));
  return sink(r.Data());
}

}  // namespace

std::string USGSASCIIBytes(const tDEMDataSet& dem) {
  std::string out;
  WriteRecords(dem, [&](const char* rec) {
    out.append(rec, kRecordSize);
    return true;
  });
  return out;
}

tWriteOutcome WriteUSGSASCII(const tDEMDataSet& dem, const std::string& fileName, const tWriteOptions& /*options*/) {
  if (!dem.HasGrid()) {
    ShowInfo("No DEM to export");
    return tWriteOutcome::Failed;
  }
  AddMessage("   in file " + fileName);
  AtomicFile file(fileName);
  if (!file.IsOpen()) {
    ShowInfo("Cannot create " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  const bool ok = WriteRecords(dem, [&](const char* rec) { return file.Write(rec, kRecordSize); });
  if (!ok || !file.Commit()) {
    ShowInfo("Could not write " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  LogLine("Ending USGS ASCII save", true);
  return tWriteOutcome::Written;
}

void RegisterUSGSAsciiWriter() {
  tDEMWriterInfo w;
  w.item = 1;
  w.caption = "USGS ASCII format";
  w.memoText = " saved in USGS ASCII  format.";
  w.cliName = "usgs";
  w.write = WriteUSGSASCII;
  RegisterDEMWriter(std::move(w));
}

}  // namespace tv
