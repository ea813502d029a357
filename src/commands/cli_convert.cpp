// tolvane-cli convert IN OUT [--format NAME]: the Export "DEM" command
// without the window. IN goes through the loader, OUT through the writer the
// format dialog would have run.
#include <ostream>

#include "commands/cli.h"
#include "commands/cli_convert.h"
#include "commands/cli_output.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "export/export_dispatcher.h"
#include "export/writer_registry.h"
#include "import/import_readers.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv::cli {

// Checks the arguments, picks the writer, loads IN into a slot and writes that slot to OUT. The
// DEMs are closed on both ways out after a load attempt: here when it fails, in WriteSlot
// otherwise.
int RunConvert(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 2) {
    ctx.err << "tolvane-cli convert: wants IN and OUT (see tolvane-cli convert -h)\n";
    return kExitFailed;
  }
  // Friendlier spellings of the questions a conversion meets most.
  if (ctx.args.Has("--all-missing"))
    ctx.session.SetAnswer("DEM is all missing data.  Proceed", ctx.args.Value("--all-missing"));
  // Without the flag no answer is stored, so the question stays open for --answer.
  if (ctx.args.Flag("--overwrite")) ctx.session.SetAnswer("Overwrite file", "yes");

  // Registration must come before ChooseWriter, which searches the registered writers, and before
  // LoadInput, which needs the readers.
  RegisterImportReaders();
  RegisterExportWriters();
  const std::string& in = pos[0];
  const std::string& out = pos[1];

  // Chosen before loading, so an unknown format is reported without first reading a DEM that may
  // be large.
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "convert", out);
  if (!writer) return kExitFailed;
  const int slot = LoadInput(ctx, "convert", in, "DEM to export");
  // Slot 0 is LoadInput's sign of failure; the message is already on ctx.err.
  if (slot == 0) {
    CloseAllDEMs();
    return kExitFailed;
  }
  return WriteSlot(ctx, "convert", *writer, slot, out);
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
