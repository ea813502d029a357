/*
 * Checks the command line as a whole through RunCli, and the argument parser Args by itself. The
 * loops walk tv::cli::Commands(), so a newly registered command must appear in the help, answer -h
 * with exit code 0 and refuse an unknown option with 1.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "commands/cli_run.h"

namespace {

using tvtest::CliRun;
using tvtest::RunCli;

TEST(Cli, HelpListsEveryCommandAndVersionPrintsIt) {
  CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const auto& c : tv::cli::Commands()) EXPECT_NE(help.out.find(c.name), std::string::npos);
  CliRun version = RunCli({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "tolvane-cli 1.23 (5 Dec 2001)\n");
  CliRun none = RunCli({});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("Usage"), std::string::npos);
}

TEST(Cli, UnknownCommandsAndOptionsAreRefused) {
  CliRun bad = RunCli({"frobnicate"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("frobnicate"), std::string::npos);
  for (const auto& c : tv::cli::Commands()) {
    CliRun h = RunCli({c.name, "-h"});
    EXPECT_EQ(h.code, 0) << c.name;
    EXPECT_FALSE(h.out.empty()) << c.name;
    CliRun u = RunCli({c.name, "--no-such-option"});
    EXPECT_EQ(u.code, 1) << c.name;
  }
}

TEST(CliArgs, ValuesFlagsAndPositionals) {
  // An option's value may follow as the next argument or after the first equals sign; later equals
  // signs belong to the value, so "--answer=Thin factor=3" yields "Thin factor=3".
  tv::cli::Args a({"in.dem", "--format", "usgs", "--json", "--answer=Thin factor=3", "out.dem",
                   "--answer", "Overwrite file=yes"},
                  {"--format", "--answer"});
  EXPECT_EQ(a.Value("--format"), "usgs");
  EXPECT_TRUE(a.Flag("--json"));
  EXPECT_EQ(a.Positionals(), (std::vector<std::string>{"in.dem", "out.dem"}));
  EXPECT_EQ(a.Values("--answer"),
            (std::vector<std::string>{"Thin factor=3", "Overwrite file=yes"}));
  EXPECT_TRUE(a.Unknown().empty());
}

}  // namespace
