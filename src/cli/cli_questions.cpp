/*
 * Turns a question nobody answered into one line on the error stream and an exit code. A table
 * pairs prompts with the option that answers each. ReportUnansweredQuestion settles the overwrite
 * prompt first, then looks the prompt up in the table and checks the parsed arguments, so that a
 * refused option value is told apart from an option that was not given.
 */
#include "cli/cli_questions.h"

#include <ostream>

#include "cli/fixed_grid_cli_options.h"
#include "export/dted_writer.h"
#include "import/fixed_binary_reader.h"
#include "shell/prompts.h"

namespace tv::cli {

namespace {

// Rows are found by prompt, not by option: the two fixed-grid prompts share --fixed-grid, so an
// option name does not identify one row.
constexpr tDedicatedOption kDedicatedOptions[] = {
    {kPromptOverwriteFile, "--overwrite", "--overwrite"},
    {kPromptAllMissingProceed, "--all-missing", "--all-missing yes|no"},
    {kDTEDLatIntervalPrompt, "--lat-interval", "--lat-interval N (tenths of a second)"},
    {kDTEDLongIntervalPrompt, "--long-interval", "--long-interval N (tenths of a second)"},
    {kVurezoPrompt, "--fixed-grid", "--fixed-grid vurezo|roraredu|no"},
    {kRoraredoPrompt, "--fixed-grid", "--fixed-grid vurezo|roraredu|no"},
};

// Compares the text, not the pointers. Null means that the question has no option of its own and
// only --answer is left to suggest.
const tDedicatedOption* DedicatedOptionFor(const std::string& prompt) {
  for (const auto& d : kDedicatedOptions)
    if (prompt == d.prompt) return &d;
  return nullptr;
}

}  // namespace

std::span<const tDedicatedOption> DedicatedOptions() { return kDedicatedOptions; }

int ReportUnansweredQuestion(const std::string& command, const UnansweredQuestion& q,
                             const Args& args, std::ostream& err) {
  const std::string who = "tolvane-cli " + command + ": ";
  // An existing output is the same refusal for every command.
  if (q.Prompt() == kPromptOverwriteFile) {
    err << who << "the output exists; --overwrite replaces it (nothing was written)\n";
    return kExitFailed;
  }
  const tDedicatedOption* d = DedicatedOptionFor(q.Prompt());
  // Tested before the hint below, so that a user who gave --lat-interval with a refused value sees
  // that value quoted and is not told to add the option.
  if (d && args.Has(d->option)) {
    err << who << d->option << " \"" << args.Value(d->option) << "\" is not accepted (" << q.what()
        << "); see tolvane-cli help " << command << "\n";
    return kExitFailed;
  }
  if (d) {
    err << who << q.what() << "; answer it with " << d->form << " (or --answer \"" << q.Prompt()
        << "=...\")\n";
    return kExitNeedsAnswer;
  }
  err << who << q.what() << "; answer it with --answer \"" << q.Prompt() << "=...\"\n";
  return kExitNeedsAnswer;
}

}  // namespace tv::cli
