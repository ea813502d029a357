// tolvane-cli missing IN OUT (--to Z | --range LO:HI): missing cells set to
// a value, or a range of values marked missing.
#include <ostream>

#include "cli/cli_grid.h"
#include "cli/cli_output.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/open_dems.h"
#include "shell/text.h"

namespace tv::cli {

// The options are checked and the writer chosen before IN is loaded, so a wrong command line fails
// early.
int RunMissingCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  const bool to = ctx.args.Has("--to"), range = ctx.args.Has("--range");
  // Equal flags mean that both options were given or neither was; exactly one is wanted.
  if (pos.size() != 2 || to == range) {
    ctx.err << "tolvane-cli missing: wants IN OUT and either --to Z or --range LO:HI (see "
               "tolvane-cli missing -h)\n";
    return kExitFailed;
  }
  std::int16_t value = 0;
  int lo = 0, hi = 0;
  // Text that is no 16-bit integer is refused, and so is a value at or above kMissingThreshold,
  // the bound for usable elevations.
  if (to && (!TextToInt16(ctx.args.Value("--to"), value) || value >= kMissingThreshold)) {
    ctx.err << "tolvane-cli missing: --to wants a stored value from -32768 to 32765\n";
    return kExitFailed;
  }
  if (range && !ParseRange(ctx.args.Value("--range"), lo, hi)) {
    ctx.err << "tolvane-cli missing: --range wants two whole numbers, as -100:0\n";
    return kExitFailed;
  }
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "missing", pos[1]);
  if (!writer) return kExitFailed;
  const int slot = LoadInput(ctx, "missing", pos[0],
                             to ? "DEM for missing data to specified elevation"
                                : "DEM for specified value to missing");
  // LoadInput has printed its message when it returns 0, so this exit adds none. It relies on
  // OpenDEMs giving null for that slot.
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) {
    CloseAllDEMs();
    return kExitFailed;
  }
  // The change is made to the DEM in the slot and reaches the disk through WriteSlot. The bounds
  // are sorted here, so 0:-100 marks the same cells as -100:0.
  if (to)
    ReplaceMissing(*dem, value);
  else
    MarkRangeMissing(*dem, std::min(lo, hi), std::max(lo, hi));
  return WriteSlot(ctx, "missing", *writer, slot, pos[1]);
}

const char* const kMissingUsage =
    "Usage: tolvane-cli missing IN OUT (--to Z | --range LO:HI) [--format NAME]\n"
    "Repairs missing data of the DEM IN and writes it to OUT.\n\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides\n"
    "  --to Z               every missing cell gets the stored value Z (0: sea\n"
    "                       level)\n"
    "  --range LO:HI        every stored value from LO to HI becomes missing\n"
    "  --answer PROMPT=VALUE answer a question (repeatable)\n"
    "  --quiet              no progress bar\n";

}  // namespace tv::cli
