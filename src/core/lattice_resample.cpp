#include "core/lattice_resample.h"

#include <algorithm>
#include <cmath>

#include "core/dem_dataset.h"
#include "core/dem_header.h"
#include "core/spacing_units.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

// Ground units (metres or degrees) of one step of the header's spacing.
double StoredStep(const tDEMHeader& h, std::uint8_t spacing) {
  if (h.IsLatLongBased()) {
    const double perDegree = XYUnitsPerDegree(h.XYUnits);
    return perDegree > 0 ? spacing / perDegree : 0;
  }
  return spacing * XYUnitMetreFactor(h.XYUnits);
}

// How many lattice points fit in `intervals` source cells of `source` units.
long PointsWithin(int intervals, double source, double stored) {
  // A point on the last source cell counts, whatever the rounding of the ratio.
  return long(std::floor(intervals * source / stored + 1e-6)) + 1;
}

// The stored value at a fractional grid position, bilinear between the four
// surrounding cells; beside a missing cell the nearest cell is taken, so a
// hole neither grows nor bleeds into its neighbours.
std::int16_t StoredAt(const tDEMGrid& g, int cols, int rows, double x, double y) {
  const int c = std::clamp(int(std::floor(x)), 0, std::max(cols - 2, 0));
  const int r = std::clamp(int(std::floor(y)), 0, std::max(rows - 2, 0));
  const int c1 = std::min(c + 1, cols - 1), r1 = std::min(r + 1, rows - 1);
  const double ex = std::clamp(x - c, 0.0, 1.0), ey = std::clamp(y - r, 0.0, 1.0);
  const std::int16_t z00 = g[c][r], z10 = g[c1][r], z01 = g[c][r1], z11 = g[c1][r1];
  if (z00 >= kMissingThreshold || z10 >= kMissingThreshold || z01 >= kMissingThreshold ||
      z11 >= kMissingThreshold)
    return g[ex < 0.5 ? c : c1][ey < 0.5 ? r : r1];
  const double z = (1 - ex) * (1 - ey) * z00 + (1 - ex) * ey * z01 + ex * (1 - ey) * z10 + ex * ey * z11;
  return std::int16_t(std::lround(z));
}

}  // namespace

bool ResampleOntoStoredLattice(tDEMDataSet& dem, double sourceX, double sourceY, std::string& why) {
  tDEMHeader& h = dem.DEMHeader;
  const double stepX = StoredStep(h, h.SpacingX), stepY = StoredStep(h, h.SpacingY);
  if (!(stepX > 0 && stepY > 0 && sourceX > 0 && sourceY > 0) || !dem.HasGrid()) {
    why = "the grid cannot be resampled onto its stored spacing";
    return false;
  }
  const int oldCols = h.ColCount, oldRows = h.RowCount;
  const long cols = PointsWithin(oldCols - 1, sourceX, stepX);
  const long rows = PointsWithin(oldRows - 1, sourceY, stepY);
  if (cols > kMaxDEMColumns || rows > kMaxDEMRows) {
    why = "resampled onto its stored spacing the grid would have " + IntToText(int(cols)) + " by " +
          IntToText(int(rows)) + " points, more than " + IntToText(kMaxDEMColumns);
    return false;
  }
  tDEMGrid out;
  if (!out.Allocate(std::size_t(cols), std::size_t(rows))) {
    why = "no memory for the resampled grid";
    return false;
  }
  const double perColumn = stepX / sourceX, perRow = stepY / sourceY;
  for (long c = 0; c < cols; ++c) {
    auto column = out[std::size_t(c)];
    const double x = std::min(c * perColumn, double(oldCols - 1));
    for (long r = 0; r < rows; ++r) {
      column[std::size_t(r)] =
          StoredAt(dem.Columns, oldCols, oldRows, x, std::min(r * perRow, double(oldRows - 1)));
    }
  }
  dem.Columns = std::move(out);
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  dem.ComputeElevExtremes();
  return true;
}

bool ResampleIfChosen(tDEMDataSet& dem, const tSpacingChoice& choice, std::string& why) {
  if (!choice.resample) return true;
  if (!ResampleOntoStoredLattice(dem, choice.sourceX, choice.sourceY, why)) return false;
  AddMessage(choice.note + ": " + IntToText(dem.DEMHeader.ColCount) + " by " +
             IntToText(dem.DEMHeader.RowCount) + " points");
  return true;
}

}  // namespace tv
