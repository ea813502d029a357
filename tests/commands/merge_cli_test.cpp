// merge says what it did: an input that cannot join fails the run unless
// --skip-bad, and cells filled by the settings' switches are counted in the
// summary (--keep-missing leaves them missing).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli_run.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "shell/paths.h"
#include "support/test_env.h"

namespace {

class MergeCli : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string sample = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";
    // Two parts of one grid with a gap of uncovered columns between them.
    ASSERT_EQ(tvtest::RunCli({"subset", sample, west, "--cols", "0:50", "--rows", "0:40", "--quiet"}).code, 0);
    ASSERT_EQ(tvtest::RunCli({"subset", sample, east, "--cols", "60:100", "--rows", "0:40", "--quiet"}).code, 0);
    // The same grid said to be in another zone cannot join.
    tv::tDEMDataSet other;
    ASSERT_EQ(tv::ReadDEMFile(other, east), tv::tReadOutcome::Loaded);
    other.DEMHeader.UTMZone = other.DEMHeader.UTMZone == 10 ? 12 : 10;
    std::string name = elsewhere;
    ASSERT_TRUE(tv::WriteDEMFile(other, name, true));
  }
  tvtest::CliRun Merge(std::vector<std::string> args) {
    args.insert(args.begin(), "merge");
    args.push_back("--quiet");
    return tvtest::RunCli(args);
  }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  std::string west = dir.File("west.dem"), east = dir.File("east.dem"),
              elsewhere = dir.File("elsewhere.dem"), out = dir.File("m.dem");
};

TEST_F(MergeCli, ADroppedInputFailsUnlessSkipped) {
  const auto failed = Merge({west, elsewhere, "-o", out});
  EXPECT_EQ(failed.code, 1);
  EXPECT_NE(failed.err.find("elsewhere.dem\": Incorrect digitizing datum"), std::string::npos) << failed.err;
  EXPECT_FALSE(tv::FileExists(out));
  const auto skipped = Merge({west, elsewhere, east, "-o", out, "--skip-bad"});
  EXPECT_EQ(skipped.code, 0) << skipped.err;
  EXPECT_NE(skipped.err.find("left out"), std::string::npos) << skipped.err;
  EXPECT_NE(skipped.err.find("2 inputs merged"), std::string::npos) << skipped.err;
}

TEST_F(MergeCli, FilledCellsAreCountedAndKeepMissingKeepsThem) {
  const auto filled = Merge({west, east, "-o", out});
  ASSERT_EQ(filled.code, 0) << filled.err;
  EXPECT_NE(filled.err.find("missing cells set to 0 (sea level)"), std::string::npos) << filled.err;
  tv::tDEMDataSet merged;
  ASSERT_EQ(tv::ReadDEMFile(merged, out), tv::tReadOutcome::Loaded);
  EXPECT_EQ(merged.Z(55, 3), 0);

  std::filesystem::remove(out);
  const auto kept = Merge({west, east, "-o", out, "--keep-missing"});
  ASSERT_EQ(kept.code, 0) << kept.err;
  EXPECT_EQ(kept.err.find("missing cells"), std::string::npos) << kept.err;
  tv::tDEMDataSet missing;
  ASSERT_EQ(tv::ReadDEMFile(missing, out), tv::tReadOutcome::Loaded);
  EXPECT_EQ(missing.Z(55, 3), tv::kMissingElev);
  EXPECT_EQ(missing.Z(0, 3), merged.Z(0, 3));
}

}  // namespace
