/*
 * Keeps a table of import kinds and runs the one named on the command line. The help text, the
 * option lists and the dispatcher are all built from that table, so a new kind needs only a
 * registration. Readers go through ImportKinds, which fills the table on its first call. The
 * dispatcher checks that kind, options and input file fit together and leaves the import itself to
 * the kind's runner.
 */
#include "cli/cli_import.h"

#include <algorithm>
#include <ostream>

#include "shell/paths.h"
#include "shell/prompts.h"

namespace tv::cli {

namespace {

// A static inside the function is built on first use, so registering does not depend on the order
// in which source files initialise their globals.
std::vector<ImportKind>& Table() {
  static std::vector<ImportKind> kinds;
  return kinds;
}

// Keeps the order of first appearance. An option shared by several kinds, such as --zone, enters
// the list once.
void AddUnique(std::vector<std::string>& to, const std::vector<std::string>& from) {
  for (const auto& o : from)
    if (std::find(to.begin(), to.end(), o) == to.end()) to.push_back(o);
}

}  // namespace

void RegisterImportKind(ImportKind kind) {
  auto& t = Table();
  for (auto& k : t)
    if (std::string(k.name) == kind.name) {
      // Replacing in place keeps the kind's position, and with it the order of the help text.
      k = std::move(kind);
      return;
    }
  t.push_back(std::move(kind));
}

const std::vector<ImportKind>& ImportKinds() {
  // The initialiser runs once. The functions called in it must not call ImportKinds themselves, as
  // that would re-enter the initialisation of this static; RegisterImportKind uses Table for that
  // reason.
  static const bool registered = [] {
    RegisterGlobalGridImportKinds();
    RegisterGISImportKinds();
    return true;
  }();
  (void)registered;
  return Table();
}

std::vector<std::string> ImportValueOptions() {
  std::vector<std::string> all;
  for (const auto& k : ImportKinds()) AddUnique(all, k.valueOptions);
  return all;
}

std::vector<std::string> ImportFlags() {
  std::vector<std::string> all;
  for (const auto& k : ImportKinds()) AddUnique(all, k.flags);
  return all;
}

constexpr const char* kOverwriteOption = "--overwrite";

const char* const kImportSummary =
    "imports a global or GIS grid with its own import command into a native DEM";

const char* ImportUsage() {
  // The text is kept in a static string because the caller gets a bare pointer into it.
  static const std::string usage = [] {
    std::string u =
        "Usage: tolvane-cli import KIND IN OUT [options]\n"
        "Imports IN with the window's import command of KIND and writes the DEM\n"
        "as a native file OUT (the Alberta import writes its point files into the\n"
        "folder OUT).\n\nKinds:\n";
    for (const auto& k : ImportKinds()) {
      std::string name = k.name;
      // Pads to ten characters so the summaries line up: "lan" gets seven spaces. The max keeps a
      // longer name from being cut.
      name.resize(std::max<std::size_t>(name.size(), 10), ' ');
      u += "  " + name + "  " + k.summary + "\n";
    }
    u += "\nOptions (each kind takes those that apply to it):\n";
    // Kinds of one family can share an options text. The comparison is by content, so a shared
    // text is printed once.
    std::vector<std::string> seen;
    for (const auto& k : ImportKinds())
      if (k.optionsUsage && std::find(seen.begin(), seen.end(), k.optionsUsage) == seen.end()) {
        seen.push_back(k.optionsUsage);
        u += k.optionsUsage;
      }
    u += "  --overwrite          replace OUT when it exists (every kind; without it\n"
         "                       an existing OUT is a question: exit 2)\n"
         "  --answer PROMPT=VALUE answer any other question (repeatable)\n"
         "  --quiet              no progress bar\n\n"
         "Exit codes: 0 written, 1 failed, 2 a question needs an --answer.\n";
    return u;
  }();
  return usage.c_str();
}

void DefaultAnswer(BatchSession& session, const std::string& prompt, const std::string& value) {
  if (!session.HasAnswer(prompt)) session.SetAnswer(prompt, value);
}

int RunImportCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 3) {
    ctx.err << "tolvane-cli import: wants KIND, IN and OUT (see tolvane-cli import -h)\n";
    return kExitFailed;
  }
  // Points into the table, so no kind may be registered while the command runs.
  const ImportKind* kind = nullptr;
  for (const auto& k : ImportKinds())
    if (pos[0] == k.name) kind = &k;
  if (!kind) {
    ctx.err << "tolvane-cli import: unknown kind \"" << pos[0] << "\"; kinds:";
    for (const auto& k : ImportKinds()) ctx.err << " " << k.name;
    ctx.err << "\n";
    return kExitFailed;
  }
  // Options of another kind are refused rather than silently ignored.
  for (const auto& o : ImportValueOptions())
    if (ctx.args.Has(o) &&
        std::find(kind->valueOptions.begin(), kind->valueOptions.end(), o) == kind->valueOptions.end()) {
      ctx.err << "tolvane-cli import " << kind->name << ": " << o << " does not apply\n";
      return kExitFailed;
    }
  // --overwrite is exempt because it is accepted for every kind, including those that do not list
  // it.
  for (const auto& o : ImportFlags())
    if (ctx.args.Flag(o) && o != kOverwriteOption &&
        std::find(kind->flags.begin(), kind->flags.end(), o) == kind->flags.end()) {
      ctx.err << "tolvane-cli import " << kind->name << ": " << o << " does not apply\n";
      return kExitFailed;
    }
  // --overwrite means the same for every kind: an existing OUT is replaced.
  if (ctx.args.Flag(kOverwriteOption)) ctx.session.SetAnswer(kPromptOverwriteFile, "yes");
  if (!FileExists(pos[1])) {
    ctx.err << "tolvane-cli import: no such file \"" << pos[1] << "\"\n";
    return kExitFailed;
  }
  return kind->run(ctx, pos[1], pos[2]);
}

}  // namespace tv::cli
