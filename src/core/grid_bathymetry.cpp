// Bathymetry into a land DEM: sea-level cells take the depth of a sea-floor
// DEM at the same position.
#include <cmath>

#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "shell/progress_scope.h"
#include "shell/session.h"

namespace tv {

namespace {

// A depth in metres as stored in the land DEM's unit; false for units that
// are not lengths the land DEM can take.
bool StoredDepth(double metres, int zUnits, double& stored) {
  switch (zUnits) {
    case 0: stored = std::round(metres); return true;
    case 1: stored = std::round(metres / 0.3048); return true;
    case 5: stored = std::round(metres * 10); return true;
    case 9: stored = std::round(metres * 100); return true;
    default: return false;
  }
}

}  // namespace

tBathymetryCount PutBathymetryInto(tDEMDataSet& land, const tDEMDataSet& sea) {
  tBathymetryCount count;
  if (!land.HasGrid() || !sea.HasGrid()) return count;
  tProgressScope progress("Merging");
  const int cols = land.DEMHeader.ColCount, rows = land.DEMHeader.RowCount;
  for (int i = 0; i < cols; ++i) {
    if (i % 10 == 0) SetProgress(double(i) / cols);
    for (int j = 0; j < rows; ++j) {
      if (std::fabs(land.ElevAtCell(i, j)) > 0.01) continue;
      const tGridPoint onSea = sea.LatLongToGrid(land.GridToLatLong({double(i), double(j)}));
      double x = onSea.column, y = onSea.row, z = 0;
      // Positions on the sea grid's points come back a hair off them (or
      // outside its edge); they take the point's own value.
      if (std::fabs(x - std::round(x)) < 1e-4) x = std::round(x);
      if (std::fabs(y - std::round(y)) < 1e-4) y = std::round(y);
      if (!sea.ElevAtPosition(x, y, z) || !(z < kGroundCeiling)) continue;
      double stored = 0;
      if (!StoredDepth(z, land.DEMHeader.ZUnits, stored)) continue;
      if (stored < -32767 || stored >= kMissingThreshold) {
        ++count.overflowed;
        continue;
      }
      land.SetZ(i, j, std::int16_t(stored));
      ++count.filled;
    }
  }
  progress.End();
  return count;
}

}  // namespace tv
