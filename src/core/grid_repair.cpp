// Repairs in place: holes filled from their neighbours, missing cells set to
// a value, a range of values marked missing.
#include <cmath>

#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

// Any value at or above the 32766 marker is no data to fill from.
bool IsData(std::int16_t v) { return v < kMissingThreshold; }

// Keeps running sums so that neighbours can be added one at a time, the mean being weighted /
// weights. A value of 100 at distance 1 and one of 200 at distance 2 get weights 1 and 0.25, which
// gives 150 / 1.25 = 120. The distance must not be 0, since it divides; the searches in FillHoles
// start one cell away from the hole.
struct tInverseDistanceMean {
  double weighted = 0, weights = 0;
  void Add(std::int16_t v, int distance) {
    const double w = 1.0 / (double(distance) * distance);
    weighted += v * w;
    weights += w;
  }
};

}  // namespace

int FillHoles(tDEMDataSet& dem, bool allowTwoDirectional, int maxDistance) {
  tProgressScope progress("Filling holes", tProgressKind::WithAbort);
  int count = 0;
  const int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount;
  // A neighbour counts only when nearer than maxDistance, so no search needs
  // to go further than that.
  const int reach = maxDistance - 1;
  // Results go straight into the grid, so a hole filled earlier counts as data for later ones:
  // those further south in the same column and those in columns to the east. Changing the scan
  // order changes the results.
  for (int c = 0; c < cols && dem.HasGrid(); ++c) {
    if (c % 25 == 0) SetProgress(double(c) / cols);
    const auto column = dem.Columns[std::size_t(c)];
    for (int r = rows - 1; r >= 0; --r) {
      // Only the exact missing value is a hole. A cell holding the 32766 marker is neither filled
      // nor used as a source.
      if (column[std::size_t(r)] != kMissingElev) continue;
      tInverseDistanceMean mean;
      bool north = false, south = false, east = false, west = false;
      // Cells without data do not stop the search; it steps over them until it meets data, the
      // grid edge or the reach. With maxDistance 1 or less no cell is looked at and nothing is
      // filled.
      for (int k = r + 1; k < rows && k - r <= reach; ++k)
        if (IsData(column[std::size_t(k)])) {
          mean.Add(column[std::size_t(k)], k - r);
          north = true;
          break;
        }
      for (int k = r - 1; k >= 0 && r - k <= reach; --k)
        if (IsData(column[std::size_t(k)])) {
          mean.Add(column[std::size_t(k)], r - k);
          south = true;
          break;
        }
      for (int k = c + 1; k < cols && k - c <= reach; ++k)
        if (IsData(dem.Columns[std::size_t(k)][std::size_t(r)])) {
          mean.Add(dem.Columns[std::size_t(k)][std::size_t(r)], k - c);
          east = true;
          break;
        }
      for (int k = c - 1; k >= 0 && c - k <= reach; --k)
        if (IsData(dem.Columns[std::size_t(k)][std::size_t(r)])) {
          mean.Add(dem.Columns[std::size_t(k)][std::size_t(r)], c - k);
          west = true;
          break;
        }
      // This only decides whether to fill. The mean holds every side found, so with north, south
      // and east present the east value counts too.
      const bool fill = allowTwoDirectional ? (north && south) || (east && west)
                                            : north && south && east && west;
      if (!fill) continue;
      // At least two neighbours were added here, so weights is above 0, and a mean lies between
      // its inputs, so it fits 16 bits.
      column[std::size_t(r)] = std::int16_t(std::lround(mean.weighted / mean.weights));
      ++count;
    }
    // Tested after a whole column; holes filled up to then stay filled and are counted.
    if (AbortRequested()) break;
  }
  progress.End();
  LogLine(dem.DEMName + " DEM  Holes filled: " + IntToText(count));
  return count;
}

void ReplaceMissing(tDEMDataSet& dem, std::int16_t value) {
  tProgressScope progress("Checking DEM");
  const int cols = int(dem.Columns.size());
  for (int c = 0; c < cols; ++c) {
    if (c % 50 == 0) SetProgress(double(c) / cols);
    for (std::int16_t& v : dem.Columns[std::size_t(c)])
      if (v == kMissingElev) v = value;
  }
}

// The bounds are wider than the stored values, so limits beyond 16 bits compare correctly. With
// low above high nothing matches.
void MarkRangeMissing(tDEMDataSet& dem, int low, int high) {
  tProgressScope progress("Checking DEM");
  const int cols = int(dem.Columns.size());
  for (int c = 0; c < cols; ++c) {
    if (c % 50 == 0) SetProgress(double(c) / cols);
    for (std::int16_t& v : dem.Columns[std::size_t(c)])
      if (v >= low && v <= high) v = kMissingElev;
  }
}

}  // namespace tv
