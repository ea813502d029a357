/*
 * Takes a DEM command from a file name to a loaded slot and from the slot to its output. A command
 * chooses its writer first, then loads, changes the DEM and hands the slot to WriteSlot. Failures
 * are reported on ctx.err and come back as null, 0 or kExitFailed, so the caller just returns;
 * ParseRange leaves the message to its caller. The open DEMs are shared state, and WriteSlot
 * closes them on every path.
 */
#include "cli/cli_output.h"

#include "cli/cli_input_kind.h"
#include "cli/cli_stdio.h"

#include <cctype>
#include <cstdio>
#include <ostream>

#include "cli/archive_input.h"

#include "core/open_dems.h"
#include "commands/export_dispatcher.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

// The first registered writer that lists the extension wins, so registration order decides between
// formats sharing one. Entries without a write function are passed over.
const tDEMWriterInfo* WriterForExtension(const std::string& path) {
  const std::string ext = SplitPath(path).ext;
  // A name without an extension, such as "-", stops here, so standard output needs --format.
  if (ext.empty()) return nullptr;
  for (const auto& w : RegisteredWriters())
    for (const auto& e : w.extensions)
      if (e == ext && w.write) return &w;
  return nullptr;
}

}  // namespace

const tDEMWriterInfo* ChooseWriter(Context& ctx, const std::string& command,
                                   const std::string& out) {
  // --format is final: an unknown name fails even if the extension of OUT would have found a
  // writer.
  if (ctx.args.Has("--format")) {
    const std::string name = ctx.args.Value("--format");
    // Format names are matched whatever their case ("USGS", "usgs").
    std::string lower = name;
    // The cast keeps bytes above 127 from reaching tolower as negative values. `name` keeps the
    // user's spelling for the message.
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const tDEMWriterInfo* writer = FindWriterByName(lower);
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

int LoadInput(Context& ctx, const std::string& command, const std::string& given,
              const std::string& caption) {
  std::string in = given;
  // Standard input is first stored in a file whose path replaces `in`, so the checks and the
  // loader below work on a path in both cases.
  if (given == kStandardStream) {
    std::string error;
    if (!StandardInputToFile(ctx.in, in, error)) {
      ctx.err << "tolvane-cli " << command << ": cannot read standard input: " << error << "\n";
      return 0;
    }
  }
  if (!FileExists(in)) {
    ctx.err << "tolvane-cli " << command << ": no such file \"" << in << "\"\n";
    return 0;
  }
  // A file another command reads is sent there before the loader asks
  // questions that do not fit it.
  if (const std::string other = OtherCommandFor(in); !other.empty()) {
    ctx.err << "tolvane-cli " << command << ": \"" << in << "\" is " << other << "\n";
    return 0;
  }
  int slot = 0;
  tArchiveInput input;
  if (!input.Open(in)) {
    ctx.err << "tolvane-cli " << command << ": could not read \"" << in << "\"\n";
    return 0;
  }
  // The same for a file inside an archive, named as the user will find it.
  if (input.LoadPath() != in) {
    if (std::string other = OtherCommandFor(input.LoadPath()); !other.empty()) {
      const std::string member = SplitPathKeepCase(input.LoadPath()).name +
                                 SplitPathKeepCase(input.LoadPath()).ext;
      // The phrase quotes the path of the unpacked file, which means nothing to the user. Each
      // occurrence becomes the place where unpacking will put it, as "DIR/A.BIL".
      for (std::size_t at; (at = other.find(input.LoadPath())) != std::string::npos;)
        other.replace(at, input.LoadPath().size(), "DIR/" + member);
      ctx.err << "tolvane-cli " << command << ": \"" << in << "\" holds " << member << ", " << other
              << "; unpack it first with tolvane-cli unpack \"" << in << "\" --into DIR\n";
      return 0;
    }
  }
  std::string fileName;
  // The assignment yields `fileName` itself, so the loader is handed a named string and not a
  // temporary.
  if (!LoadDEM(slot, caption, fileName = input.LoadPath(), 0, 255, ctx.window)) {
    ctx.err << "tolvane-cli " << command << ": could not read \"" << in << "\"";
    // The hint looks at the file as given, not at LoadPath, because its test is for the gzip bytes
    // of the packed file.
    if (const std::string hint = HintAfterRefusal(in); !hint.empty()) ctx.err << "; " << hint;
    ctx.err << "\n";
    return 0;
  }
  return slot;
}

int WriteSlot(Context& ctx, const std::string& command, const tDEMWriterInfo& writer, int slot,
              const std::string& out) {
  if (out == kStandardStream) {
    if (!WritesAStream(writer)) {
      CloseAllDEMs();
      ctx.err << "tolvane-cli " << command << ": the format \"" << writer.cliName
              << "\" cannot be written to standard output (\"-\"); the XYZ and USGS ASCII "
                 "formats can\n";
      return kExitFailed;
    }
    std::string standIn = StandardOutputStandIn();
    const tWriteOutcome outcome = RunExportWriter(writer, slot, standIn);
    CloseAllDEMs();
    if (outcome != tWriteOutcome::Written || !FileToStandardOutput(standIn, ctx.out)) {
      std::remove(standIn.c_str());
      ctx.err << "tolvane-cli " << command << ": nothing was written to standard output\n";
      return kExitFailed;
    }
    return kExitDone;
  }
  // One rule for every command: an existing OUT is replaced only when the
  // command line says so.
  if (FileExists(out) && !ctx.args.Flag("--overwrite")) {
    // The DEM is already loaded at this point, so even this refusal has to close it.
    CloseAllDEMs();
    ctx.err << "tolvane-cli " << command << ": \"" << out
            << "\" exists; --overwrite replaces it (nothing was written)\n";
    return kExitFailed;
  }
  std::string target = out;
  const tWriteOutcome outcome = RunExportWriter(writer, slot, target);
  CloseAllDEMs();
  if (outcome != tWriteOutcome::Written) {
    ctx.err << "tolvane-cli " << command << ": \"" << out << "\" was not written\n";
    return kExitFailed;
  }
  return kExitDone;
}

// `a` and `b` are set only when both halves parse, and their order is not checked: "5:-2" gives 5
// and -2.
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
