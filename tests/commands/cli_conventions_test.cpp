// What users expect of every command: help COMMAND, -q and -v, format names
// in any case, and man pages and completion that name every option -h does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "commands/cli_docs.h"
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

TEST(CliConventions, QuietSaysNothingButErrorsAndVerboseSaysWhatWasWritten) {
  tvtest::TempDir dir;
  struct Case {
    std::vector<std::string> extra;
    bool saysWritten, saysAnything;
  };
  const Case cases[] = {{{"-q"}, false, false},
                        {{"--quiet"}, false, false},
                        {{}, false, true},
                        {{"-v"}, true, true},
                        {{"--verbose"}, true, true}};
  // The tool itself: the session's notes go straight to standard error.
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  if (!bin) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  const std::string tool = std::string(bin) + "/tolvane-cli";
  for (const auto& c : cases) {
    const std::string label = c.extra.empty() ? "(none)" : c.extra[0];
    std::string out, err;
    const int code = tvtest::RunCommand(tool + " convert '" + kSample + "' '" + dir.File("out.dem") +
                                            "' --format Native --overwrite " + (c.extra.empty() ? "" : c.extra[0]) +
                                            " 2>&1 >/dev/null",
                                        &err);
    if (label == "(none)") {
      tvtest::RunCommand(tool + " convert '" + kSample + "' '" + dir.File("out.dem") +
                             "' --format Native --overwrite 2>/dev/null",
                         &out);
    }
    EXPECT_EQ(code, 0) << label << ": " << err;
    EXPECT_EQ(out, "") << label;
    EXPECT_EQ(err.find("wrote \"") != std::string::npos, c.saysWritten) << label << err;
    EXPECT_EQ(!err.empty(), c.saysAnything) << label << err;
  }
  std::string said;
  EXPECT_EQ(tvtest::RunCommand(tool + " convert '" + dir.File("nosuch.dem") + "' '" +
                                   dir.File("o.dem") + "' -q 2>&1",
                               &said),
            1);
  EXPECT_NE(said.find("nosuch.dem"), std::string::npos);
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
