// tolvane-cli merge IN1 IN2 ... -o OUT (or the older OUT IN1 IN2 ...): DEMs
// on one grid joined into OUT.
#include <ostream>

#include "commands/cli_grid.h"
#include "commands/cli_output.h"
#include "core/grid_ops.h"
#include "core/open_dems.h"
#include "shell/paths.h"

namespace tv::cli {

int RunMergeCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  const bool named = ctx.args.Has("-o");
  // With -o all positionals are inputs; without it the first one is the output. "merge A B -o OUT"
  // and "merge OUT A B" both give target OUT and inputs A and B.
  const std::string target = named ? ctx.args.Value("-o") : pos.empty() ? "" : pos[0];
  // The pos.empty() test keeps the start iterator from moving past the end when no names were
  // given.
  std::vector<std::string> inputs(pos.begin() + (named || pos.empty() ? 0 : 1), pos.end());
  if (target.empty() || inputs.size() < 2) {
    ctx.err << "tolvane-cli merge: wants at least two inputs and an output: merge IN1 IN2 ... -o OUT"
               " (or merge OUT IN1 IN2 ...)\n";
    return kExitFailed;
  }
  // The output format and all input names are checked before merging, so a typing error does not
  // cost the time of loading large DEMs.
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "merge", target);
  if (!writer) return kExitFailed;
  for (const auto& in : inputs)
    if (!FileExists(in)) {
      ctx.err << "tolvane-cli merge: no such file \"" << in << "\"\n";
      return kExitFailed;
    }
  const int slot = MergeDEMs(inputs, true);
  // Zero or a negative slot means that there is no merged DEM; whatever was loaded is closed here,
  // since WriteSlot is not reached.
  if (slot <= 0) {
    ctx.err << "tolvane-cli merge: nothing could be merged\n";
    CloseAllDEMs();
    return kExitFailed;
  }
  return WriteSlot(ctx, "merge", *writer, slot, target);
}

const char* const kMergeUsage =
    "Usage: tolvane-cli merge IN1 IN2 ... -o OUT [--format NAME]\n"
    "       tolvane-cli merge OUT IN1 IN2 ... [--format NAME]\n"
    "Joins two or more DEMs that share a grid (datum, zone, spacing) into one\n"
    "and writes it to OUT. Where inputs overlap, the one named later wins; an\n"
    "input that does not fit the first is left out with a line saying why.\n\n"
    "  -o OUT               the merged DEM (without it the first name is OUT)\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides\n"
    "  --answer PROMPT=VALUE answer a question (repeatable)\n"
    "  --quiet              no progress bar\n";

}  // namespace tv::cli
