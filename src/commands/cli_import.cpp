// tolvane-cli import KIND IN OUT: finds the kind in the table and runs it.
#include "commands/cli_import.h"

#include <algorithm>
#include <ostream>

#include "core/open_dems.h"
#include "shell/paths.h"

namespace tv::cli {

// The table is filled once, on first use, and not changed afterwards, so pointers to its entries
// stay valid. A new family of kinds needs its Add function called here; usage text, lookup and
// error message all read this table.
const std::vector<ImportKind>& ImportKinds() {
  static const std::vector<ImportKind> kinds = [] {
    std::vector<ImportKind> k;
    AddGlobalGridImportKinds(k);
    return k;
  }();
  return kinds;
}

const std::vector<std::string>& ImportValueOptions() {
  static const std::vector<std::string> options = {"--nw", "--se"};
  return options;
}

const char* const kImportSummary = "imports a global grid or GIS grid into a native DEM";

const char* ImportUsage() {
  // Static because the function returns c_str(): a local string would be gone when the caller
  // reads the text.
  static const std::string usage = [] {
    std::string u =
        "Usage: tolvane-cli import KIND IN OUT [options]\n"
        "Runs one of the Import menu's own commands on IN and writes the native DEM\n"
        "OUT. KIND is one of:\n";
    for (const ImportKind& k : ImportKinds()) {
      std::string name = k.name;
      // Pads short names to nine characters; taking the larger size keeps longer names from being
      // cut.
      name.resize(std::max<std::size_t>(name.size(), 9), ' ');
      u += "  " + name + " " + k.summary + "\n";
    }
    u += "\n"
         "  --nw LAT,LON          north-west corner of the window (gtopo30, globe);\n"
         "                        default the tile's north-west corner\n"
         "  --se LAT,LON          south-east corner of the window; default 1000 cells\n"
         "                        south-east of the north-west corner\n"
         "  --answer PROMPT=VALUE answer a question (repeatable), e.g.\n"
         "                        \"Prime meridian left side of map=no\"\n"
         "  --quiet               no progress bar\n\n"
         "Exit codes: 0 written, 1 failed, 2 a question needs an --answer.\n";
    return u;
  }();
  return usage.c_str();
}

// Checks the argument count, then the kind, then the input file, so the kind's function runs with
// an existing IN.
int RunImportCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 3) {
    ctx.err << "tolvane-cli import: wants KIND, IN and OUT (see tolvane-cli import -h)\n";
    return kExitFailed;
  }
  const ImportKind* kind = nullptr;
  for (const ImportKind& k : ImportKinds())
    if (pos[0] == k.name) kind = &k;
  if (!kind) {
    ctx.err << "tolvane-cli import: unknown kind \"" << pos[0] << "\"; one of:";
    for (const ImportKind& k : ImportKinds()) ctx.err << " " << k.name;
    ctx.err << "\n";
    return kExitFailed;
  }
  if (!FileExists(pos[1])) {
    ctx.err << "tolvane-cli import: no such file \"" << pos[1] << "\"\n";
    return kExitFailed;
  }
  // The code is kept while the DEMs are closed, so cleanup happens whether the import succeeded or
  // not, and the kind's own exit code reaches the caller unchanged.
  const int code = kind->run(ctx, pos[1], pos[2]);
  CloseAllDEMs();
  return code;
}

}  // namespace tv::cli
