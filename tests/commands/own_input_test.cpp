// No command writes over one of its own inputs, however the path is spelt,
// and merge wants two inputs at least (its older OUT-first form made
// `merge west.dem east.dem` replace west.dem).
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_run.h"
#include "support/test_env.h"

namespace {

TEST(OwnInput, RefusedWhateverTheSpelling) {
  tvtest::TempDir dir;
  const std::string source = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";
  const std::string a = dir.File("a.dem"), b = dir.File("b.dem");
  std::filesystem::copy_file(source, a);
  std::filesystem::copy_file(source, b);
  std::filesystem::create_symlink(a, dir.File("link.dem"));
  std::filesystem::create_hard_link(a, dir.File("hard.dem"));
  const std::string original = tvtest::ReadFile(a);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"convert", a, a}, "same file"},
      {{"convert", a, dir.File("link.dem")}, "same file"},
      {{"convert", a, dir.File("hard.dem")}, "same file"},
      {{"convert", a, dir.File(".") + "/a.dem", "--format", "usgs"}, "same file"},
      {{"thin", a, dir.File("link.dem"), "--factor", "2"}, "same file"},
      {{"merge", a, b}, "at least two inputs"},
      {{"merge", a, a, b}, "same file"},
      {{"merge", a, b, "-o", dir.File("link.dem")}, "is the input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    auto args = c.args;
    args.push_back("--quiet");
    const auto run = tvtest::RunCli(args);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(tvtest::ReadFile(a), original);
  }
  // The conventional form works.
  const auto merged = tvtest::RunCli({"merge", a, b, "-o", dir.File("m.dem"), "--quiet"});
  EXPECT_EQ(merged.code, 0) << merged.err;
  EXPECT_EQ(tvtest::ReadFile(a), original);
}

}  // namespace
