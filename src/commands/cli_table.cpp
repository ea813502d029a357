// The subcommands of tolvane-cli, in the order "--help" lists them.
#include "commands/cli.h"
#include "commands/cli_convert.h"
#include "commands/cli_coord.h"
#include "commands/cli_formats.h"
#include "commands/cli_horizon.h"
#include "commands/cli_info.h"
#include "commands/cli_measure.h"
#include "commands/cli_render.h"

namespace tv::cli {

// A row's first option list names the options that take a value, the last one the plain flags:
// RunConvert reads --format with Value and --overwrite with Flag. A new option has to go into the
// list that fits how its command reads it. Rows that stop early, such as "coord" and "formats",
// leave the remaining members at their defaults. The table is built once and returned by
// reference, so entries keep their addresses.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"convert", "converts a DEM to another format", kConvertUsage, {"--format", "--all-missing"}, RunConvert, true, {"--overwrite"}},
      {"render", "draws a DEM as a map picture (PNG or BMP)", kRenderUsage,
       {"--map-type", "--width", "--height", "--sun-azimuth", "--sun-elevation", "--vert-exag",
        "--slope-method", "--interval", "--contours", "--grid"},
       RunRenderCommand, true, {"--legend", "--scale-bar", "--mgrs"}},
      {"info", "prints a DEM's header and derived geometry", kInfoUsage, {}, RunInfoCommand, true, {"--json"}},
      {"coord", kCoordSummary, kCoordUsage,
       {"--input", "--to", "--datum", "--to-datum", "--zone", "--precision"}, RunCoordCommand},
      {"measure", "distance, bearing and slope between two points of a DEM", kMeasureUsage,
       {"--from", "--to"}, RunMeasureCommand, true},
      {"horizon", "horizon blocking angles around a point of a DEM", kHorizonUsage,
       {"--at", "--step", "--reach"}, RunHorizonCommand, true},
      {"formats", "lists the formats read and written", kFormatsUsage, {}, RunFormats},
  };
  return commands;
}

}  // namespace tv::cli
