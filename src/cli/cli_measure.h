// tolvane-cli measure: distance, bearing and average slope between two
// points of a DEM, as the map window's measuring tools give them.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

inline constexpr const char* kMeasureUsage =
    "Usage: tolvane-cli measure DEM --from LAT,LON --to LAT,LON\n"
    "Prints the distance (m) and grid bearing (degrees) from the first point to\n"
    "the second, the elevations of both and the average slope between them.\n"
    "Positions are decimal degrees in the DEM's datum.\n"
    "  --from LAT,LON   the first point\n"
    "  --to LAT,LON     the second point\n";

int RunMeasureCommand(Context& ctx);

}  // namespace tv::cli
