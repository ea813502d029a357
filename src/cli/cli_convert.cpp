// tolvane-cli convert IN OUT [--format NAME]: the Export "DEM" command
// without the window. IN goes through the loader, OUT through the writer the
// format dialog would have run.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_convert.h"
#include "cli/cli_convert_batch.h"
#include "cli/cli_output.h"
#include "commands/export_dispatcher.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "export/bsq_writer.h"
#include "export/point_writer.h"
#include "export/writer_registry.h"
#include "geodesy/projection_params.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

// The point and raster writers' choices. Where the window would preselect
// a choice and no option names one, the preselection stands; the question
// of a DEM covering several UTM zones still needs an answer.
bool AddExportAnswers(Context& ctx) {
  // The key names one field of the dialog. An option is set whether or not --answer spoke for the
  // field; the default is set only when neither the field nor the whole dialog has an answer yet.
  const std::string zFormatAnswer = std::string(kPointOptionsDialog) + "." + kZFormatField;
  if (ctx.args.Has("--z-format")) {
    const std::string text = ctx.args.Value("--z-format");
    int choice = 0;
    if (!ParseZFormat(text, choice)) {
      ctx.err << "tolvane-cli convert: --z-format wants default, meters, meters-float or "
                 "decimeters (or 0 to 3), not \"" << text << "\"\n";
      return false;
    }
    ctx.session.SetAnswer(zFormatAnswer, IntToText(choice));
  } else if (!ctx.session.HasAnswer(zFormatAnswer) && !ctx.session.HasAnswer(kPointOptionsDialog)) {
    ctx.session.SetAnswer(zFormatAnswer, "0");
  }
  if (ctx.args.Has("--missing-value")) {
    const std::string text = ctx.args.Value("--missing-value");
    std::int16_t value = 0;
    if (!TextToInt16(text, value)) {
      ctx.err << "tolvane-cli convert: --missing-value wants a whole number from -32768 to 32767, not \""
              << text << "\"\n";
      return false;
    }
    // The answer is built from the parsed 16-bit number, not from the text as typed, so a text
    // that did not parse never reaches the writer.
    ctx.session.SetAnswer(kPromptMissingValue, IntToText(value));
  } else if (!ctx.session.HasAnswer(kPromptMissingValue)) {
    ctx.session.SetAnswer(kPromptMissingValue, IntToText(kMissingElev));
  }
  // OK accepts the dialog as it is preset, so it is given only when the user has said nothing
  // about this dialog.
  if (!ctx.session.HasAnswer(kBSQDetailsDialog)) ctx.session.SetAnswer(kBSQDetailsDialog, "OK");
  return true;
}

}  // namespace

int RunConvert(Context& ctx) {
  // Tested before the positionals are counted, since a batch takes any number of inputs and has no
  // OUT among them.
  if (ctx.args.Has(kOutDirOption)) return RunConvertBatch(ctx);
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 2) {
    ctx.err << "tolvane-cli convert: wants IN and OUT, or IN... --out-dir DIR (see tolvane-cli "
               "convert -h)\n";
    return kExitFailed;
  }
  return ConvertOneFile(ctx, pos[0], pos[1]);
}

// Works in a fixed order: answers, writer, load, write. Questions come up in the later steps and
// are met from the session, so an answer set after them would be too late. RunConvert calls this
// directly, while the batch calls it in a child process for each file, so it must not assume that
// ctx's positionals are `in` and `out`. When the load fails `cells` is left as it was.
int ConvertOneFile(Context& ctx, const std::string& in, const std::string& out,
                   std::int64_t* cells) {
  // Friendlier spellings of the questions a conversion meets most.
  if (ctx.args.Has("--all-missing"))
    ctx.session.SetAnswer(kPromptAllMissingProceed, ctx.args.Value("--all-missing"));
  if (ctx.args.Flag("--overwrite")) ctx.session.SetAnswer(kPromptOverwriteFile, "yes");
  if (!AddExportAnswers(ctx)) return kExitFailed;

  // Settled before the load, so that a wrong format name costs no time reading a large input.
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "convert", out);
  if (!writer) return kExitFailed;
  // Slot 0 is a failed load. Everything open is closed then, so that no DEM is left behind for a
  // later call in the same process.
  const int slot = LoadInput(ctx, "convert", in, "DEM to export");
  if (slot == 0) {
    CloseAllDEMs();
    return kExitFailed;
  }
  // The writers' projection dialog keeps its preselection. It is answered
  // only now: a reader that asks where its file lies must get the user's
  // answer, never the preselection.
  if (!ctx.session.HasAnswer(kProjectionParamsDialog)) ctx.session.SetAnswer(kProjectionParamsDialog, "OK");
  // Counted once the load has succeeded, so a write that fails still leaves the number of cells
  // read. One factor is widened before the product: 50000 by 50000 cells make 2500000000, more
  // than a 32-bit int holds.
  if (const tDEMDataSet* dem = OpenDEMs(slot); dem && cells)
    *cells = std::int64_t(dem->DEMHeader.ColCount) * dem->DEMHeader.RowCount;
  const int code = WriteSlot(ctx, "convert", *writer, slot, out);
  // The note goes to err because out may be carrying the DEM itself, when OUT is "-".
  if (code == kExitDone && ctx.verbosity > 0) ctx.err << "tolvane-cli convert: wrote \"" << out << "\"\n";
  return code;
}

const char* const kConvertUsage =
    "Usage: tolvane-cli convert IN OUT [--format NAME] [options]\n"
    "       tolvane-cli convert IN... --out-dir DIR --format NAME [--jobs N]\n"
    "                   [--recursive] [--skip-existing] [--report FILE.csv|.json]\n"
    "Reads the DEM IN with the loader of the window (any format it reads) and\n"
    "writes it to OUT. IN and OUT may not be the same file. IN \"-\" is standard\n"
    "input; OUT \"-\" is standard output for the formats that write a stream\n"
    "(xyz-utm, xyz-latlong, xyz-longlat, usgs).\n\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides: .dem and\n"
    "                       .DEM mean the native format (use --format usgs for\n"
    "                       a USGS ASCII DEM, --format bsq for a 16-bit BSQ\n"
    "                       raster); .obj means obj\n"
    "  --z-format CHOICE    elevations of point files: default (as stored),\n"
    "                       meters, meters-float or decimeters\n"
    "  --missing-value N    BSQ value of missing cells (default 32767)\n"
    "  --all-missing yes|no write a DEM that holds no elevation at all\n"
    "  --overwrite          accepted for scripts: convert replaces an existing OUT\n"
    "                       whole in any case\n"
    "  --answer PROMPT=VALUE answer any other question (repeatable), e.g.\n"
    "                       --answer \"DEM covers 2 UTM zones; proceed=yes\"\n"
    "\nMany files at once (with --out-dir):\n"
    "  --out-dir DIR        write each IN to DIR/NAME.EXT (NAME: IN's name without\n"
    "                       its extension; EXT: the format's); a file there is\n"
    "                       replaced unless --skip-existing keeps it\n"
    "  --jobs N             convert N files at a time (default: the number of\n"
    "                       processors); one failure does not stop the others\n"
    "  --recursive          a folder among the INs gives every file below it (the\n"
    "                       folders below it are made again under DIR)\n"
    "  --skip-existing      leave an output that is newer than its input\n"
    "  --report FILE        one row per input (input, output, status, reason,\n"
    "                       cells, seconds): CSV, or JSON when FILE ends in .json\n"
    "A summary (converted, skipped, failed with reasons) ends the run on\n"
    "standard error; exit 0 only when every input was converted or skipped.\n";

}  // namespace tv::cli
