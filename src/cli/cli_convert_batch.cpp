/*
 * Converts many files to one format, each in a child process of its own, so that a crash ends one
 * conversion and not the run. RunConvertBatch checks the options, lists the inputs and plans a row
 * with an output for each, then forks children up to the job limit and collects them as they end.
 * A child's messages come back through a temporary file, its cell count through a pipe and its
 * result as the exit code. The rows carry the outcome on to the progress lines, the summary and
 * the report.
 */
#include "cli/cli_convert_batch.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "cli/batch_report.h"
#include "cli/cli_convert.h"
#include "cli/cli_questions.h"
#include "cli/cli_output.h"
#include "export/writer_registry.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/temp_files.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxJobs = 64;  // as many children as the signal handler passes a signal on to
constexpr const char* kCommand = "tolvane-cli convert";

// For a folder "in" that holds in/a/b.dt2 the relative part is "a/b", which keeps the subfolder
// below DIR. A file named directly keeps only its name: x/y.dem gives "y".
struct tBatchInput {
  std::string path;      // as given, or found below a folder given
  std::string relative;  // its place below DIR, without the extension
};

// The ending an output of `writer` gets: the input's own when the writer
// takes it (a DTED level stays the level), else the writer's first, else
// one that says what the file holds.
std::string OutputExtension(const tDEMWriterInfo& writer, const std::string& input) {
  const std::string inExt = SplitPath(input).ext;
  // The match is made on the extension from SplitPath, but the ending returned is cut from the
  // input's path, so it keeps the spelling used there.
  for (const auto& e : writer.extensions)
    if (e == inExt) return fs::path(input).extension().string();
  if (!writer.extensions.empty()) return writer.extensions.front();
  static const std::map<std::string, std::string> kByNameStart = {
      {"usgs", ".dem"}, {"xyz", ".xyz"}, {"mgrs", ".txt"}, {"generate", ".gen"},
      {"dxf", ".dxf"},  {"bsq", ".bsq"}, {"obj", ".obj"}};
  // Matches the start of the writer's name, so xyz-utm and xyz-latlong both find ".xyz". None of
  // the keys is the start of another, so their order does not matter.
  for (const auto& [start, ext] : kByNameStart)
    if (writer.cliName.rfind(start, 0) == 0) return ext;
  return "." + writer.cliName;
}

std::string WithoutExtension(const std::string& relative) {
  // Only the last extension goes: "a/b.c.dem" becomes "a/b.c". A name that is nothing but a dot
  // and letters, such as ".dem", stays whole.
  fs::path p(relative);
  return (p.parent_path() / p.stem()).string();
}

// The inputs named on the command line, folders opened with --recursive.
bool ListInputs(Context& ctx, std::vector<tBatchInput>& inputs) {
  const bool recursive = ctx.args.Flag("--recursive");
  for (const auto& given : ctx.args.Positionals()) {
    std::error_code ec;
    // A path that does not exist is no directory either, so it is kept as an input; the plan later
    // marks its row as failed and the other files still run.
    if (!fs::is_directory(given, ec)) {
      inputs.push_back({given, WithoutExtension(fs::path(given).filename().string())});
      continue;
    }
    if (!recursive) {
      ctx.err << kCommand << ": \"" << given << "\" is a folder; add --recursive to convert the "
              << "files below it\n";
      return false;
    }
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(given, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_regular_file(ec)) found.push_back(it->path().string());
    // A folder that cannot be listed to its end refuses the whole run, so that no part of it is
    // left out unnoticed.
    if (ec) {
      ctx.err << kCommand << ": cannot list \"" << given << "\": " << ec.message() << "\n";
      return false;
    }
    // Directory order is unspecified. Sorting makes the rows repeatable, and with them the choice
    // of which input keeps an output that two would share.
    std::sort(found.begin(), found.end());
    for (const auto& f : found)
      inputs.push_back({f, WithoutExtension(fs::relative(f, given).string())});
  }
  if (inputs.empty()) {
    ctx.err << kCommand << ": wants at least one IN with " << kOutDirOption << "\n";
    return false;
  }
  return true;
}

bool ParseJobs(Context& ctx, int& jobs) {
  if (!ctx.args.Has("--jobs")) {
    // The clamp also covers sysconf returning -1, which becomes one job; 128 processors become 64.
    // A number given with --jobs is refused when out of range, not clamped.
    jobs = std::clamp(int(sysconf(_SC_NPROCESSORS_ONLN)), 1, kMaxJobs);
    return true;
  }
  std::int32_t n = 0;
  if (!TextToInt32(ctx.args.Value("--jobs"), n) || n < 1 || n > kMaxJobs) {
    ctx.err << kCommand << ": --jobs wants a whole number from 1 to " << kMaxJobs << ", not \""
            << ctx.args.Value("--jobs") << "\"\n";
    return false;
  }
  jobs = n;
  return true;
}

bool NewerThan(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // When either file is missing the answer is no, so --skip-existing still converts an input that
  // has no output yet. Equal times are not newer either.
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  if (sa.st_mtim.tv_sec != sb.st_mtim.tv_sec) return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec;
  return sa.st_mtim.tv_nsec > sb.st_mtim.tv_nsec;
}

// The last line a child said, without the tool's own prefix: the reason.
std::string ReasonOf(const std::string& messages) {
  std::istringstream lines(messages);
  std::string line, last;
  // Blank lines are passed over, so a trailing one does not hide the reason. "note" followed by
  // "tolvane-cli convert: bad header" gives "bad header".
  while (std::getline(lines, line))
    if (!line.empty() && line.find_first_not_of(" \r") != std::string::npos) last = line;
  const std::string prefix = std::string(kCommand) + ": ";
  if (last.rfind(prefix, 0) == 0) last = last.substr(prefix.size());
  return last.empty() ? "failed without a message" : last;
}

// What the parent keeps for a child until it is collected: the index into the rows, the read end
// of the pipe and the open message file. The parent closes both once it has read them.
struct tRunning {
  std::size_t row;
  std::FILE* messages;  // the child's standard error
  int cellsPipe;
  std::chrono::steady_clock::time_point start;
};

class NullBuffer : public std::streambuf {
protected:
  // No buffer is set, so characters arrive here; returning the character tells the stream that it
  // was written.
  int overflow(int c) override { return c; }
};

// In the child: converts one file with the options of the run, its messages
// on the file given, and never returns.
[[noreturn]] void ConvertInChild(Context& ctx, const tBatchRow& row, std::FILE* messages,
                                 int cellsPipe) {
  // Redirects the descriptor itself, so whatever writes to standard error lands in the file, not
  // just what goes through ctx.err.
  dup2(fileno(messages), STDERR_FILENO);
  ctx.session.SetQuiet(true);  // no progress bars of several files over each other
  NullBuffer nothing;
  std::ostream noData(&nothing);
  Context child{ctx.args, ctx.session, ctx.in, noData, std::cerr, ctx.verbosity};
  std::int64_t cells = 0;
  int code = kExitFailed;
  // Exceptions have to end here: one that left this function would unwind the child's copy of the
  // parent's stack.
  try {
    code = ConvertOneFile(child, row.input, row.output, &cells);
  } catch (const UnansweredQuestion& q) {
    code = ReportUnansweredQuestion("convert", q, ctx.args, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << kCommand << ": " << e.what() << "\n";
  }
  std::cerr.flush();
  // Eight bytes fit in an empty pipe, so this does not block although the parent reads only after
  // the child has ended.
  if (::write(cellsPipe, &cells, sizeof cells) != sizeof cells) code = kExitFailed;
  // _exit skips destructors, exit handlers and stdio flushing, which belong to the parent; cerr is
  // therefore flushed by hand above.
  _exit(code);
}

std::string ReadAll(std::FILE* f) {
  std::string text;
  // The child wrote through the same open file, which moved the shared position to the end;
  // without the rewind nothing would be read.
  std::rewind(f);
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  return text;
}

}  // namespace

int RunConvertBatch(Context& ctx) {
  // A batch has no OUT whose extension could decide the format, so it must be named.
  if (!ctx.args.Has("--format")) {
    ctx.err << kCommand << ": " << kOutDirOption << " wants --format NAME (tolvane-cli formats "
            << "lists them)\n";
    return kExitFailed;
  }
  const std::string dir = ctx.args.Value(kOutDirOption);
  const std::string reportPath = ctx.args.Value("--report");
  if (ctx.args.Has("--report") && !IsReportName(reportPath)) {
    ctx.err << kCommand << ": --report wants a name ending in .csv or .json, not \"" << reportPath
            << "\"\n";
    return kExitFailed;
  }
  int jobs = 1;
  if (!ParseJobs(ctx, jobs)) return kExitFailed;
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "convert", "");
  if (!writer) return kExitFailed;
  std::vector<tBatchInput> inputs;
  if (!ListInputs(ctx, inputs)) return kExitFailed;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The folder's presence decides, not the result of creating it, so one that already exists is
  // fine.
  if (!fs::is_directory(dir)) {
    ctx.err << kCommand << ": cannot make the folder \"" << dir << "\": " << ec.message() << "\n";
    return kExitFailed;
  }

  // The plan: an output per input, refused where two inputs would meet in
  // one output or an output is an input.
  std::vector<tBatchRow> rows;
  std::map<std::string, std::string> outputOf;
  for (const auto& in : inputs) {
    tBatchRow row;
    row.input = in.path;
    row.output = (fs::path(dir) / (in.relative + OutputExtension(*writer, in.path))).string();
    // a/x.dem and b/x.dem named directly would both become DIR/x with the same ending. The first
    // keeps the output and the later one fails, so neither overwrites the other.
    if (auto it = outputOf.find(row.output); it != outputOf.end()) {
      row.status = "failed";
      row.reason = "its output \"" + row.output + "\" is also that of \"" + it->second + "\"";
    } else if (SameFile(row.input, row.output)) {
      row.status = "failed";
      row.reason = "its output \"" + row.output + "\" is the input itself";
    } else if (!FileExists(row.input)) {
      row.status = "failed";
      row.reason = "no such file";
    } else if (ctx.args.Flag("--skip-existing") && NewerThan(row.output, row.input)) {
      row.status = "skipped";
      row.reason = "output newer than input";
    }
    // emplace leaves an existing entry alone, so the message above names the first input that
    // claimed the output. Rows that failed or were skipped hold their claim too.
    outputOf.emplace(row.output, row.input);
    rows.push_back(std::move(row));
  }

  // Text still in a buffer at fork is copied into the child and could come out twice.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const bool showProgress = ctx.verbosity > 0 || (ctx.verbosity == 0 && isatty(STDERR_FILENO));
  std::map<pid_t, tRunning> running;
  std::size_t next = 0, finished = 0;
  const std::size_t total = rows.size();
  auto report = [&](const tBatchRow& row) {
    ++finished;
    if (!showProgress) return;
    ctx.err << "[" << finished << "/" << total << "] " << row.status << ": " << row.input;
    if (row.status == "converted") ctx.err << " -> " << row.output;
    if (!row.reason.empty()) ctx.err << " (" << row.reason << ")";
    ctx.err << "\n";
    ctx.err.flush();
  };
  while (next < total || !running.empty()) {
    while (next < total && int(running.size()) < jobs) {
      tBatchRow& row = rows[next];
      const std::size_t index = next++;
      // The plan has already settled this row. It is reported without a child and takes up no job.
      if (!row.status.empty()) {
        report(row);
        continue;
      }
      std::FILE* messages = std::tmpfile();
      int fds[2];
      if (!messages || pipe(fds) != 0) {
        if (messages) std::fclose(messages);
        row.status = "failed";
        row.reason = "cannot start its conversion";
        report(row);
        continue;
      }
      const auto start = std::chrono::steady_clock::now();
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        ConvertInChild(ctx, row, messages, fds[1]);
      }
      // With the parent's write end closed, a child that dies without writing gives end of file;
      // left open, the read below would wait forever.
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        std::fclose(messages);
        row.status = "failed";
        row.reason = "cannot start its conversion";
        report(row);
        continue;
      }
      RememberChildProcess(pid);
      running.emplace(pid, tRunning{index, messages, fds[0], start});
    }
    // The loop above leaves nothing running only when no row is left, so the outer condition ends
    // here; waiting would find no child.
    if (running.empty()) continue;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    ForgetChildProcess(pid);
    tRunning job = it->second;
    running.erase(it);
    tBatchRow& row = rows[job.row];
    row.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - job.start).count();
    std::int64_t cells = 0;
    // A short read, as after a crash, leaves the row's cell count untouched.
    if (::read(job.cellsPipe, &cells, sizeof cells) == sizeof cells) row.cells = cells;
    close(job.cellsPipe);
    const std::string messages = ReadAll(job.messages);
    std::fclose(job.messages);
    // Both tests are needed, since WEXITSTATUS means something only for a child that exited by
    // itself.
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == kExitDone;
    if (ok) {
      row.status = "converted";
      if (ctx.verbosity > 0) ctx.err << messages;
    } else {
      row.status = "failed";
      row.reason = WIFSIGNALED(status) ? "ended by signal " + IntToText(WTERMSIG(status))
                                       : ReasonOf(messages);
      // With progress lines on, the reason stands in the row's own line, so the full messages are
      // printed only without them.
      if (ctx.verbosity >= 0 && !showProgress) ctx.err << messages;
    }
    report(row);
  }

  std::size_t converted = 0, skipped = 0, failed = 0;
  for (const auto& r : rows) {
    if (r.status == "converted") ++converted;
    else if (r.status == "skipped") ++skipped;
    else ++failed;
  }
  // --quiet drops the summary of a run that went well, but failures are listed in any case.
  if (ctx.verbosity >= 0 || failed > 0) {
    ctx.err << kCommand << ": " << total << (total == 1 ? " input: " : " inputs: ") << converted
            << " converted, " << skipped << " skipped, " << failed << " failed\n";
    for (const auto& r : rows)
      if (r.status == "failed") ctx.err << "  failed: " << r.input << ": " << r.reason << "\n";
  }
  // Written last, when the rows are complete. A report that cannot be written fails the run even
  // if each input was converted.
  if (ctx.args.Has("--report")) {
    std::string error;
    if (!WriteBatchReport(reportPath, rows, error)) {
      ctx.err << kCommand << ": the report \"" << reportPath << "\" was not written: " << error
              << "\n";
      return kExitFailed;
    }
  }
  return failed == 0 ? kExitDone : kExitFailed;
}

}  // namespace tv::cli
