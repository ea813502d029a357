// tolvane-cli thin IN OUT --factor N: every N-th column and row of IN.
#include <ostream>

#include "cli/cli_grid.h"
#include "cli/cli_output.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/open_dems.h"
#include "shell/text.h"

namespace tv::cli {

// Settles the arguments and the output format before the load, so that a mistyped command does not
// cost the reading of a large DEM.
int RunThinCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  std::int32_t factor = 0;
  if (pos.size() != 2 || !ctx.args.Has("--factor")) {
    ctx.err << "tolvane-cli thin: wants IN OUT --factor N (see tolvane-cli thin -h)\n";
    return kExitFailed;
  }
  // Only the lower bound can be checked here; 1 is accepted. How large a factor may be depends on
  // the grid, so that answer comes from ThinInto as BadFactor.
  if (!TextToInt32(ctx.args.Value("--factor"), factor) || factor < 1) {
    ctx.err << "tolvane-cli thin: --factor wants a whole number of at least 1\n";
    return kExitFailed;
  }
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "thin", pos[1]);
  if (!writer) return kExitFailed;
  const int slot = LoadInput(ctx, "thin", pos[0], "thinning");
  tDEMDataSet* source = OpenDEMs(slot);
  if (!source) {
    CloseAllDEMs();
    return kExitFailed;
  }
  int thinSlot = 0;
  tDEMDataSet& thin = NewDEMSlot(thinSlot);
  thin.DEMName = source->DEMName;
  const tThinResult result = ThinInto(*source, thin, factor);
  if (result != tThinResult::Done) {
    // Thinning widens the spacing by the factor: a spacing of 30 thinned by 8 gives 240, which
    // fits 255, but by 9 gives 270, which does not. The message reads the source's header, so the
    // DEMs are closed only after it.
    if (result == tThinResult::SpacingTooWide)
      ctx.err << "tolvane-cli thin: Careful--data spacing & units. (a spacing of "
              << IntToText(source->DEMHeader.SpacingX) << " x " << IntToText(source->DEMHeader.SpacingY)
              << " thinned by " << factor << " does not fit the header's 255)\n";
    else if (result == tThinResult::BadFactor)
      ctx.err << "tolvane-cli thin: a factor of " << factor << " leaves no column or row\n";
    else
      ctx.err << "tolvane-cli thin: the thinned grid could not be made\n";
    CloseAllDEMs();
    return kExitFailed;
  }
  // From here only the thinned grid is needed. The source goes before the writing, and its pointer
  // is dead after this line.
  CloseDEM(slot);
  return WriteSlot(ctx, "thin", *writer, thinSlot, pos[1]);
}

const char* const kThinUsage =
    "Usage: tolvane-cli thin IN OUT --factor N [--format NAME]\n"
    "Keeps every N-th column and row of the DEM IN (the columns and rows left\n"
    "over at the east and north edges are dropped) and writes it to OUT.\n\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides\n"
    "  --factor N           the thinning factor, a whole number of at least 1\n"
    "  --answer PROMPT=VALUE answer a question (repeatable)\n"
    "  --quiet              no progress bar\n";

}  // namespace tv::cli
