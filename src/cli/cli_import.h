// tolvane-cli import KIND IN OUT [options]: the import commands that build a
// DEM of their own and write it as a native file. Each family of formats
// registers its kinds (name, options, runner) in the table below; the
// dispatcher names none of them.
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace tv::cli {

struct ImportKind {
  const char* name;     // the KIND argument, e.g. "lan"
  const char* summary;  // one line in "import -h"
  std::vector<std::string> valueOptions;  // options that take a value
  std::vector<std::string> flags;         // bare flags
  const char* optionsUsage;               // lines describing the options
  // Runs the import of `in` to `out`; returns the exit code.
  int (*run)(Context& ctx, const std::string& in, const std::string& out);
};

// Adds a kind (a second registration under the same name replaces it).
void RegisterImportKind(ImportKind kind);
// Every kind, after each family registered (idempotent).
const std::vector<ImportKind>& ImportKinds();

// Registration of each family; called once by ImportKinds().
void RegisterGISImportKinds();
void RegisterGlobalGridImportKinds();

// The union of every kind's options, for the command table.
std::vector<std::string> ImportValueOptions();
std::vector<std::string> ImportFlags();
const char* ImportUsage();
extern const char* const kImportSummary;
int RunImportCommand(Context& ctx);

// Sets `prompt` to `value` unless an --answer already gave it.
void DefaultAnswer(BatchSession& session, const std::string& prompt, const std::string& value);

}  // namespace tv::cli
