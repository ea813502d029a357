// Data that never reached standard output is a failed command: every
// command that prints data, run with its output on a full device, exits 1
// and says "write error" once; a reader that closes the pipe early ends it
// quietly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_env.h"

namespace {

std::string Tool() {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  return bin ? std::string(bin) + "/tolvane-cli" : "";
}

TEST(StandardOutput, AWriteErrorIsAFailureSaidOnce) {
  const std::string tool = Tool();
  if (tool.empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  tvtest::TempDir dir;
  const std::string dem = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";
  std::string series;
  for (int i = 0; i < 512; ++i) series += std::to_string(i % 17) + "\n";
  tvtest::WriteFile(dir.File("series.txt"), series);
  struct Case {
    std::string args, input;
  };
  const Case cases[] = {
      {"info --json '" + dem + "'", ""},
      {"info '" + dem + "'", ""},
      {"formats", ""},
      {"settings show", ""},
      {"--version", ""},
      {"convert -h", ""},
      {"coord", "52.5 -1.5\n"},
      {"project --type 20", "52.5 -1.5\n"},
      {"spectrum '" + dir.File("series.txt") + "'", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    tvtest::WriteFile(dir.File("in.txt"), c.input);
    std::string said;
    const int status = tvtest::RunCommand("'" + tool + "' " + c.args + " < '" + dir.File("in.txt") +
                                              "' 2>&1 >/dev/full",
                                          &said);
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find("write error"), std::string::npos) << said;
    EXPECT_EQ(said.find("write error"), said.rfind("write error")) << said;
  }
  // A reader that takes one line and leaves: no message.
  std::string said;
  tvtest::RunCommand("'" + tool + "' formats 2>&1 >/dev/null | head -c0; '" + tool +
                         "' formats 2>" + dir.File("err.txt") + " | head -1 >/dev/null",
                     &said);
  EXPECT_EQ(tvtest::ReadFile(dir.File("err.txt")), "");
}

}  // namespace
