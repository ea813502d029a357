// tolvane-cli fill IN OUT: holes of IN filled from their neighbours.
#include <ostream>

#include "cli/cli_grid.h"
#include "cli/cli_output.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/open_dems.h"
#include "shell/session.h"

namespace tv::cli {

namespace {
// These prompts are also the keys under which answers are stored and looked up, and the usage text
// spells them out for --answer. Changing one here means changing the usage text as well.
constexpr const char* kRadiusPrompt = "Search radius";
constexpr const char* kTwoWayPrompt = "Allow two directional interpolation";
}  // namespace

// Settles the answers and the output format first, then loads, fills and writes. An unusable
// output format thus ends the run before the input is read.
int RunFillCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 2) {
    ctx.err << "tolvane-cli fill: wants IN and OUT (see tolvane-cli fill -h)\n";
    return kExitFailed;
  }
  // The window's defaults, unless answered otherwise.
  if (!ctx.session.HasAnswer(kRadiusPrompt)) ctx.session.SetAnswer(kRadiusPrompt, "20");
  if (!ctx.session.HasAnswer(kTwoWayPrompt)) ctx.session.SetAnswer(kTwoWayPrompt, "yes");
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "fill", pos[1]);
  if (!writer) return kExitFailed;
  const int slot = LoadInput(ctx, "fill", pos[0], "DEM to fill holes");
  tDEMDataSet* dem = OpenDEMs(slot);
  // A failed load shows up here as a null DEM. From this point on, the early returns close the
  // open DEMs before leaving.
  if (!dem) {
    CloseAllDEMs();
    return kExitFailed;
  }
  std::int32_t radius = 20;
  // radius starts at the same 20 as the stored default answer. A false result ends the run before
  // any hole is filled and before OUT is written.
  if (!AskInt32(kRadiusPrompt, radius)) {
    CloseAllDEMs();
    return kExitFailed;
  }
  const bool twoWay = AskYesNo(kTwoWayPrompt);
  // Works in place on the DEM in the slot, which is why WriteSlot is given that same slot
  // afterwards.
  const int filled = FillHoles(*dem, twoWay, radius);
  AddMessage("Holes filled: " + std::to_string(filled));
  return WriteSlot(ctx, "fill", *writer, slot, pos[1]);
}

const char* const kFillUsage =
    "Usage: tolvane-cli fill IN OUT [--format NAME]\n"
    "Fills the holes (missing cells) of the DEM IN from the nearest cells with\n"
    "data along its row and column, weighted by inverse distance squared, and\n"
    "writes it to OUT.\n\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides\n"
    "  --answer \"Search radius=N\"  how far to look, in cells (default 20; a\n"
    "                       neighbour counts when nearer than N)\n"
    "  --answer \"Allow two directional interpolation=no\"  fill only holes with\n"
    "                       data on all four sides (default yes: both sides\n"
    "                       of the row or of the column suffice)\n"
    "  --quiet              no progress bar\n";

}  // namespace tv::cli
