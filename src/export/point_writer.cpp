#include "export/point_writer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/dem_dataset.h"
#include "export/grid_utm.h"
#include "export/spherical_utm_frame.h"
#include "export/text_output.h"
#include "geodesy/grid_reference.h"
#include "shell/atomic_file.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "shell/worker_pool.h"

namespace tv {

namespace {

// MGRS belongs here because its reference is worked out from an easting and northing.
bool UsesUTM(tPointKind kind) {
  return kind == tPointKind::UTM || kind == tPointKind::MGRS || kind == tPointKind::Generate;
}

// The elevation text of one cell.
void AppendZ(tTextOutput& out, std::int16_t stored, double factor, int zFormat, tFieldJoin join) {
  // With factor 0.1 a stored 1234 gives 1234 for format 0, 123 for 1, 123.40 for 2 and 1234 for 3.
  // Format 0 leaves the factor out and writes the number as stored. The cases must match the order
  // of ZFormatCaptions.
  switch (zFormat) {
    case 1: out.Fixed(stored * factor, 7, 0, join); break;
    case 2: out.Fixed(stored * factor, 10, 2, join); break;
    case 3: out.Fixed(stored * factor * 10, 8, 0, join); break;
    default: out.Integer(stored, 7, join); break;
  }
}

}  // namespace

const std::vector<std::string>& ZFormatCaptions() {
  static const std::vector<std::string> captions = {"default", "Meters (integer)", "Meters (float)",
                                                    "Decimeters (integer)"};
  return captions;
}

bool ParseZFormat(const std::string& text, int& choice) {
  // Trimming and upper case make the match ignore outer blanks and letter case. `choice` is left
  // as it was whenever the result is false.
  const std::string t = UpperCase(Trim(text));
  std::int32_t n = -1;
  if (TextToInt32(t, n)) {
    // A number outside 0 to 3 is refused here and is not tried as a name.
    if (n < 0 || n > 3) return false;
    choice = int(n);
    return true;
  }
  // The position in this list is the choice itself, so it must stay in step with ZFormatCaptions.
  static const char* const shortNames[] = {"DEFAULT", "METERS", "METERS-FLOAT", "DECIMETERS"};
  for (int i = 0; i < 4; ++i)
    if (t == shortNames[i] || t == UpperCase(ZFormatCaptions()[std::size_t(i)])) {
      choice = i;
      return true;
    }
  // The dialog's first caption ends in the DEM's own unit, so only its beginning is compared.
  if (t.rfind("INTEGER DEFAULT", 0) == 0) {
    choice = 0;
    return true;
  }
  return false;
}

namespace {

// Decimals of a projected position: tenths of a metre, or hundredths for a
// grid whose points lie on centimetres (lidar spacings, corners off the
// decimetre), so that no point is written off its place.
int PositionDecimals(const tDEMHeader& h) {
  if (h.IsLatLongBased()) return 1;
  return h.XYUnits == kXYCentimetres || h.XYUnits == kXYFeet || h.CornerUnits == kCornerCentimetres ? 2 : 1;
}

}  // namespace

namespace {

// What every line of one point file shares.
struct tPointLineContext {
  const tDEMDataSet& dem;
  const tPointExportOptions& options;
  const tGridUTM& toUTM;
  char hemisphere;
  const tDatumRecord& mgrsDatum;
  bool utm;
  int decimals;
};

// The lines of columns [first, last), in column order.
void FormatColumns(const tPointLineContext& k, int first, int last, tTextOutput& out) {
  const tDEMDataSet& dem = k.dem;
  const int rows = dem.DEMHeader.RowCount;
  const double factor = dem.ElevFactor;
  const int zFormat = k.options.zFormat;
  const int decimals = k.decimals;
  for (int c = first; c < last; ++c) {
    const auto column = dem.Columns[std::size_t(c)];
    for (int r = 0; r < rows; ++r) {
      const std::int16_t z = column[std::size_t(r)];
      if (z == kMissingElev) continue;
      double a = 0, b = 0;  // easting, northing or lat, long
      if (k.utm) {
        const tEastNorthM plane = k.toUTM.At(c, r);
        a = plane.eastingM;
        b = plane.northingM;
      } else {
        const tLatLongDeg position = dem.GridToLatLong({double(c), double(r)});
        a = position.latDeg;
        b = position.lonDeg;
      }
      switch (k.options.kind) {
        case tPointKind::UTM:
          out.Fixed(a, 8, decimals);
          out.Fixed(b, 10, decimals, tFieldJoin::Separated);
          AppendZ(out, z, factor, zFormat, tFieldJoin::Separated);
          break;
        case tPointKind::LatLong:
          out.Fixed(a, 11, 6);
          out.Fixed(b, 12, 6, tFieldJoin::Separated);
          AppendZ(out, z, factor, zFormat, tFieldJoin::Separated);
          break;
        case tPointKind::LongLat:
          out.Fixed(b, 10, 6);
          out.Fixed(a, 12, 6, tFieldJoin::Separated);
          AppendZ(out, z, factor, zFormat, tFieldJoin::Separated);
          break;
        case tPointKind::MGRS:
          out.Append(UTMToMGRS(k.hemisphere, 10, k.mgrsDatum, {a, b}));
          AppendZ(out, z, factor, zFormat, tFieldJoin::Separated);
          break;
        case tPointKind::Generate:
          out.Append("1,", 2);
          out.Fixed(a, 8, decimals);
          out.Append(',');
          out.Fixed(b, 9, decimals);
          out.Append(',');
          AppendZ(out, z, factor, zFormat, tFieldJoin::Flush);
          break;
      }
      out.EndLine();
    }
  }
}

// Cells formatted by one task: a few hundred kilobytes of text, so that a
// round of tasks keeps every thread busy without holding much of the file.
constexpr long kCellsPerTask = 1 << 16;
// Columns between two looks at the progress and a cancel.
constexpr int kColumnsPerCheck = 100;

}  // namespace

bool WritePointLines(const tDEMDataSet& dem, const tPointExportOptions& options, tTextOutput& out,
                     bool withProgress) {
  const tDEMHeader& h = dem.DEMHeader;
  const int cols = h.ColCount, rows = h.RowCount;
  const tGridUTM toUTM(dem, options.useUTMFrame ? &options.utmFrame : nullptr);
  const tPointLineContext context{dem,
                                  options,
                                  toUTM,
                                  options.useUTMFrame ? options.frameHemisphere : h.Hemisphere,
                                  options.useUTMFrame ? options.utmFrame : dem.DEMDatumRec,
                                  UsesUTM(options.kind),
                                  PositionDecimals(h)};
  const int threads = PoolThreads();
  if (threads <= 1) {
    for (int c = 0; c < cols; ++c) {
      if (withProgress && c % kColumnsPerCheck == 0) {
        SetProgress(double(c) / cols);
        if (AbortRequested()) return false;
      }
      FormatColumns(context, c, c + 1, out);
      if (out.Failed()) return false;
    }
  } else {
    // Blocks of columns are formatted side by side into their own buffers
    // and written in column order, so the file is the serial one.
    // A block is at most kColumnsPerCheck columns, so that the progress
    // and a cancel are seen as often as column by column.
    const int perTask = int(std::clamp(kCellsPerTask / std::max(1, rows), 1L, long(kColumnsPerCheck)));
    const int tasksPerRound = 2 * threads;
    std::vector<std::unique_ptr<tTextOutput>> blocks(static_cast<std::size_t>(tasksPerRound));
    for (auto& b : blocks) b = std::make_unique<tTextOutput>(nullptr);
    int checked = -1;  // the last hundred of columns whose progress was shown
    for (int a = 0; a < cols; a += perTask * tasksPerRound) {
      const int tasks = std::min(tasksPerRound, (cols - a + perTask - 1) / perTask);
      RunTasks(tasks, [&](int t) {
        const int first = a + t * perTask;
        tTextOutput& block = *blocks[std::size_t(t)];
        FormatColumns(context, first, std::min(cols, first + perTask), block);
        block.Flush();
      });
      for (int t = 0; t < tasks; ++t) {
        const int first = a + t * perTask, hundred = (first + perTask - 1) / kColumnsPerCheck;
        if (withProgress && hundred != checked) {
          checked = hundred;
          SetProgress(double(first) / cols);
          if (AbortRequested()) return false;
        }
        const std::string text = blocks[std::size_t(t)]->TakeText();
        out.Append(text);
      }
      if (out.Failed()) return false;
    }
  }
  if (options.kind == tPointKind::Generate) {
    out.Append("END", 3);
    out.EndLine();
  }
  return !out.Failed();
}

bool PointKindUsesUTM(tPointKind kind) { return UsesUTM(kind); }

tWriteOutcome WritePointFile(tPointKind kind, const tDEMDataSet& dem, const std::string& fileName,
                             const tWriteOptions& writeOptions) {
  if (!dem.HasGrid()) {
    ShowInfo("No DEM to export");
    return tWriteOutcome::Failed;
  }
  tPointExportOptions options;
  options.kind = kind;
  if (dem.ElevIsLength) options.zFormat = writeOptions.pointZFormat;
  LogLine("ASCII DEM extract to " + fileName, true);
  if (UsesUTM(kind) && NeedsUTMFrame(dem)) {
    const tUTMFrame frame = writeOptions.utmFrame ? *writeOptions.utmFrame : DefaultUTMFrame(dem);
    options.useUTMFrame = true;
    options.utmFrame = frame.datum;
    options.frameHemisphere = frame.hemisphere;
  }

  AtomicFile file(fileName);
  if (!file.IsOpen()) {
    ShowInfo("Cannot create " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  // A point file is made again in seconds; waiting for the disk on every
  // export would cost more than it saves.
  file.SetSync(false);
  tProgressScope progress("Writing ASCII file", tProgressKind::WithAbort);
  tTextOutput out(&file);
  const bool written = WritePointLines(dem, options, out, true) && out.Flush();
  progress.End();
  if (!written && AbortRequested()) return tWriteOutcome::Cancelled;  // the file goes with `file`
  if (!written || !file.Commit()) {
    ShowInfo("Could not write " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  AddMessage("ASCII extraction complete to " + fileName);
  AddMessage("          with datum " + DatumNameOf(Settings().PrimaryDatumCode));
  return tWriteOutcome::Written;
}

std::span<const tWriterRow<tPointKind>> PointWriterRows() {
  static const tWriterRow<tPointKind> rows[] = {
      {tPointKind::UTM, 2, "ASCII XYZ format, UTM", " saved in ASCII UTM format.", "xyz-utm"},
      {tPointKind::LatLong, 3, "ASCII XYZ format, Lat/Long", " saved in ASCII Lat/Long format.", "xyz-latlong"},
      {tPointKind::LongLat, 4, "ASCII XYZ format, Long/Lat", " saved in ASCII Long/lat format.", "xyz-longlat"},
      {tPointKind::MGRS, 5, "ASCII MGRS", " saved in ASCII MGRS format.", "mgrs"},
      {tPointKind::Generate, 6, "ASCII ARC/Info Generate", " saved in ASCII Generate format.", "generate"},
  };
  return rows;
}

void RegisterPointWriters() { RegisterWriterRows(PointWriterRows(), WritePointFile); }

}  // namespace tv
