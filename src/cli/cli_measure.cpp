/*
 * Loads one DEM, turns two positions into grid columns and rows, and prints the distance, bearing,
 * elevations and average slope between them. Both positions are resolved before the first result
 * line, so a bad option leaves no partial report. The figures are worked out from the grid
 * positions; the latitudes and longitudes are not used again.
 */
#include "cli/cli_measure.h"

#include <ostream>

#include "cli/cli_dem_point.h"
#include "core/dem_dataset.h"
#include "map/map_tools.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

std::string ElevationLine(const tDEMDataSet& dem, double col, double row) {
  double z;
  return ElevationAt(dem, col, row, z) ? FixedText(z, 0, 2) : "missing";
}

}  // namespace

int RunMeasureCommand(Context& ctx) {
  tLoadedDEM loaded(ctx, "measure");
  const tDEMDataSet* dem = loaded.dem();
  if (!dem) return kExitFailed;
  double lat1, lon1, c1, r1, lat2, lon2, c2, r2;
  if (!GridPositionOption(ctx, "measure", "--from", *dem, lat1, lon1, c1, r1) ||
      !GridPositionOption(ctx, "measure", "--to", *dem, lat2, lon2, c2, r2))
    return kExitFailed;
  double km, bearing;
  DistanceAndBearing(*dem, c1, r1, c2, r2, km, bearing);
  ctx.out << "Distance (m): " << FixedText(km * 1000, 0, 3) << "\n";
  ctx.out << "Bearing (degrees): " << FixedText(bearing, 0, 6);
  // The quadrant form is left out only when the DEM is both lat/long based and wider than the
  // limit.
  if (!(dem->DEMHeader.IsLatLongBased() && dem->LongExtent > kQuadrantBearingLongExtent))
    ctx.out << "   " << QuadrantBearing(bearing);
  ctx.out << "\n";
  ctx.out << "Elevation at --from: " << ElevationLine(*dem, c1, r1) << "\n";
  ctx.out << "Elevation at --to: " << ElevationLine(*dem, c2, r2) << "\n";
  tAverageSlope slope;
  std::string reason;
  // A slope that cannot be given is reported with its reason and does not change the exit code.
  if (AverageSlope(*dem, c1, r1, c2, r2, slope, reason))
    ctx.out << "Average slope: " << FixedText(slope.percent, 0, 2) << "% or "
            << FixedText(slope.degrees, 0, 1) << Latin1ToUtf8("\xB0") << "\n";
  else
    ctx.out << "Average slope: none (" << reason << ")\n";
  return kExitDone;
}

}  // namespace tv::cli
