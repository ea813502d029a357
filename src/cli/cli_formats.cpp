// tolvane-cli formats: what the loader reads and what convert writes.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_formats.h"
#include "cli/cli_import.h"
#include "core/reader_registry.h"
#include "export/writer_registry.h"

namespace tv::cli {

namespace {

std::string Padded(std::string s, std::size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s + " ";
}

}  // namespace

int RunFormats(Context& ctx) {
  std::ostream& out = ctx.out;
  out << "Reads (by extension, else by trying each reader in turn):\n";
  for (const auto& r : RegisteredReaders()) {
    std::string how;
    for (const auto& e : r.extensions) how += (how.empty() ? "" : " ") + e;
    if (r.inChain) {
      std::string names;
      for (const auto& e : r.chainExtensions) names += (names.empty() ? "" : " ") + e;
      const std::string chain = names.empty() ? "any name, by content"
                                              : names + " when no other reader takes the file";
      how += how.empty() ? chain : "; " + chain;
    }
    out << "  " << Padded(r.name, 22) << how << "\n";
  }
  // Formats the window reads through a command of their own (the import
  // menu) rather than the loader.
  out << "\nImports (tolvane-cli import KIND IN OUT):\n";
  for (const auto& k : ImportKinds()) out << "  " << Padded(k.name, 22) << k.summary << "\n";
  out << "\nArchives (.zip, .gz, .tar.gz, .tgz, .tar) given to convert, info or render are\n"
         "unpacked and the DEM inside read (--member NAME when there are several).\n";
  // The writer table is in the dialog's order, the writers without an item
  // (DTED) last.
  out << "\nWrites (convert --format NAME):\n";
  for (const auto& w : RegisteredWriters()) {
    std::string line = "  " + Padded(w.cliName, 22) + w.caption;
    if (!w.extensions.empty()) {
      line += " (";
      for (std::size_t i = 0; i < w.extensions.size(); ++i) line += (i ? " " : "") + w.extensions[i];
      line += ")";
    }
    if (!w.write) line += "  [not in this build yet]";
    out << line << "\n";
  }
  return kExitDone;
}

const char* const kFormatsUsage =
    "Usage: tolvane-cli formats\n"
    "Lists the DEM formats the loader reads and the names convert --format takes.\n";

}  // namespace tv::cli
