// The subcommands of tolvane-cli, in the order "--help" lists them.
#include "cli/cli.h"
#include "cli/cli_convert.h"
#include "cli/cli_coord.h"
#include "cli/cli_formats.h"
#include "cli/cli_graph.h"
#include "cli/cli_grid.h"
#include "cli/cli_horizon.h"
#include "cli/cli_import.h"
#include "cli/cli_info.h"
#include "cli/cli_measure.h"
#include "cli/cli_project.h"
#include "cli/cli_render.h"
#include "cli/cli_settings.h"
#include "cli/cli_unpack.h"

namespace tv::cli {

// A row gives the name, the summary, the usage text, the options that take a value and the
// function to run, then, where needed, a switch and the options without a value. The two lists
// must not be mixed up: render reads --width with a value but --legend as a flag, so they stand in
// different lists. Rows are filled by position, so one with flags has to spell out the switch
// before them even when it is false, as unpack does.
const std::vector<Command>& Commands() {
  // Built once, on the first call, and not at program start. The import row calls functions for
  // its usage text and option lists, and inside a function these calls do not depend on the order
  // in which the files' globals are set up. Since C++11 this first construction is also guarded
  // against several threads arriving together.
  static const std::vector<Command> commands = {
      {"convert", "converts a DEM to another format", kConvertUsage,
       {"--format", "--all-missing", "--z-format", "--missing-value", "--out-dir", "--jobs",
        "--report"},
       RunConvert, true, {"--overwrite", "--recursive", "--skip-existing"}},
      {"subset", "cuts a rectangle of grid cells out of a DEM", kSubsetUsage,
       {"--format", "--cols", "--rows", "--box"}, RunSubsetCommand, true},
      {"thin", "keeps every N-th column and row of a DEM", kThinUsage, {"--format", "--factor"},
       RunThinCommand, true},
      {"merge", "joins DEMs that share a grid into one", kMergeUsage, {"--format", "-o"}, RunMergeCommand,
       true, {"--skip-bad", "--keep-missing"}},
      {"fill", "fills the holes of a DEM from their neighbours", kFillUsage, {"--format"},
       RunFillCommand, true},
      {"missing", "sets missing cells to a value, or a value range to missing", kMissingUsage,
       {"--format", "--to", "--range"}, RunMissingCommand, true},
      {"bathymetry", "puts sea-floor depths into the sea-level cells of a DEM", kBathymetryUsage,
       {"--format"}, RunBathymetryCommand, true},
      {"import", kImportSummary, ImportUsage(), ImportValueOptions(), RunImportCommand, false,
       ImportFlags()},
      {"render", "draws a DEM as a map picture (PNG or BMP)", kRenderUsage,
       {"--map-type", "--width", "--height", "--sun-azimuth", "--sun-elevation", "--vert-exag",
        "--slope-method", "--interval", "--contours", "--grid", "--slope-colours", "--merge"},
       RunRenderCommand, true, {"--legend", "--scale-bar", "--mgrs", "--ihs-from-reflectance"}},
      {"info", "prints a DEM's header and derived geometry", kInfoUsage, {}, RunInfoCommand, true,
       {"--json"}},
      {"measure", "distance, bearing and slope between two points of a DEM", kMeasureUsage,
       {"--from", "--to"}, RunMeasureCommand, true},
      {"horizon", "horizon blocking angles around a point of a DEM", kHorizonUsage,
       {"--at", "--step", "--reach"}, RunHorizonCommand, true},
      {"coord", kCoordSummary, kCoordUsage,
       {"--input", "--to", "--datum", "--to-datum", "--zone", "--precision"}, RunCoordCommand},
      {"project", kProjectSummary, kProjectUsage,
       {"--type", "--lat0", "--lon0", "--lat1", "--lat2", "--ellipsoid", "--zone", "--spcs",
        "--record"},
       RunProjectCommand, false, {"--inverse", "--scale"}},
      {"formats", "lists the formats read and written", kFormatsUsage, {}, RunFormats},
      {"unpack", "unpacks a ZIP, gzip or tar archive safely", kUnpackUsage,
       {"--into", "--max-output"}, RunUnpackCommand, false, {"--overwrite"}},
      {"settings", "shows or edits the settings (show, get, set, reset)", kSettingsUsage, {},
       RunSettingsCommand},
      {"graph", "draws a series as a graph picture", kGraphUsage,
       {"--width", "--height", "--time-x", "--scale-x", "--scale-y", "--density", "--markers", "--prob-y"},
       RunGraphCommand, false, {"--log-x", "--log-y", "--fit", "--monthly", "--data"}},
      {"spectrum", "Fourier power spectrum of a series", kSpectrumUsage,
       {"--bins", "--window", "--interval", "--table", "--png"}, RunSpectrumCommand, false,
       {"--no-overlap", "--no-zero-pad", "--frequency"}},
  };
  // Nothing changes the vector once it is built, so a reference to a row stays good until the
  // program's statics are destroyed.
  return commands;
}

}  // namespace tv::cli
