/*
 * Prints the horizon table around one viewpoint of a DEM. The numeric options are checked before
 * the DEM is loaded, so a bad step or reach is refused without that work, and the viewpoint is
 * resolved afterwards because it needs the loaded grid.
 */
#include "cli/cli_horizon.h"

#include <ostream>

#include "cli/cli_dem_point.h"
#include "core/dem_dataset.h"
#include "geodesy/coord_text.h"
#include "map/map_tools.h"
#include "shell/text.h"

namespace tv::cli {

int RunHorizonCommand(Context& ctx) {
  double step = 5, reachKm = 5;
  if ((ctx.args.Has("--step") && !TextToReal(ctx.args.Value("--step"), step)) ||
      (ctx.args.Has("--reach") && !TextToReal(ctx.args.Value("--reach"), reachKm))) {
    ctx.err << "tolvane-cli horizon: --step and --reach want numbers\n";
    return kExitFailed;
  }
  std::string reason;
  // The reach is typed in kilometres but checked and used in metres: the default 5 becomes 5000.
  if (!ValidHorizonRequest(step, reachKm * 1000, reason)) {
    ctx.err << "tolvane-cli horizon: " << reason << "\n";
    return kExitFailed;
  }
  tLoadedDEM loaded(ctx, "horizon");
  const tDEMDataSet* dem = loaded.dem();
  if (!dem) return kExitFailed;
  double lat, lon, col, row;
  if (!GridPositionOption(ctx, "horizon", "--at", *dem, lat, lon, col, row)) return kExitFailed;
  const std::string point = LatLongText(0, lat, lon);
  for (const std::string& line : HorizonBlockingTable(*dem, col, row, step, reachKm * 1000, point))
    ctx.out << Latin1ToUtf8(line) << "\n";
  return kExitDone;
}

}  // namespace tv::cli
