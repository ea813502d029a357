// tolvane-cli bathymetry DEM SEAFLOOR OUT: the sea-level cells of DEM take
// the depths of SEAFLOOR.
#include <ostream>

#include "cli/cli_grid.h"
#include "cli/cli_output.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/open_dems.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv::cli {

int RunBathymetryCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 3) {
    ctx.err << "tolvane-cli bathymetry: wants DEM SEAFLOOR OUT (see tolvane-cli bathymetry -h)\n";
    return kExitFailed;
  }
  // Chosen before anything is loaded, so a format that cannot be settled ends the command without
  // reading a DEM.
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "bathymetry", pos[2]);
  if (!writer) return kExitFailed;
  const int land = LoadInput(ctx, "bathymetry", pos[0], "DEM");
  // Slot 0 means the load failed. SEAFLOOR is then not tried, and whatever did load is closed
  // before the exit.
  const int sea = land ? LoadInput(ctx, "bathymetry", pos[1], "Bathymetry") : 0;
  if (!land || !sea) {
    CloseAllDEMs();
    return kExitFailed;
  }
  // The land DEM is changed in its slot, which is why that slot is written below. SEAFLOOR is only
  // a source and is closed before the write.
  const tBathymetryCount count = PutBathymetryInto(*OpenDEMs(land), *OpenDEMs(sea));
  AddMessage("Sea-level cells given a depth: " + IntToText(count.filled));
  // Depths that do not fit are reported but do not fail the command; the exit code comes from the
  // write.
  if (count.overflowed > 0)
    AddMessage("   " + IntToText(count.overflowed) +
               " depths too large for the DEM's units; left at sea level");
  CloseDEM(sea);
  return WriteSlot(ctx, "bathymetry", *writer, land, pos[2]);
}

const char* const kBathymetryUsage =
    "Usage: tolvane-cli bathymetry DEM SEAFLOOR OUT [--format NAME]\n"
    "Every sea-level cell (elevation 0) of the land DEM takes the depth the\n"
    "sea-floor DEM gives at its position, and the result is written to OUT.\n\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides\n"
    "  --answer PROMPT=VALUE answer a question (repeatable)\n"
    "  --quiet              no progress bar\n";

}  // namespace tv::cli
