/*
 * Translates the DTED options of a command line into session answers, stored under the names of
 * the questions they stand for. AddDTEDAnswerAliases has to run before the DEM is read or written,
 * because the answers must be in place when the questions come up.
 */
#include "cli/dted_cli_options.h"

#include "export/dted_writer.h"
#include "import/dted_large_cell.h"

namespace tv {

namespace {
// Joins dialog and field with a dot, the same key that --answer uses for a field of a dialog.
std::string LargeDEMAnswerName(const char* field) { return std::string(kLargeDEMDialog) + "." + field; }
}  // namespace

const std::vector<std::string>& DTEDReadValueOptions() {
  static const std::vector<std::string> options = {"--thin"};
  return options;
}

const std::vector<std::string>& DTEDWriteValueOptions() {
  static const std::vector<std::string> options = {"--lat-interval", "--long-interval"};
  return options;
}

const char* const kDTEDReadOptionsUsage =
    "  --read-entire        read a large DTED cell whole (no thinning)\n"
    "  --thin N             read a large DTED cell thinned by N (1-20)\n";

const char* const kDTEDWriteOptionsUsage =
    "  --lat-interval N     DTED output latitude interval, tenths of a second\n"
    "  --long-interval N    DTED output longitude interval, tenths of a second\n";

void AddDTEDAnswerAliases(cli::Args& args, BatchSession& session) {
  if (args.Flag("--read-entire")) {
    session.SetAnswer(LargeDEMAnswerName(kLargeDEMChoiceField), "Read entire DEM");
  }
  // Thinning needs two answers, the choice and its factor: --thin 6 stores "Thin" and "6". The
  // factor goes on as text, with no range check here.
  if (args.Has("--thin")) {
    session.SetAnswer(LargeDEMAnswerName(kLargeDEMChoiceField), "Thin");
    session.SetAnswer(LargeDEMAnswerName(kLargeDEMFactorField), args.Value("--thin"));
  }
  if (args.Has("--lat-interval")) session.SetAnswer(kDTEDLatIntervalPrompt, args.Value("--lat-interval"));
  if (args.Has("--long-interval"))
    session.SetAnswer(kDTEDLongIntervalPrompt, args.Value("--long-interval"));
}

}  // namespace tv
