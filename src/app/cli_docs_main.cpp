// tolvane-cli-docs DIR: writes DIR/man1/tolvane-cli.1, a page per command
// (DIR/man1/tolvane-cli-COMMAND.1) and DIR/completion/tolvane-cli, all from
// the help text the tool prints. The build runs it; the pages are installed.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/cli_docs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tolvane-cli-docs DIR\n";
    return 1;
  }
  namespace fs = std::filesystem;
  const fs::path dir = argv[1];
  std::error_code ec;
  fs::create_directories(dir / "man1", ec);
  fs::create_directories(dir / "completion", ec);
  bool ok = true;
  auto write = [&](const fs::path& path, auto&& body) {
    std::ofstream out(path);
    body(out);
    out.close();
    if (!out) {
      std::cerr << "tolvane-cli-docs: cannot write " << path.string() << "\n";
      ok = false;
    }
  };
  write(dir / "man1" / "tolvane-cli.1", [](std::ostream& o) { tv::cli::WriteMainManPage(o); });
  for (const auto& c : tv::cli::Commands())
    write(dir / "man1" / (std::string("tolvane-cli-") + c.name + ".1"),
          [&](std::ostream& o) { tv::cli::WriteCommandManPage(c, o); });
  write(dir / "completion" / "tolvane-cli", [](std::ostream& o) { tv::cli::WriteBashCompletion(o); });
  return ok ? 0 : 1;
}
