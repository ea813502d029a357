/*
 * Holds the steps that commands producing a DEM share: choose a writer, load the input into a
 * slot, write the slot out. Each step prints its own error, prefixed with the command's name, so
 * callers just return a failure code. Writers must be registered before ChooseWriter is called.
 */
#include "commands/cli_output.h"

#include <ostream>

#include "commands/archive_input.h"

#include "core/open_dems.h"
#include "export/export_dispatcher.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

const tDEMWriterInfo* WriterForExtension(const std::string& path) {
  const std::string ext = SplitPath(path).ext;
  if (ext.empty()) return nullptr;
  // The first registered writer that lists the extension wins, so registration order matters when
  // two share one. Entries without a write function are passed over.
  for (const auto& w : RegisteredWriters())
    for (const auto& e : w.extensions)
      if (e == ext && w.write) return &w;
  return nullptr;
}

}  // namespace

const tDEMWriterInfo* ChooseWriter(Context& ctx, const std::string& command,
                                   const std::string& out) {
  // An explicit --format decides alone: an unknown name is an error and does not fall back to the
  // extension.
  if (ctx.args.Has("--format")) {
    const std::string name = ctx.args.Value("--format");
    const tDEMWriterInfo* writer = FindWriterByName(name);
    if (!writer || !writer->write) {
      ctx.err << "tolvane-cli " << command << ": no writer for the format \"" << name
              << "\" (tolvane-cli formats lists them)\n";
      return nullptr;
    }
    return writer;
  }
  const tDEMWriterInfo* writer = WriterForExtension(out);
  if (!writer)
    ctx.err << "tolvane-cli " << command << ": cannot tell the format of \"" << out
            << "\" from its extension; name it with --format\n";
  return writer;
}

int LoadInput(Context& ctx, const std::string& command, const std::string& in,
              const std::string& caption) {
  if (!FileExists(in)) {
    ctx.err << "tolvane-cli " << command << ": no such file \"" << in << "\"\n";
    return 0;
  }
  int slot = 0;
  tArchiveInput input;
  std::string fileName;
  // LoadPath is called after Open has succeeded. `input` stays alive until LoadDEM has returned,
  // so the path it supplies is still in use by its owner during the load.
  if (!input.Open(in) || !LoadDEM(slot, caption, fileName = input.LoadPath())) {
    ctx.err << "tolvane-cli " << command << ": could not read \"" << in << "\"\n";
    return 0;
  }
  return slot;
}

int WriteSlot(Context& ctx, const std::string& command, const tDEMWriterInfo& writer, int slot,
              const std::string& out) {
  // The writer works on a copy of the name, so the message below still shows what the user typed.
  std::string target = out;
  const tWriteOutcome outcome = RunExportWriter(writer, slot, target);
  CloseAllDEMs();
  if (outcome != tWriteOutcome::Written) {
    ctx.err << "tolvane-cli " << command << ": \"" << out << "\" was not written\n";
    return kExitFailed;
  }
  return kExitDone;
}

// Splits at the first colon: "10:250" gives 10 and 250. `a` and `b` are set when both halves parse
// and left alone otherwise; their order is not checked, so "9:3" passes.
bool ParseRange(const std::string& text, int& a, int& b) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  std::int32_t x = 0, y = 0;
  if (!TextToInt32(text.substr(0, colon), x) || !TextToInt32(text.substr(colon + 1), y)) return false;
  a = x;
  b = y;
  return true;
}

}  // namespace tv::cli
