// The subcommands of tolvane-cli, in the order "--help" lists them.
#include "commands/cli.h"
#include "commands/cli_convert.h"
#include "commands/cli_coord.h"
#include "commands/cli_formats.h"
#include "commands/cli_grid.h"
#include "commands/cli_info.h"
#include "commands/cli_render.h"

namespace tv::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"convert", "converts a DEM to another format", kConvertUsage, {"--format", "--all-missing"}, RunConvert, true, {"--overwrite"}},
      {"subset", "cuts a rectangle of grid cells out of a DEM", kSubsetUsage,
       {"--format", "--cols", "--rows", "--box"}, RunSubsetCommand, true},
      {"thin", "keeps every N-th column and row of a DEM", kThinUsage, {"--format", "--factor"},
       RunThinCommand, true},
      {"merge", "joins DEMs that share a grid into one", kMergeUsage, {"--format"}, RunMergeCommand,
       true},
      {"fill", "fills the holes of a DEM from their neighbours", kFillUsage, {"--format"},
       RunFillCommand, true},
      {"missing", "sets missing cells to a value, or a value range to missing", kMissingUsage,
       {"--format", "--to", "--range"}, RunMissingCommand, true},
      {"bathymetry", "puts sea-floor depths into the sea-level cells of a DEM", kBathymetryUsage,
       {"--format"}, RunBathymetryCommand, true},
      {"render", "draws a DEM as a map picture (PNG or BMP)", kRenderUsage,
       {"--map-type", "--width", "--height", "--sun-azimuth", "--sun-elevation", "--vert-exag",
        "--slope-method"},
       RunRenderCommand, true},
      {"info", "prints a DEM's header and derived geometry", kInfoUsage, {}, RunInfoCommand, true, {"--json"}},
      {"coord", kCoordSummary, kCoordUsage,
       {"--input", "--to", "--datum", "--to-datum", "--zone", "--precision"}, RunCoordCommand},
      {"formats", "lists the formats read and written", kFormatsUsage, {}, RunFormats},
  };
  return commands;
}

}  // namespace tv::cli
