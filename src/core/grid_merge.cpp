// Merge: several DEMs on one grid joined into one. A header pass decides
// which files fit and how large the result is; a value pass then copies the
// cells, later files winning where both have data.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/height_scale.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "shell/worker_pool.h"

namespace tv {

namespace {

// MergeDEMs resets this at its start, CopyInput adds to it for each input, and the total stays
// readable through LastMergeOverflowCount until the next merge.
int gOverflowCount = 0;

// The grid the merge builds, in the first input's corner units.
struct tMergeGrid {
  // Starts as a copy of the first input's header; CollectHeaders then moves the corner and
  // enlarges the counts as further files are accepted.
  tDEMHeader header;
  double stepX = 1, stepY = 1;  // the first input's grid steps
  std::uint8_t zone = 0;
  std::string datumCode;
  // Positions of the outermost grid points, both ends included, which is why a count is the
  // difference divided by the step, plus 1.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool cornerShifted = false;  // the corner in the header is in the working datum
};

constexpr const char* kIndent = "   ";

// The wide parameter lets callers do their arithmetic without 16-bit overflow before the limits
// apply: 40000 becomes 32767.
std::int16_t Clamp16(long long v) {
  return std::int16_t(std::clamp<long long>(v, -32768, 32767));
}

void NoteUnits(const tDEMDataSet& dem, tMergeUnits& units) {
  switch (dem.DEMHeader.ZUnits) {
    case kZMetres: units.metres = true; break;
    case kZFeet: case kZTenthFeet: units.feet = true; break;  // tenth feet are feet too
    case kZDecimetres: units.decimetres = true; break;
    case kZCentimetres: units.centimetres = true; break;
    default: break;
  }
  const tDEMHeader& h = dem.DEMHeader;
  if (h.ElevMax == kNoElevMax && h.ElevMin == kNoElevMin) return;  // holds no value
  // Extremes a reader did not know (header-only reads) give no safe bound.
  const bool unknown = h.ElevMax >= kMissingThreshold || h.ElevMin >= kMissingThreshold ||
                       h.ElevMax <= -32767 || h.ElevMin <= -32767 || h.ElevMax < h.ElevMin;
  const double largest = unknown ? std::numeric_limits<double>::infinity()
                                 : std::max(std::fabs(h.ElevMax * dem.ElevFactor),
                                            std::fabs(h.ElevMin * dem.ElevFactor));
  units.largestAbsM = std::max(units.largestAbsM, largest);
}

// Why an input cannot join the merge; empty when it can.
std::string Misfit(const tDEMDataSet& dem, const tMergeGrid& grid) {
  const tDEMHeader& h = dem.DEMHeader;
  // The zone counts only for projected grids; lat/long inputs from different zones can be joined.
  if (h.DatumCode() != grid.datumCode ||
      (grid.header.GridKind == kUTMBasedGrid && h.UTMZone != grid.zone))
    return "Incorrect digitizing datum; not included in merge";
  // Columns may be wider than the first input's by a whole factor, which CopyInput fills in: 6
  // over 3 gives 2 and passes, 4 over 3 gives 1.33 and is refused. A finer input gives a ratio
  // below 1 and is refused too, so the finest column spacing has to come first. Row steps must be
  // equal.
  const double ratio = dem.GridStepX / grid.stepX;
  if (h.GridKind != grid.header.GridKind || h.XYUnits != grid.header.XYUnits ||
      dem.GridStepY != grid.stepY || !(ratio >= 1) || std::fabs(ratio - std::round(ratio)) > 1e-6)
    return "Different grid spacing or units; not included in merge";
  return "";
}

// The corner in the units the grid steps in: header units for a geographic
// grid, metres for a projected one.
double CornerX(const tDEMHeader& h) { return h.IsLatLongBased() ? h.SWCornerX : CornerEastingM(h); }
double CornerY(const tDEMHeader& h) { return h.IsLatLongBased() ? h.SWCornerY : CornerNorthingM(h); }

void SetCorner(tDEMHeader& h, double x, double y) {
  if (!h.IsLatLongBased()) {
    SetProjectedCornerM(h, x, y);
    return;
  }
  h.SWCornerX = std::int32_t(std::lround(x));
  h.SWCornerY = std::int32_t(std::lround(y));
}

void Extent(const tDEMDataSet& dem, double& x0, double& y0, double& x1, double& y1) {
  const tDEMHeader& h = dem.DEMHeader;
  x0 = CornerX(h);
  y0 = CornerY(h);
  // A step held as a float is off in its last bits: the far edge is taken
  // to the corner unit's precision.
  const double unit = h.IsLatLongBased() ? 1 : CornerMetresPerUnit(h);
  x1 = x0 + std::round((h.ColCount - 1) * double(dem.GridStepX) / unit) * unit;
  y1 = y0 + std::round((h.RowCount - 1) * double(dem.GridStepY) / unit) * unit;
}

// The header pass. Returns the accepted files.
std::vector<std::string> CollectHeaders(const std::vector<std::string>& files, tMergeGrid& grid,
                                        tMergeUnits& units, std::uint8_t& firstZUnits,
                                        tMergeReport& report) {
  std::vector<std::string> accepted;
  FlagGuard headersOnly(Flags().readGrid, false);
  bool first = true;
  for (std::size_t k = 0;; ++k) {
    std::string name;
    if (!files.empty()) {
      if (k >= files.size()) break;
      name = files[k];
    }
    int slot = 0;
    std::string fileName = name;
    if (!LoadDEM(slot, "merging", fileName)) {
      if (files.empty()) break;  // the user cancelled
      AddMessage(name + "\r" + kIndent + "Not readable; not included in merge");
      report.dropped.push_back({name, "Not readable; not included in merge"});
      continue;
    }
    tDEMDataSet& dem = *OpenDEMs(slot);
    const tDEMHeader& h = dem.DEMHeader;
    AddMessage(fileName + IntToText(h.UTMZone, 3) + "  " + LoaderState().digitizationReport);
    double x0, y0, x1, y1;
    Extent(dem, x0, y0, x1, y1);
    if (first) {
      first = false;
      NoteUnits(dem, units);
      firstZUnits = h.ZUnits;
      grid.header = h;
      grid.stepX = dem.GridStepX;
      grid.stepY = dem.GridStepY;
      grid.zone = h.UTMZone;
      grid.datumCode = h.DatumCode();
      grid.minX = x0, grid.minY = y0, grid.maxX = x1, grid.maxY = y1;
      grid.cornerShifted = !dem.ShiftPending && h.GridKind == kUTMBasedGrid;
      accepted.push_back(fileName);
      CloseDEM(slot);
      continue;
    }
    std::string why = Misfit(dem, grid);
    const double minX = std::min(grid.minX, x0), minY = std::min(grid.minY, y0);
    const double maxX = std::max(grid.maxX, x1), maxY = std::max(grid.maxY, y1);
    const double cols = std::round((maxX - minX) / grid.stepX) + 1;
    const double rows = std::round((maxY - minY) / grid.stepY) + 1;
    if (why.empty() && rows > kMaxDEMRows) why = "Too many rows; not included in merge";
    if (why.empty() && cols > kMaxDEMColumns) why = "Too many cols; not included in merge";
    if (!why.empty()) {
      AddMessage(kIndent + why);
      report.dropped.push_back({fileName, why});
      CloseDEM(slot);
      continue;
    }
    NoteUnits(dem, units);
    grid.minX = minX, grid.minY = minY, grid.maxX = maxX, grid.maxY = maxY;
    // The finest corner unit of the inputs holds every input's corner.
    grid.header.CornerUnits = std::max(grid.header.CornerUnits, h.CornerUnits);
    SetCorner(grid.header, minX, minY);
    grid.header.ColCount = std::int16_t(cols);
    grid.header.RowCount = std::int16_t(rows);
    accepted.push_back(fileName);
    CloseDEM(slot);
  }
  return accepted;
}

void ReportUnits(const tMergeUnits& u) {
  if (u.feet) AddMessage("Feet z values present");
  if (u.metres) AddMessage("Meter z values present");
  if (u.decimetres) AddMessage("Decimeter z values present");
  if (u.centimetres) AddMessage("Centiimeter z values present");
  if (u.feet) LogLine("Feet  z values present");
  if (u.centimetres) LogLine("Centimeter z values present");
  if (u.decimetres) LogLine("Decimeter z values present");
  if (u.metres) LogLine("Meter z values present");
}

double StoragePerMetre(std::uint8_t zUnits) {
  switch (zUnits) {
    case kZCentimetres: return 100;
    case kZDecimetres: return 10;
    default: return 1;
  }
}

// Copies the cells of one input into the merged grid, every write inside it.
void CopyInput(const tDEMDataSet& in, tDEMDataSet& merged, const tMergeGrid& grid,
               double storageFactor) {
  const tDEMHeader& h = in.DEMHeader;
  const int colOffset = int(std::lround((CornerX(h) - CornerX(merged.DEMHeader)) / grid.stepX));
  const int rowOffset = int(std::lround((CornerY(h) - CornerY(merged.DEMHeader)) / grid.stepY));
  const int a = std::max(1, int(std::lround(in.GridStepX / grid.stepX)));
  const int mCols = merged.DEMHeader.ColCount, mRows = merged.DEMHeader.RowCount;
  const double scale = in.ElevFactor * storageFactor;
  const bool raw = std::fabs(scale - 1) < 1e-12;
  // The rows of the input that land inside the merged grid.
  const int r0 = std::max(0, -rowOffset), r1 = std::min<int>(h.RowCount, mRows - rowOffset);
  for (int j = 0; j < h.ColCount; ++j) {
    const int mc = j * a + colOffset;
    if (mc < 0 || mc >= mCols) continue;
    const std::int16_t* from = in.Columns[std::size_t(j)].data();
    std::int16_t* to = merged.Columns[std::size_t(mc)].data() + rowOffset;
    for (int i = r0; i < r1; ++i) {
      const std::int16_t v = from[i];
      if (v >= kMissingThreshold) continue;  // markers are never data
      if (raw) {
        to[i] = v;
        continue;
      }
      const double z = std::round(v * scale);
      if (z >= kMissingThreshold || z < -32767) {
        ++gOverflowCount;
        continue;
      }
      to[i] = std::int16_t(z);
    }
  }
  if (a < 2) return;
  // Columns between two widened input columns: their mean (a = 2) or the
  // straight line between them (wider), unless either end is missing.
  for (int j = 0; j + 1 < h.ColCount; ++j) {
    const int c0 = j * a + colOffset, c1 = c0 + a;
    if (c0 < 0 || c1 >= mCols) continue;
    const std::int16_t* west = merged.Columns[std::size_t(c0)].data();
    const std::int16_t* east = merged.Columns[std::size_t(c1)].data();
    for (int k = 1; k < a; ++k) {
      std::int16_t* mid = merged.Columns[std::size_t(c0 + k)].data();
      for (int i = r0 + rowOffset; i < r1 + rowOffset; ++i) {
        if (west[i] == kMissingElev || east[i] == kMissingElev) continue;
        mid[i] = Clamp16((long long)west[i] + ((long long)east[i] - west[i]) * k / a);
      }
    }
  }
}

// Sets every missing cell to `value` and says how many there were: one pass
// over the columns, side by side on the worker pool.
long ReplaceMissingCounted(tDEMDataSet& dem, std::int16_t value) {
  tProgressScope progress("Checking DEM");
  const int cols = dem.DEMHeader.ColCount;
  std::vector<long> perColumn(std::size_t(std::max(cols, 0)), 0);
  const int perRound = 16 * PoolThreads();
  for (int first = 0; first < cols; first += perRound) {
    SetProgress(double(first) / cols);
    RunTasks(std::min(perRound, cols - first), [&](int t) {
      long n = 0;
      for (std::int16_t& v : dem.Columns[std::size_t(first + t)])
        if (v == kMissingElev) {
          v = value;
          ++n;
        }
      perColumn[std::size_t(first + t)] = n;
    });
  }
  long total = 0;
  for (const long n : perColumn) total += n;
  return total;
}

}  // namespace

std::uint8_t MergedZUnits(const tMergeUnits& u, std::uint8_t firstZUnits) {
  const int lengthUnits = int(u.feet) + int(u.metres) + int(u.decimetres) + int(u.centimetres);
  if (lengthUnits <= 1 && !u.feet) return firstZUnits;
  return ChooseHeightScale(0, u.largestAbsM).zUnits;
}

int MergeDEMs(const std::vector<std::string>& files, bool keepResult) {
  tMergeReport report;
  return MergeDEMs(files, keepResult, false, report);
}

int MergeDEMs(const std::vector<std::string>& files, bool keepResult, bool keepMissing,
              tMergeReport& report) {
  gOverflowCount = 0;
  report = {};
  tMergeGrid grid;
  tMergeUnits units;
  std::uint8_t firstZUnits = kZMetres;
  const std::vector<std::string> accepted = CollectHeaders(files, grid, units, firstZUnits, report);
  const int n = int(accepted.size());
  AddMessage("");
  AddMessage("Merge: " + IntToText(n) + "  with: " + IntToText(grid.header.ColCount) + " cols, " +
             IntToText(grid.header.RowCount) + " rows");
  if (n == 0) return 0;

  std::string output;
  if (!keepResult) {
    output = ProposeOutputName(Paths().demFolder + "merged", "DEM", Paths().demFolder);
    if (!SaveFileDialog("merged DEM", kNativeDEMFilter, output)) return 0;
  }

  int slot = 0;
  tDEMDataSet& merged = NewDEMSlot(slot);
  merged.DEMName = "Merge";
  tDEMHeader& h = merged.DEMHeader;
  h = grid.header;
  if (grid.cornerShifted) {
    // The inputs' set-up already moved the corner into the working datum.
    h.DatumIndex = DatumIndexOfCode(Settings().PrimaryDatumCode);
    h.SetDatumCode(Settings().PrimaryDatumCode);
    merged.ShiftPending = false;
  }
  const tDEMHeader kept = h;
  const bool shiftPending = merged.ShiftPending;
  merged.SetUpGeometry();
  h = kept;
  // Cells start missing; the sea-level setting is applied (and counted)
  // once the inputs are in.
  if (!merged.AllocateGrid(false)) {
    CloseDEM(slot);
    SetStatusPanel(0, "");
    return 0;
  }

  h.ZUnits = MergedZUnits(units, firstZUnits);
  const double storageFactor = ZUnitIsLength(h.ZUnits) ? StoragePerMetre(h.ZUnits) : 1;
  ReportUnits(units);
  if (n == 1)
    merged.DEMFileName = accepted.front();
  else
    merged.MergedNames = std::make_unique<std::vector<std::string>>();

  bool lastWasDTED = false;
  {
    FlagGuard keepExtremes(Flags().recomputeExtremes, false);
    for (int k = 0; k < n; ++k) {
      SetStatusPanel(0, "Merging" + IntToText(k + 1, 4) + "/" + IntToText(n));
      if (merged.MergedNames) merged.MergedNames->push_back(accepted[std::size_t(k)]);
      int inSlot = 0;
      std::string fileName = accepted[std::size_t(k)];
      if (!LoadDEM(inSlot, "merging", fileName)) continue;
      CopyInput(*OpenDEMs(inSlot), merged, grid, storageFactor);
      const std::string ext = SplitPath(fileName).ext;
      lastWasDTED = ext.size() >= 3 && ext.compare(1, 2, "DT") == 0;
      CloseDEM(inSlot);
    }
  }
  AddMessage("All DEMs read");
  if (gOverflowCount > 0)
    AddMessage(kIndent + IntToText(gOverflowCount) + " values too large for the merged units; left missing");
  h.Comment = "Merged DEMs";
  report.overflowed = gOverflowCount;
  const ProgramSettings& settings = Settings();
  const auto missingCells = [&merged] {
    long n = 0;
    for (const std::int16_t v : merged.Columns.Cells()) n += v == kMissingElev;
    return n;
  };
  bool noneMissing = false;
  if (!keepMissing && settings.MissingToSeaLevel) {
    report.setToSeaLevel = ReplaceMissingCounted(merged, 0);
    noneMissing = true;
  }
  if (!keepMissing && settings.AutoFillHolesOnMerge && !lastWasDTED) {
    const long before = noneMissing ? 0 : missingCells();
    FillHoles(merged, true, settings.MaxGapToFill);
    report.filledFromNeighbours = before - missingCells();
  }

  int result = 0;
  if (keepResult) {
    merged.ComputeElevExtremes();
    const tDEMHeader done = h;
    merged.ShiftPending = shiftPending;  // derived afresh from the same header
    merged.SetUpGeometry();
    h = done;
    result = slot;
  } else {
    if (WriteDEMFile(merged, output, true)) {
      AddMessage(std::string(kIndent) + "Merged DEM written to " + output);
      AddMessage("");
    }
    CloseDEM(slot);
  }
  SetStatusPanel(0, "");
  return result;
}

}  // namespace tv
