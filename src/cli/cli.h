// The batch tool's subcommands: one per job, each with its own options and
// "-h". Subcommands are listed in cli_table.cpp.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "core/read_window.h"

#include "shell/batch_session.h"

namespace tv::cli {

// Exit codes of the tool.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitNeedsAnswer = 2;

// A subcommand's view of its command line. Options are "--name value",
// "--name=value" or bare flags ("-q" and "-v" stand for "--quiet" and
// "--verbose"); everything else is positional.
class Args {
public:
  // `flagOptions`, when given, lists the bare flags the command knows; any
  // other "-x" or "--name" is reported by Unknown().
  Args(std::vector<std::string> argv, std::vector<std::string> valueOptions,
       std::vector<std::string> flagOptions = {});
  bool Flag(const std::string& name) const;  // "--json", "-h"
  // Last value of an option, or `fallback`.
  std::string Value(const std::string& name, const std::string& fallback = "") const;
  bool Has(const std::string& name) const;
  std::vector<std::string> Values(const std::string& name) const;  // repeated option
  const std::vector<std::string>& Positionals() const { return positionals_; }
  // Options not known to the subcommand; empty when all were understood.
  const std::vector<std::string>& Unknown() const { return unknown_; }

private:
  std::vector<std::string> flags_, positionals_, unknown_;
  std::multimap<std::string, std::string> values_;
};

struct Context {
  Args& args;
  BatchSession& session;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // -1 with --quiet, 1 with --verbose, else 0.
  int verbosity = 0;
  // The part of each input file to keep (--window, --box, --thin).
  tReadWindow window = {};
};

struct Command {
  const char* name;
  const char* summary;  // one line for "--help"
  const char* usage;    // shown by "<name> -h"
  std::vector<std::string> valueOptions;  // options that take a value
  int (*run)(Context&);
  // Commands that load DEMs also take the readers' answer aliases (such as
  // --thin N for a very large DTED cell).
  bool loadsDEMs = false;
  std::vector<std::string> flags = {};  // bare flags besides -h, --help, --quiet
};

const std::vector<Command>& Commands();

// The text "COMMAND -h" prints, the command's own usage followed by the
// options every command of its kind takes. Man pages are made from it.
std::string CommandHelpText(const Command& command);
// The text "tolvane-cli --help" prints.
std::string MainHelpText();

// The whole tool: parses argv, installs the batch session, runs one
// subcommand and returns the exit code.
int Main(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tv::cli
