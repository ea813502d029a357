/*
 * Turns the command line into a tUnpackOptions, hands it with the archive to UnpackArchive and
 * reports the outcome. Bad arguments end the command before anything is unpacked. The paths
 * written go to ctx.out and the problems to ctx.err, so a script can read the list of files by
 * itself. The exit code follows result.Succeeded(), so a run that wrote some files can still
 * return kExitFailed.
 */
#include "cli/cli_unpack.h"

#include <cstdlib>
#include <ostream>

#include "commands/uncompress_flows.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv::cli {

const char* const kUnpackUsage =
    "Usage: tolvane-cli unpack ARCHIVE [--into DIR] [--overwrite] [--max-output BYTES]\n"
    "  Unpacks a .zip, .gz, .tar, .tgz or .tar.gz archive. Entries whose names\n"
    "  would leave the folder, links and devices are skipped and reported;\n"
    "  each file appears only when complete and checked.\n"
    "  --into DIR          the folder to unpack into (default: the archive's own)\n"
    "  --overwrite         replace existing files (otherwise they are kept and\n"
    "                      the entry counts as failed)\n"
    "  --max-output BYTES  stop when the output would pass this size\n"
    "                      (default 4294967296)\n"
    "  Exit code 1, with the reasons, when any entry failed.\n";

int RunUnpackCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 1) {
    ctx.err << kUnpackUsage;
    return kExitFailed;
  }
  const std::string& archive = pos[0];
  if (!FileExists(archive)) {
    ctx.err << "tolvane-cli unpack: no such file \"" << archive << "\"\n";
    return kExitFailed;
  }
  tUnpackOptions options;
  options.targetFolder = ctx.args.Value("--into", SplitPathKeepCase(archive).dir);
  // An empty folder, whether from --into or from the archive's own path, means the current one.
  if (options.targetFolder.empty()) options.targetFolder = "./";
  if (ctx.args.Has("--max-output")) {
    const std::string text = ctx.args.Value("--max-output");
    char* end = nullptr;
    const unsigned long long cap = std::strtoull(text.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps the value, so "-1" would turn into
    // 18446744073709551615; hence the test of the first character. The *end test refuses trailing
    // text: "10MB" would otherwise count as 10.
    if (text.empty() || *end || text[0] == '-') {
      ctx.err << "tolvane-cli unpack: --max-output wants a number of bytes, not \"" << text << "\"\n";
      return kExitFailed;
    }
    options.maxTotalBytes = cap;
  }
  const bool overwrite = ctx.args.Flag("--overwrite");
  // One answer serves the whole archive, whatever path is asked about. The flag is captured by
  // value, so the callback does not refer back to this function's locals.
  options.confirmOverwrite = [overwrite](const std::string&) { return overwrite; };

  options.progress = [](double fraction) { SetProgress(fraction); };
  FollowEntriesInProgress(options, "Unpacking " + archive);
  tProgressScope progress("Unpacking " + archive);
  const tUnpackResult result = UnpackArchive(archive, options);
  progress.End();
  for (const std::string& path : result.written) ctx.out << path << "\n";
  for (const std::string& line : result.problems)
    ctx.err << "tolvane-cli unpack: " << archive << ": " << line << "\n";
  if (!result.Succeeded()) {
    ctx.err << "tolvane-cli unpack: " << archive << ": failed (" << result.filesWritten
            << " file(s) written, " << result.problems.size() << " problem(s))\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace tv::cli
