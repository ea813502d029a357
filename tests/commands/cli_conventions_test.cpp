// What users expect of every command: help COMMAND, -q and -v, format names
// in any case, and man pages and completion that name every option -h does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "cli/cli_docs.h"
#include "commands/cli_run.h"
#include "support/test_env.h"

namespace {

using tvtest::RunCli;

const std::string kSample = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";

TEST(CliConventions, HelpCommandIsTheCommandsOwnHelp) {
  for (const auto& c : tv::cli::Commands()) {
    const auto help = RunCli({"help", c.name});
    EXPECT_EQ(help.code, 0) << c.name;
    EXPECT_EQ(help.out, RunCli({c.name, "--help"}).out) << c.name;
    EXPECT_EQ(help.out, tv::cli::CommandHelpText(c)) << c.name;
    for (const char* common : {"-q, --quiet", "-v, --verbose"})
      EXPECT_NE(help.out.find(common), std::string::npos) << c.name;
  }
  EXPECT_EQ(RunCli({"help", "nosuch"}).code, 1);
}

TEST(CliConventions, QuietDropsProgressAndSummariesAndVerboseSaysWhatWasWritten) {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  if (!bin) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  const std::string tool = std::string(bin) + "/tolvane-cli";
  tvtest::TempDir dir;
  struct Case {
    std::string option;
    bool saysSummary, saysWritten;
  };
  const Case cases[] = {{"-q", false, false},
                        {"--quiet", false, false},
                        {"", true, false},
                        {"-v", true, true},
                        {"--verbose", true, true}};
  for (const auto& c : cases) {
    std::string err, out;
    const std::string run = tool + " convert '" + kSample + "' --out-dir '" + dir.File("out") +
                            "' --format Native --overwrite " + c.option;
    EXPECT_EQ(tvtest::RunCommand(run + " 2>&1 >/dev/null", &err), 0) << c.option << ": " << err;
    EXPECT_EQ(tvtest::RunCommand(run + " 2>/dev/null", &out), 0) << c.option;
    EXPECT_EQ(out, "") << c.option;
    EXPECT_EQ(err.find("1 converted") != std::string::npos, c.saysSummary) << c.option << err;
    EXPECT_EQ(err.find("wrote \"") != std::string::npos, c.saysWritten) << c.option << err;
  }
  // A failure is said whatever the option.
  std::string said;
  EXPECT_EQ(tvtest::RunCommand(tool + " convert '" + dir.File("nosuch.dem") + "' --out-dir '" +
                                   dir.File("out") + "' --format native -q 2>&1",
                               &said),
            1);
  EXPECT_NE(said.find("nosuch.dem"), std::string::npos) << said;
}

TEST(CliConventions, FormatNamesInAnyCase) {
  tvtest::TempDir dir;
  for (const char* name : {"usgs", "USGS", "Usgs"}) {
    const auto run = RunCli({"convert", kSample, dir.File(std::string(name) + ".txt"), "--format",
                             name, "-q"});
    EXPECT_EQ(run.code, 0) << name << ": " << run.err;
  }
  EXPECT_EQ(tvtest::ReadFile(dir.File("usgs.txt")), tvtest::ReadFile(dir.File("USGS.txt")));
}

TEST(CliConventions, ManPagesAndCompletionNameEveryOptionOfTheHelp) {
  std::ostringstream completion;
  tv::cli::WriteBashCompletion(completion);
  for (const auto& c : tv::cli::Commands()) {
    const std::string help = tv::cli::CommandHelpText(c);
    std::ostringstream page;
    tv::cli::WriteCommandManPage(c, page);
    const auto options = tv::cli::OptionsNamedIn(help);
    // The command's line of the completion, its options between spaces.
    const std::string start = std::string("    ") + c.name + ") opts=\"";
    const std::size_t at = completion.str().find(start);
    ASSERT_NE(at, std::string::npos) << c.name;
    std::string line = completion.str().substr(at + start.size());
    line = " " + line.substr(0, line.find('"')) + " ";
    EXPECT_FALSE(options.empty()) << c.name;
    for (const auto& o : options) {
      std::string escaped;
      for (char ch : o) escaped += ch == '-' ? std::string("\\-") : std::string(1, ch);
      EXPECT_NE(page.str().find(escaped), std::string::npos) << c.name << " " << o;
      EXPECT_NE(line.find(" " + o + " "), std::string::npos) << c.name << " " << o;
    }
  }
  // The help of convert names its many-file options; the reader of the
  // help text finds them.
  const auto convert = tv::cli::OptionsNamedIn(tv::cli::CommandHelpText(tv::cli::Commands()[0]));
  for (const char* o : {"--out-dir", "--jobs", "--recursive", "--skip-existing", "--report", "-q"})
    EXPECT_NE(std::find(convert.begin(), convert.end(), o), convert.end()) << o;
}

}  // namespace

namespace {

// A question that an option of its own answers: the hint names that option
// first, and a value the question refuses is a bad option value.
TEST(CliConventions, QuestionsNameTheirOwnOptionAndBadValuesExitOne) {
  tvtest::TempDir dir;
  struct Case {
    std::vector<std::string> extra;
    int code;
    std::string said;
  };
  const Case cases[] = {
      {{}, 2, "answer it with --lat-interval N"},
      {{"--lat-interval", "0"}, 1, "--lat-interval \"0\" is not accepted"},
      {{"--lat-interval", "30", "--long-interval", "0"}, 1, "--long-interval \"0\" is not accepted"},
      {{"--lat-interval", "300", "--long-interval", "300"}, 0, ""},
  };
  // A headerless grid the loader cannot place: the hint names --fixed-grid.
  tvtest::WriteFile(dir.File("grid.bin"), std::string(1000, '\x7f'));
  const auto bin = RunCli({"convert", dir.File("grid.bin"), dir.File("o.dem"), "-q"});
  EXPECT_EQ(bin.code, 2) << bin.err;
  EXPECT_NE(bin.err.find("answer it with --fixed-grid"), std::string::npos) << bin.err;
  for (const auto& c : cases) {
    std::vector<std::string> args = {"convert", kSample, dir.File("out.dt0"), "--format", "dted", "-q"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto run = RunCli(args);
    const std::string label = c.extra.empty() ? "(no interval)" : c.extra.back();
    EXPECT_EQ(run.code, c.code) << label << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << label << ": " << run.err;
  }
}

}  // namespace

namespace {

// "-" is standard input for what is read and standard output for the
// formats that write a stream; the bytes are those of the file forms.
TEST(CliConventions, DashIsStandardInputAndOutputWhereAFormatStreams) {
  tvtest::TempDir dir;
  const std::string sample = tvtest::ReadFile(kSample);
  // Standard input is read as a file named "stdin" (formats that store the
  // DEM's name store that).
  const std::string asStdin = dir.File("stdin");
  tvtest::WriteFile(asStdin, sample);
  for (const char* format : {"xyz-latlong", "usgs"}) {
    const std::string file = dir.File(std::string(format) + ".out");
    ASSERT_EQ(RunCli({"convert", asStdin, file, "--format", format, "-q"}).code, 0) << format;
    const auto piped = RunCli({"convert", "-", "-", "--format", format, "-q"}, sample);
    EXPECT_EQ(piped.code, 0) << format << ": " << piped.err;
    EXPECT_TRUE(piped.out == tvtest::ReadFile(file)) << format;
  }
  const auto fromFile = RunCli({"info", kSample});
  const auto fromInput = RunCli({"info", "-"}, sample);
  EXPECT_EQ(fromInput.code, 0) << fromInput.err;
  // The same header and geometry; only the lines naming the file differ.
  auto withoutNames = [](const std::string& text) {
    std::istringstream lines(text);
    std::string line, kept;
    while (std::getline(lines, line))
      if (line.find("ame") == std::string::npos && line.find("ile") == std::string::npos)
        kept += line + "\n";
    return kept;
  };
  EXPECT_EQ(withoutNames(fromInput.out), withoutNames(fromFile.out));
  EXPECT_FALSE(withoutNames(fromFile.out).empty());
  const auto refused = RunCli({"convert", kSample, "-", "--format", "native"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("standard output"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out, "");
}

}  // namespace

namespace {

// --overwrite is taken by every kind of import (and means the same).
TEST(CliConventions, EveryImportKindTakesOverwrite) {
  tvtest::TempDir dir;
  for (const char* kind : {"gtopo30", "globe", "etopo5", "ned", "lan", "arcgrid", "e00", "alberta"}) {
    const auto run = RunCli({"import", kind, dir.File("nosuch"), dir.File("out.dem"), "--overwrite"});
    EXPECT_EQ(run.code, 1) << kind;
    EXPECT_EQ(run.err.find("does not apply"), std::string::npos) << kind << ": " << run.err;
    EXPECT_NE(run.err.find("no such file"), std::string::npos) << kind << ": " << run.err;
  }
}

}  // namespace
