// tolvane-cli convert IN OUT [--format NAME]: the Export "DEM" command
// without the window. IN goes through the loader, OUT through the writer the
// format dialog would have run.
#include <ostream>

#include "commands/cli.h"
#include "commands/cli_convert.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "export/export_dispatcher.h"
#include "export/writer_registry.h"
#include "import/import_readers.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

const tDEMWriterInfo* WriterForExtension(const std::string& path) {
  const std::string ext = SplitPath(path).ext;
  if (ext.empty()) return nullptr;
  for (const auto& w : RegisteredWriters())
    for (const auto& e : w.extensions)
      if (e == ext && w.write) return &w;
  return nullptr;
}

}  // namespace

int RunConvert(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 2) {
    ctx.err << "tolvane-cli convert: wants IN and OUT (see tolvane-cli convert -h)\n";
    return kExitFailed;
  }
  // Friendlier spellings of the questions a conversion meets most.
  if (ctx.args.Has("--all-missing"))
    ctx.session.SetAnswer("DEM is all missing data.  Proceed", ctx.args.Value("--all-missing"));
  if (ctx.args.Flag("--overwrite")) ctx.session.SetAnswer("Overwrite file", "yes");

  RegisterImportReaders();
  RegisterExportWriters();
  const std::string& in = pos[0];
  const std::string& out = pos[1];

  const tDEMWriterInfo* writer = nullptr;
  if (ctx.args.Has("--format")) {
    const std::string name = ctx.args.Value("--format");
    writer = FindWriterByName(name);
    if (!writer || !writer->write) {
      ctx.err << "tolvane-cli convert: no writer for the format \"" << name
              << "\" (tolvane-cli formats lists them)\n";
      return kExitFailed;
    }
  } else {
    writer = WriterForExtension(out);
    if (!writer) {
      ctx.err << "tolvane-cli convert: cannot tell the format of \"" << out
              << "\" from its extension; name it with --format\n";
      return kExitFailed;
    }
  }
  if (!FileExists(in)) {
    ctx.err << "tolvane-cli convert: no such file \"" << in << "\"\n";
    return kExitFailed;
  }

  int slot = 0;
  std::string fileName = in;
  if (!LoadDEM(slot, "DEM to export", fileName)) {
    ctx.err << "tolvane-cli convert: could not read \"" << in << "\"\n";
    CloseAllDEMs();
    return kExitFailed;
  }
  std::string target = out;
  tWriteOutcome outcome = RunExportWriter(*writer, slot, target);
  CloseAllDEMs();
  if (outcome != tWriteOutcome::Written) {
    ctx.err << "tolvane-cli convert: \"" << out << "\" was not written\n";
    return kExitFailed;
  }
  return kExitDone;
}

const char* const kConvertUsage =
    "Usage: tolvane-cli convert IN OUT [--format NAME] [options]\n"
    "Reads the DEM IN with the loader of the window (any format it reads) and\n"
    "writes it to OUT.\n\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides: .dem and\n"
    "                       .DEM mean the native format (use --format usgs for\n"
    "                       a USGS ASCII DEM)\n"
    "  --all-missing yes|no write a DEM that holds no elevation at all\n"
    "  --overwrite          replace OUT when a writer asks\n"
    "  --answer PROMPT=VALUE answer any other question (repeatable)\n"
    "  --quiet              no progress bar\n\n"
    "Exit codes: 0 written, 1 failed, 2 a question needs an --answer.\n";

}  // namespace tv::cli
