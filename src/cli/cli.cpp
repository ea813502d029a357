/*
 * Parses the batch tool's command line, sets up a session that answers prompts without a window,
 * and runs one subcommand. Main finds the Command, works out which options it takes from its own
 * lists and its traits (loads DEMs, writes DEMs, reads grids), and has Args sort the words. The
 * run then relies on process-wide state, the shell flags and the current session, which guards put
 * back when Main returns. The help text follows the same traits, so an option added in Main must
 * be added to CommandHelpText as well.
 */
#include "cli/cli.h"
#include "cli/help_topics.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "cli/cli_questions.h"
#include "cli/dted_cli_options.h"
#include "cli/read_window_cli_options.h"
#include "cli/fixed_grid_cli_options.h"
#include "cli/geotiff_cli_options.h"
#include "cli/archive_input.h"
#include "commands/program_setup.h"
#include "core/native_dem_file.h"
#include "shell/flags.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/startup.h"

namespace tv::cli {

// Sorts the words in one pass from left to right. With --format among the value options,
// {"in.dem", "--format=usgs", "-q"} gives the positional in.dem, the value usgs and the flag
// --quiet. Nothing is reported here, so the caller must look at Unknown().
Args::Args(std::vector<std::string> argv, std::vector<std::string> valueOptions,
           std::vector<std::string> flagOptions) {
  auto knownFlag = [&](const std::string& name) {
    // An empty list means the caller named no flags; any bare option is then taken as a flag
    // instead of being reported as unknown.
    return flagOptions.empty() ||
           std::find(flagOptions.begin(), flagOptions.end(), name) != flagOptions.end();
  };
  auto takesValue = [&](const std::string& name) {
    return std::find(valueOptions.begin(), valueOptions.end(), name) != valueOptions.end();
  };
  bool onlyPositionals = false;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    // A lone "-" is too short to be an option and stays a positional, which convert uses for
    // standard input and output. After "--" a name that begins with a dash is a positional too.
    if (onlyPositionals || a.size() < 2 || a[0] != '-') {
      positionals_.push_back(a);
      continue;
    }
    if (a == "--") {
      onlyPositionals = true;
      continue;
    }
    auto eq = a.find('=');
    // The split is at the first "=", so --answer=PROMPT=VALUE keeps PROMPT=VALUE whole. A flag
    // given a value, such as --quiet=1, is unknown.
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
      std::string name = a.substr(0, eq);
      if (takesValue(name))
        values_.emplace(name, a.substr(eq + 1));
      else
        unknown_.push_back(a);
      continue;
    }
    if (takesValue(a)) {
      // The next word is the value whatever it looks like: --missing-value -9999 works, and
      // --format --quiet makes --quiet the format. The increment keeps that word from being read
      // again as an option.
      if (i + 1 < argv.size()) {
        values_.emplace(a, argv[++i]);
      } else {
        unknown_.push_back(a + " (needs a value)");
      }
      continue;
    }
    // The short forms are stored under the long names, so callers need to ask only for --quiet and
    // --verbose.
    if (a == "-q") {
      flags_.push_back("--quiet");
      continue;
    }
    if (a == "-v") {
      flags_.push_back("--verbose");
      continue;
    }
    if (knownFlag(a))
      flags_.push_back(a);
    else
      unknown_.push_back(a);
  }
}

bool Args::Flag(const std::string& name) const {
  return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

bool Args::Has(const std::string& name) const { return values_.count(name) > 0; }

std::string Args::Value(const std::string& name, const std::string& fallback) const {
  std::string v = fallback;
  // A multimap keeps equal keys in the order they were inserted, so the last one met is the last
  // on the command line: --format usgs --format bsq gives bsq.
  auto [b, e] = values_.equal_range(name);
  for (auto it = b; it != e; ++it) v = it->second;
  return v;
}

std::vector<std::string> Args::Values(const std::string& name) const {
  std::vector<std::string> out;
  auto [b, e] = values_.equal_range(name);
  for (auto it = b; it != e; ++it) out.push_back(it->second);
  return out;
}

namespace {

constexpr const char* kResampleFlag = "--resample";
constexpr const char* kRoundSpacingFlag = "--round-spacing";
constexpr const char* kSpacingOptionsUsage =
    "  --resample           a grid spacing no DEM unit holds: interpolate the\n"
    "                       heights onto the nearest lattice one holds, over the\n"
    "                       same extent\n"
    "  --round-spacing      a grid spacing no DEM unit holds: keep the cells at the\n"
    "                       nearest storable spacing (the far edges move, as said)\n";

// The spacing policy of the run; without either option a spacing that no
// unit holds is refused with the reason.
SpacingPolicy SpacingPolicyOf(const Args& args) {
  // Resample would win if both flags were set, but Main refuses that pair before it asks here.
  if (args.Flag(kResampleFlag)) return SpacingPolicy::Resample;
  if (args.Flag(kRoundSpacingFlag)) return SpacingPolicy::Round;
  return SpacingPolicy::Refuse;
}

// A command's data that did not reach standard output is a failure, said
// once. A reader that went away (a closed pipe) is not worth a message.
int CheckedOutput(const std::string& command, int code, std::ostream& out, std::ostream& err) {
  // Cleared first, so that a value left by an earlier call is not taken for the reason of this
  // failure.
  errno = 0;
  out.flush();
  // The command's own code counts only when its data got out; a failed stream turns even exit 0
  // into 1, also where EPIPE keeps the message back.
  if (!out.fail()) return code;
  int why = errno;
  // The stream keeps no reason; the C stream under it gives one when asked.
  if (why == 0 && &out == &std::cout && std::fflush(stdout) != 0) why = errno;
  if (why != EPIPE)
    err << "tolvane-cli " << command << ": write error: "
        << (why != 0 ? std::strerror(why) : "standard output failed") << "\n";
  return kExitFailed;
}

// A command that takes --format writes DEMs, so DTED output among them.
bool WritesDEMs(const Command& command) {
  return std::find(command.valueOptions.begin(), command.valueOptions.end(), "--format") !=
         command.valueOptions.end();
}

// Every command that reads grids from files decides on their spacing.
bool ReadsGrids(const Command& command) {
  // import counts by its name, whatever its loadsDEMs says. The std::string makes this a
  // comparison of text, not of pointers.
  return command.loadsDEMs || std::string(command.name) == "import";
}

constexpr const char* kCommonOptionsUsage =
    "\nOptions of every command:\n"
    "  -h, --help           show these options (also: tolvane-cli help COMMAND)\n"
    "  -q, --quiet          no progress bar, no line per file and no summary of a\n"
    "                       run that went well; errors and notes are still said\n"
    "  -v, --verbose        a line for each file written\n"
    "  --answer PROMPT=VALUE answer a question the command would ask in the window\n"
    "An OUT that exists is replaced only with --overwrite, by every command\n"
    "(unpack keeps the files it would replace the same way); without it the\n"
    "command writes nothing and exits 1. A file is replaced whole or not at all.\n"
    "Messages, warnings and reports go to standard error; standard output carries\n"
    "only the command's data. An option that has its own name (such as\n"
    "--overwrite) is the way to answer its question; --answer is for the rest.\n"
    "Exit codes: 0 done, 1 failed (a bad option value names the option),\n"
    "2 a question needs an answer.\n";

constexpr const char* kAcceptPartialOption = "--accept-partial";
constexpr const char* kOverwriteFlag = "--overwrite";
const char* const kOverwriteUsage =
    "  --overwrite          replace an OUT that exists (accepted by every command\n"
    "                       that writes; see below)\n";
const char* const kAcceptPartialUsage =
    "  --accept-partial     keep what a file that ends early holds (the rest\n"
    "                       missing); without it such a file is refused\n";

}  // namespace

// The part of each input to keep, unless the command's own --box (or
// --window) means something else (subset cuts the loaded DEM).
bool ReadsParts(const Command& command) {
  return command.loadsDEMs &&
         std::none_of(command.valueOptions.begin(), command.valueOptions.end(),
                      [](const std::string& o) { return o == "--box" || o == "--window"; });
}

std::string CommandHelpText(const Command& command) {
  std::string text = command.usage;
  const bool writesDEMs = WritesDEMs(command);
  if (command.loadsDEMs)
    text += std::string(kAcceptPartialUsage) + kDTEDReadOptionsUsage + kFixedGridOptionUsage +
            kArchiveMemberOptionUsage;
  if (ReadsParts(command)) text += kReadWindowOptionsUsage;
  if (writesDEMs) text += std::string(kDTEDWriteOptionsUsage) + kGeoTIFFZTypeOptionUsage;
  // A usage that already explains --overwrite, as convert's does, gets no second entry. The search
  // has to come before kCommonOptionsUsage is appended, since that text names --overwrite too and
  // would always match.
  if (writesDEMs && text.find("--overwrite") == std::string::npos) text += kOverwriteUsage;
  if (ReadsGrids(command)) text += kSpacingOptionsUsage;
  text += kCommonOptionsUsage;
  return text;
}

std::string MainHelpText() {
  std::ostringstream out;
  out << "Usage: tolvane-cli COMMAND [OPTIONS]\n"
         "Converts and inspects digital elevation models without the window.\n\n"
         "Commands:\n";
  for (const auto& c : Commands()) {
    std::string name = c.name;
    // Pads to ten characters and never cuts: "convert" gets three spaces, "bathymetry" none, and a
    // longer name would push its summary to the right.
    name.resize(std::max<std::size_t>(name.size(), 10), ' ');
    out << "  " << name << "  " << c.summary << "\n";
  }
  out << "\nOptions of every command:\n"
         "  -h, --help          show the command's options\n"
         "  --answer PROMPT=VALUE\n"
         "                      answer a question the command would ask in the window\n"
         "  -q, --quiet         no progress bar and no summaries\n"
         "  -v, --verbose       a line for each file written\n"
         "\n  tolvane-cli help COMMAND  shows a command's options\n"
         "  tolvane-cli --version     prints the version\n";
  return out.str();
}

// Works in stages, and each may end the run: help and version, finding the command, parsing,
// session and guards, answers, the comparison of file names, and last the command itself.
int Main(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
  std::vector<std::string> all(argv + 1, argv + argc);
  // "help COMMAND" is "COMMAND --help"; "help TOPIC" prints that page of the
  // manual.
  if (all.size() >= 2 && all[0] == "help") {
    const bool isCommand = std::any_of(Commands().begin(), Commands().end(),
                                       [&](const Command& c) { return all[1] == c.name; });
    if (!isCommand)
      return PrintHelpTopic(all[1], out, err) ? CheckedOutput("help", kExitDone, out, err)
                                              : kExitFailed;
    all = {all[1], "--help"};
  }
  // With no arguments at all the same text counts as an error: it goes to err with exit code 1,
  // while help that was asked for goes to out.
  if (all.empty() || all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
    (all.empty() ? err : out) << MainHelpText();
    return all.empty() ? kExitFailed : CheckedOutput("help", kExitDone, out, err);
  }
  if (all[0] == "--version") {
    out << "tolvane-cli " << kProgramVersion << " (" << kProgramDate << ")\n";
    return CheckedOutput("--version", kExitDone, out, err);
  }
  const Command* command = nullptr;
  for (const auto& c : Commands())
    if (all[0] == c.name) command = &c;
  if (!command) {
    err << "tolvane-cli: unknown command \"" << all[0] << "\" (see tolvane-cli --help)\n";
    return kExitFailed;
  }
  // Copied, because the command table is shared and constant. A value option left out of this list
  // would be reported as unknown, and its value would be taken for a positional.
  std::vector<std::string> valueOptions = command->valueOptions;
  valueOptions.push_back("--answer");
  const bool writesDEMs = WritesDEMs(*command);
  if (command->loadsDEMs) {
    valueOptions.insert(valueOptions.end(), DTEDReadValueOptions().begin(),
                        DTEDReadValueOptions().end());
    valueOptions.push_back(kFixedGridOption);
    valueOptions.push_back(kArchiveMemberOption);
  }
  const bool readsParts = ReadsParts(*command);
  if (readsParts) {
    valueOptions.insert(valueOptions.end(), ReadWindowValueOptions().begin(),
                        ReadWindowValueOptions().end());
  }
  if (writesDEMs) {
    valueOptions.insert(valueOptions.end(), DTEDWriteValueOptions().begin(),
                        DTEDWriteValueOptions().end());
    valueOptions.push_back(kGeoTIFFZTypeOption);
  }
  std::vector<std::string> flags = command->flags;
  flags.insert(flags.end(), {"-h", "--help", "--quiet", "--verbose"});
  if (command->loadsDEMs) flags.insert(flags.end(), {"--read-entire", kAcceptPartialOption});
  // Every command that writes DEMs takes --overwrite, so that a script may
  // pass it to any of them.
  if (writesDEMs && std::find(flags.begin(), flags.end(), kOverwriteFlag) == flags.end())
    flags.push_back(kOverwriteFlag);
  const bool readsGrids = ReadsGrids(*command);
  if (readsGrids) flags.insert(flags.end(), {kResampleFlag, kRoundSpacingFlag});
  Args args(std::vector<std::string>(all.begin() + 1, all.end()), valueOptions, flags);
  // Help comes before the check for unknown options, so a command line with a mistake in it can
  // still show the right ones.
  if (args.Flag("-h") || args.Flag("--help")) {
    out << CommandHelpText(*command);
    return CheckedOutput(command->name, kExitDone, out, err);
  }
  // The body returns, so only the first unknown option is named.
  for (const auto& u : args.Unknown()) {
    err << "tolvane-cli " << command->name << ": unknown option " << u << "\n";
    return kExitFailed;
  }
  if (args.Flag(kResampleFlag) && args.Flag(kRoundSpacingFlag)) {
    err << "tolvane-cli " << command->name << ": " << kResampleFlag << " and " << kRoundSpacingFlag
        << " exclude each other\n";
    return kExitFailed;
  }
  // Saves the old policy when it is constructed, so it has to stand before the assignment below.
  // Its destructor covers the returns that follow.
  struct SpacingRestore {
    SpacingPolicy old = Flags().spacing;
    ~SpacingRestore() { Flags().spacing = old; }
  } spacingRestore;
  Flags().spacing = SpacingPolicyOf(args);
  BatchSession session;
  session.SetQuiet(args.Flag("--quiet"));
  if (args.Flag(kOverwriteFlag)) session.SetAnswer(kPromptOverwriteFile, "yes");
  for (const auto& a : args.Values("--answer")) {
    if (!session.AddAnswerOption(a)) {
      err << "tolvane-cli: --answer wants PROMPT=VALUE, not \"" << a << "\"\n";
      return kExitFailed;
    }
  }
  // The session lives in this stack frame. The guard is declared after it and so is destroyed
  // first, which puts the previous session back before this one is gone.
  SessionServices* previous = SetSession(&session);
  struct Restore {
    SessionServices* p;
    ~Restore() { SetSession(p); }
  } restore{previous};
  Context ctx{args, session, in, out, err};
  ctx.verbosity = args.Flag("--quiet") ? -1 : args.Flag("--verbose") ? 1 : 0;
  if (readsParts) {
    std::string why;
    if (!ReadWindowOfArgs(args, ctx.window, why)) {
      err << "tolvane-cli " << command->name << ": " << why << "\n";
      return kExitFailed;
    }
  }
  // The batch tool writes only the files a command names as its output.
  FlagGuard inPlace(ConvertOldPairsInPlace(), false);
  // No one is there to ask about a file that ends early: it is refused
  // unless the command line accepts what the file holds.
  struct PartialPolicyGuard {
    PartialPolicy old = Flags().partial;
    ~PartialPolicyGuard() { Flags().partial = old; }
  } partialGuard;
  // Set on every run, since a policy left from before would otherwise decide.
  Flags().partial = args.Flag(kAcceptPartialOption) ? PartialPolicy::Accept : PartialPolicy::Refuse;
  // Settings and program setup stand inside the try block as well, so an exception from them also
  // ends as a message and exit 1.
  try {
    LoadSettingsReadOnly();
    PrepareProgram();
    // Options that stand for answers become session answers here, ahead of run, because the
    // questions come up while the command loads or writes.
    if (command->loadsDEMs) {
      AddDTEDAnswerAliases(args, session);
      AddArchiveMemberAnswer(args, session);
      if (!AddFixedGridAnswerAlias(args, session)) {
        err << "tolvane-cli " << command->name << ": " << kFixedGridOption
            << " wants vurezo, roraredu or no\n";
        return kExitFailed;
      }
    }
    if (writesDEMs && !AddGeoTIFFZTypeAnswer(args, session)) {
      err << "tolvane-cli " << command->name << ": " << kGeoTIFFZTypeOption << " wants int16 or float32, not \""
          << args.Value(kGeoTIFFZTypeOption) << "\"\n";
      return kExitFailed;
    }
    if (writesDEMs || readsGrids) {
      // No command writes over one of its own inputs.
      const auto& files = args.Positionals();
      // Compares each pair of positionals once: three checks for bathymetry's DEM, SEAFLOOR and
      // OUT. Two inputs that are the same file are refused too.
      for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t j = i + 1; j < files.size(); ++j)
          if (SameFile(files[i], files[j])) {
            err << "tolvane-cli " << command->name << ": \"" << files[i] << "\" and \"" << files[j]
                << "\" are the same file; a command never writes over its own input\n";
            return kExitFailed;
          }
      // An output named with -o is not among the positionals, so it is compared with them
      // separately.
      if (args.Has("-o"))
        for (const auto& f : files)
          if (SameFile(f, args.Value("-o"))) {
            err << "tolvane-cli " << command->name << ": the output \"" << args.Value("-o")
                << "\" is the input \"" << f << "\"; a command never writes over its own input\n";
            return kExitFailed;
          }
    }
    return CheckedOutput(command->name, command->run(ctx), out, err);
  } catch (const UnansweredQuestion& q) {
    // The progress display is taken down first, so that the message does not mix with it. The
    // guards stand outside the try block, so the session is still installed here.
    session.HideProgress();
    return ReportUnansweredQuestion(command->name, q, args, err);
  } catch (const std::exception& e) {
    session.HideProgress();
    err << "tolvane-cli " << command->name << ": " << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace tv::cli
