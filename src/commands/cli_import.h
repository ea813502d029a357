// "tolvane-cli import KIND IN OUT": the Import menu's commands of their own
// (global grids, GIS grids, ...) without the window. Each family of kinds
// lives in its own file and adds itself to the table in cli_import.cpp.
#pragma once

#include <string>
#include <vector>

#include "commands/cli.h"

namespace tv::cli {

struct ImportKind {
  const char* name;     // "gtopo30"
  const char* summary;  // one line for "import -h"
  // Runs the import of IN into the native DEM OUT; answers of the command
  // line (--nw, --se, --answer) are already in ctx.session.
  int (*run)(Context& ctx, const std::string& in, const std::string& out);
};

// Every kind, in the order "import -h" lists them.
const std::vector<ImportKind>& ImportKinds();

// Families of kinds (one file each).
void AddGlobalGridImportKinds(std::vector<ImportKind>& kinds);

int RunImportCommand(Context& ctx);
extern const char* const kImportSummary;
const char* ImportUsage();
// The value options of every kind.
const std::vector<std::string>& ImportValueOptions();

}  // namespace tv::cli
