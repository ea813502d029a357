// tolvane-cli horizon: the horizon blocking angles around a point of a DEM,
// as the map window's horizon tool lists them.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

inline constexpr const char* kHorizonUsage =
    "Usage: tolvane-cli horizon DEM --at LAT,LON [--step DEG] [--reach KM]\n"
    "Prints, for every azimuth step around the point, the highest angle of the\n"
    "ground seen from it and the distance of that blocking point, with the\n"
    "earth-curvature method of the settings.\n"
    "  --at LAT,LON   the viewpoint (decimal degrees in the DEM's datum)\n"
    "  --step DEG     azimuth increment (default 5)\n"
    "  --reach KM     how far to look (default 5)\n";

int RunHorizonCommand(Context& ctx);

}  // namespace tv::cli
