// tolvane-cli merge OUT IN1 IN2 ...: DEMs on one grid joined into OUT.
#include <ostream>

#include "commands/cli_grid.h"
#include "commands/cli_output.h"
#include "core/grid_ops.h"
#include "core/open_dems.h"
#include "shell/paths.h"

namespace tv::cli {

// The output format and the inputs are checked before any DEM is loaded, so a mistyped name costs
// no merging time. The merged DEM lives in a slot, which WriteSlot writes out and whose result is
// the exit code.
int RunMergeCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  // Two arguments are enough: OUT and a single IN, which is then just merged with nothing else.
  if (pos.size() < 2) {
    ctx.err << "tolvane-cli merge: wants OUT and at least one IN (see tolvane-cli merge -h)\n";
    return kExitFailed;
  }
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "merge", pos[0]);
  if (!writer) return kExitFailed;
  // The order of the command line is kept, because it decides which input wins an overlap.
  std::vector<std::string> inputs(pos.begin() + 1, pos.end());
  for (const auto& in : inputs)
    if (!FileExists(in)) {
      ctx.err << "tolvane-cli merge: no such file \"" << in << "\"\n";
      return kExitFailed;
    }
  const int slot = MergeDEMs(inputs, true);
  // Valid slots start at 1. Whatever was opened on the way is closed before leaving.
  if (slot <= 0) {
    ctx.err << "tolvane-cli merge: nothing could be merged\n";
    CloseAllDEMs();
    return kExitFailed;
  }
  return WriteSlot(ctx, "merge", *writer, slot, pos[0]);
}

const char* const kMergeUsage =
    "Usage: tolvane-cli merge OUT IN1 IN2 ... [--format NAME]\n"
    "Joins DEMs that share a grid (datum, zone, spacing) into one and writes it\n"
    "to OUT. Where inputs overlap, the one named later wins; an input that does\n"
    "not fit the first is left out with a line saying why.\n\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides\n"
    "  --answer PROMPT=VALUE answer a question (repeatable)\n"
    "  --quiet              no progress bar\n";

}  // namespace tv::cli
