/*
 * Maps the three values of --fixed-grid to yes and no answers for the two questions about
 * headerless grids, ignoring case and surrounding blanks.
 */
#include "cli/fixed_grid_cli_options.h"

#include "geodesy/projection_params.h"
#include "import/fixed_binary_reader.h"
#include "shell/text.h"

namespace tv {

const char* const kFixedGridOptionUsage =
    "  --fixed-grid KIND    a headerless .BIN/.BIL grid: vurezo (the fixed\n"
    "                       2380 x 1970 grid), roraredu (its layout from the\n"
    "                       answers \"Num cols\", \"Num rows\", ...) or no\n";

bool AddFixedGridAnswerAlias(cli::Args& args, BatchSession& session) {
  if (!args.Has(kFixedGridOption)) return true;
  const std::string v = UpperCase(Trim(args.Value(kFixedGridOption)));
  if (v == "VUREZO") {
    session.SetAnswer(kVurezoPrompt, "yes");
  } else if (v == "RORAREDU") {
    session.SetAnswer(kVurezoPrompt, "no");
    session.SetAnswer(kRoraredoPrompt, "yes");
    // The layout dialog is confirmed as it stands unless the session already holds an answer for
    // it. Answers given with --answer must therefore be stored before this call to be respected.
    if (!session.HasAnswer(kProjectionParamsDialog)) session.SetAnswer(kProjectionParamsDialog, "ok");
  } else if (v == "NO") {
    session.SetAnswer(kVurezoPrompt, "no");
    session.SetAnswer(kRoraredoPrompt, "no");
  } else {
    return false;
  }
  return true;
}

}  // namespace tv
