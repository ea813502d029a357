// --window, --box and --thin on convert, info and render, with a GMT
// netCDF grid larger than a DEM holds (8601 x 301 cells at 1"): without
// them the batch tool stops at "DEM too large to load" (exit 2); with them,
// or the question answered, it keeps the named cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/cli_run.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

// Cuts a part out of one oversized grid through the batch tool and checks the size or the exit
// code that results. GMT writes the grid once for the whole suite, and the tests only read it
// through Grid(), while anything they produce goes into the per-test dir. SetUp consults ok_
// before each test, so a grid that could not be made is reported there and not as a failure of the
// tool. The sizes expected below all follow from 8601 columns and 301 rows.
class ReadWindowCli : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!tvtest::HaveCommand("gmt")) return;
    dir_ = new tvtest::TempDir;
    std::string out;
    // Both ends of each range are grid points: 2.38888888889 degrees are 8600 steps of one second,
    // so 8601 columns, and 0.08333333333 degrees are 300 steps, so 301 rows. The heights form a
    // plane that rises from 200 at the south-west corner.
    ok_ = tvtest::RunCommand("cd '" + dir_->Path() + "' && GMT_SESSION_NAME=$$ gmt grdmath -R10/12.38888888889/45/45.08333333333 "
                             "-I1s X 10 SUB 500 MUL Y 45 SUB 3000 MUL ADD 200 ADD = wide.nc 2>&1",
                             &out) == 0;
    EXPECT_TRUE(ok_) << out;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!ok_) TV_ORACLE_MISSING() << "GMT (gmt) is not installed";
  }
  static std::string Grid() { return dir_->File("wide.nc"); }
  static tvtest::TempDir* dir_;
  static bool ok_;
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

tvtest::TempDir* ReadWindowCli::dir_ = nullptr;
bool ReadWindowCli::ok_ = false;

TEST_F(ReadWindowCli, TooLargeWithoutAPartAsks) {
  const tvtest::CliRun r = tvtest::RunCli({"info", Grid(), "--quiet"});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("DEM too large to load"), std::string::npos) << r.err;
}

TEST_F(ReadWindowCli, InfoKeepsTheNamedCells) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    const char* columns;
    const char* rows;
  };
  // The box is south, west, north, east with both edges kept: 0.1 degree is 360 seconds, so 361
  // columns, and 0.01 degree is 36, so 37 rows. Thinning by 2 drops the odd last line: 8601 / 2
  // gives 4300 and 301 / 2 gives 150. The answered part ends exactly on the last column, 8000 +
  // 601 = 8601.
  const Case cases[] = {
      {"window", {"--window", "100,10,50,40"}, "50", "40"},
      {"box", {"--box", "45.01,10.5,45.02,10.6"}, "361", "37"},
      {"thin", {"--thin", "2"}, "4300", "150"},
      {"answered question",
       {"--answer", "DEM too large to load.Read=Part", "--answer", "DEM too large to load.Left column=8000",
        "--answer", "DEM too large to load.Top row=0", "--answer", "DEM too large to load.# cols=601",
        "--answer", "DEM too large to load.# rows=301"},
       "601", "301"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"info", Grid(), "--quiet"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const tvtest::CliRun r = tvtest::RunCli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // The closing newline is part of the match, so that 50 does not pass for 500.
    EXPECT_NE(r.out.find(std::string("columns       : ") + c.columns + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("rows          : ") + c.rows + "\n"), std::string::npos) << r.out;
  }
}

TEST_F(ReadWindowCli, ConvertAndRenderTakeThePartToo) {
  const std::string dem = dir.File("part.dem"), bmp = dir.File("part.bmp");
  tvtest::CliRun r = tvtest::RunCli({"convert", Grid(), dem, "--window", "0,0,300,200", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Reading the written DEM back shows that the window reached the file and not just the run that
  // made it.
  r = tvtest::RunCli({"info", dem, "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("columns       : 300\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("rows          : 200\n"), std::string::npos) << r.out;
  r = tvtest::RunCli({"render", Grid(), bmp, "--thin", "3", "--map-type", "elevation", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(bmp));
}

TEST_F(ReadWindowCli, MalformedPartsAreRefused) {
  // In order: a number short, no columns, south above north, a zero step, two kinds of part at
  // once, and a window that starts on the last column, 8600, but wants ten.
  const std::vector<std::vector<std::string>> cases = {
      {"--window", "1,2,3"},
      {"--window", "0,0,0,10"},
      {"--box", "46,10,45,11"},
      {"--thin", "0"},
      {"--window", "0,0,10,10", "--box", "45,10,45.01,10.1"},
      {"--window", "8600,0,10,10"},  // leaves the file
  };
  for (const auto& options : cases) {
    std::vector<std::string> args = {"info", Grid(), "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    const tvtest::CliRun r = tvtest::RunCli(args);
    // Exit 1 is a refusal; 2 would mean the tool had stopped to ask its question.
    EXPECT_EQ(r.code, 1) << options[0] << " " << options[1] << "\n" << r.err;
  }
}

}  // namespace
