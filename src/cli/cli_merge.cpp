// tolvane-cli merge IN1 IN2 ... -o OUT (or the older OUT IN1 IN2 ...): DEMs
// on one grid joined into OUT.
#include <ostream>

#include "cli/cli_grid.h"
#include "cli/cli_output.h"
#include "core/grid_ops.h"
#include "core/open_dems.h"
#include "shell/paths.h"

namespace tv::cli {

// Arguments, writer and input files are checked before the merge, so a simple mistake costs no
// loading. From the merge on, each exit closes the open DEMs, directly or through WriteSlot.
int RunMergeCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  const bool named = ctx.args.Has("-o");
  // With -o every positional is an input; without it the first is the output. "merge A B -o M" and
  // "merge M A B" both give target M and inputs A and B.
  const std::string target = named ? ctx.args.Value("-o") : pos.empty() ? "" : pos[0];
  // The offset stays 0 for an empty list, because begin() + 1 would then lie beyond the end.
  std::vector<std::string> inputs(pos.begin() + (named || pos.empty() ? 0 : 1), pos.end());
  if (target.empty() || inputs.size() < 2) {
    ctx.err << "tolvane-cli merge: wants at least two inputs and an output: merge IN1 IN2 ... -o OUT"
               " (or merge OUT IN1 IN2 ...)\n";
    return kExitFailed;
  }
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "merge", target);
  if (!writer) return kExitFailed;
  // A name that does not exist ends the run even with --skip-bad, which covers just the inputs
  // that the merge itself drops.
  for (const auto& in : inputs)
    if (!FileExists(in)) {
      ctx.err << "tolvane-cli merge: no such file \"" << in << "\"\n";
      return kExitFailed;
    }
  tMergeReport report;
  const int slot = MergeDEMs(inputs, true, ctx.args.Flag("--keep-missing"), report);
  // An input left out is an error unless the user allowed it.
  const bool skipBad = ctx.args.Flag("--skip-bad");
  // Dropped inputs are listed before the outcome is decided, so the reasons appear even when
  // nothing is merged.
  for (const auto& d : report.dropped)
    ctx.err << "tolvane-cli merge: " << (skipBad ? "left out " : "") << "\"" << d.file
            << "\": " << d.reason << "\n";
  if (slot <= 0) {
    ctx.err << "tolvane-cli merge: nothing could be merged\n";
    CloseAllDEMs();
    return kExitFailed;
  }
  // Which inputs fit is known only after the merge, so the joined DEM already exists here and is
  // closed unwritten.
  if (!report.dropped.empty() && !skipBad) {
    ctx.err << "tolvane-cli merge: " << report.dropped.size()
            << " input(s) could not be merged; nothing written (--skip-bad merges the rest)\n";
    CloseAllDEMs();
    return kExitFailed;
  }
  const int merged = int(inputs.size() - report.dropped.size());
  // The summary goes to standard error, which keeps standard output free for the DEM when OUT is
  // "-". Five inputs with one dropped read "4 inputs merged", and counts of zero are left out.
  ctx.err << "tolvane-cli merge: " << merged << " inputs merged";
  if (report.setToSeaLevel > 0) ctx.err << "; " << report.setToSeaLevel << " missing cells set to 0 (sea level)";
  if (report.filledFromNeighbours > 0)
    ctx.err << "; " << report.filledFromNeighbours << " missing cells filled from their neighbours";
  if (report.overflowed > 0) ctx.err << "; " << report.overflowed << " values too large, left missing";
  ctx.err << "\n";
  return WriteSlot(ctx, "merge", *writer, slot, target);
}

const char* const kMergeUsage =
    "Usage: tolvane-cli merge IN1 IN2 ... -o OUT [--format NAME]\n"
    "       tolvane-cli merge OUT IN1 IN2 ... [--format NAME]\n"
    "Joins two or more DEMs that share a grid (datum, zone, spacing) into one\n"
    "and writes it to OUT. Where inputs overlap, the one named later wins; an\n"
    "input that does not fit the first fails the run, saying why.\n\n"
    "  -o OUT               the merged DEM (without it the first name is OUT)\n"
    "  --skip-bad           merge the inputs that fit and leave out the others\n"
    "                       (without it an input that cannot join fails the run)\n"
    "  --keep-missing       leave missing cells missing: without it the settings'\n"
    "                       fill switches (missing to sea level, fill holes on\n"
    "                       merge) fill them, and the summary line says how many\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides\n"
    "  --answer PROMPT=VALUE answer a question (repeatable)\n"
    "  --quiet              no progress bar\n";

}  // namespace tv::cli
