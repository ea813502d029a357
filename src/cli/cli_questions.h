// What the batch tool says about a question nobody answered: the option
// that answers it when the command has one, else --answer. A value given to
// that option that the question refused is a bad option value (exit 1),
// not a question left open (exit 2).
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "cli/cli.h"
#include "shell/session.h"

namespace tv::cli {

// A question that an option of its own answers.
struct tDedicatedOption {
  const char* prompt;
  const char* option;  // as given on the command line
  const char* form;    // as the hint shows it
};

// The questions the batch tool answers through options of their own.
std::span<const tDedicatedOption> DedicatedOptions();

// Reports `q` for `command` on `err` and returns the exit code.
int ReportUnansweredQuestion(const std::string& command, const UnansweredQuestion& q,
                             const Args& args, std::ostream& err);

}  // namespace tv::cli
