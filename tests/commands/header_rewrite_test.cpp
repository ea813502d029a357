/*
 * Rewrites the header of a small DEM file and checks the bytes on disk afterwards. The fixture
 * writes a fresh file for every test, and a scripted session answers in place of a user. Its
 * expectations are queued before each call to RewriteDEMHeader, in the order the questions come:
 * the header dialog, then the yes or no. The tests also check that no DEM is left open.
 */
#include <gtest/gtest.h>

#include "commands/header_rewrite.h"
#include "core/dem_dataset.h"
#include "core/header_editor.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/datum_tables.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

class HeaderRewriteTest : public ::testing::Test {
protected:
  void SetUp() override {
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::LoadDatumTables("", "");
    dem.DEMHeader.ColCount = 3;
    dem.DEMHeader.RowCount = 2;
    dem.DEMHeader.DatumIndex = tv::kDatumSphere;  // stored as is
    dem.DEMHeader.SWCornerX = 500000;
    dem.DEMHeader.SWCornerY = 4000000;
    dem.DEMHeader.LocalScale = 1000;
    dem.DEMHeader.LocalRadius = 63710000;
    ASSERT_TRUE(dem.AllocateGrid());
    for (int c = 0; c < 3; ++c) dem.SetZ(c, 0, std::int16_t(c));
    path = dir.File("EDIT.DEM");
    ASSERT_TRUE(tv::WriteDEMFile(dem, path, true));
  }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::tDEMDataSet dem;
  std::string path;
  tv::ScriptedSession script;
};

TEST_F(HeaderRewriteTest, OKAndYesRewriteKeepingTheEditedDatum) {
  tv::ScopedSession scoped(script);
  script.ExpectDialog(tv::kEditHeaderDialog,
                      {{"Digitizing Datum for DEM", "NAD27"}, {"Comments", "fixed"}})
      .ExpectYesNo("Rewrite DEM", true);
  EXPECT_TRUE(tv::RewriteDEMHeader(path));
  EXPECT_TRUE(script.Done()) << script.Remaining();
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  // The setting that spared the edited datum must be off again, or it would affect later writes.
  EXPECT_FALSE(tv::KeepDatumOnWrite());
  const std::string bytes = tvtest::ReadFile(path);
  ASSERT_EQ(bytes.size(), 204u);
  EXPECT_EQ(bytes[60 + 53], 2);  // not relabelled to the working datum
  // The text is stored with its length in front: byte 162 holds 5 and the five letters follow,
  // which makes six bytes to compare.
  EXPECT_EQ(bytes.substr(60 + 102, 6), std::string("\5fixed"));
}

TEST_F(HeaderRewriteTest, NoOrCancelLeaveTheFile) {
  const std::string before = tvtest::ReadFile(path);
  tv::ScopedSession scoped(script);
  script.ExpectDialog(tv::kEditHeaderDialog, {{"Comments", "x"}}).ExpectYesNo("Rewrite DEM", false);
  EXPECT_FALSE(tv::RewriteDEMHeader(path));
  // The last argument cancels the dialog, so no yes or no question is queued after it.
  script.ExpectDialog(tv::kEditHeaderDialog, {{"Comments", "x"}}, false);
  EXPECT_FALSE(tv::RewriteDEMHeader(path));
  // The file has 3 columns, so 4 is refused even after a yes.
  script.ExpectDialog(tv::kEditHeaderDialog, {{"Cols:", "4"}}).ExpectYesNo("Rewrite DEM", true)
      .ExpectInfo("Cols and rows cannot change when a header is rewritten");
  EXPECT_FALSE(tv::RewriteDEMHeader(path));
  EXPECT_TRUE(script.Done()) << script.Remaining();
  // One comparison covers all three calls, since none of them may write.
  EXPECT_EQ(tvtest::ReadFile(path), before);
  EXPECT_EQ(tv::OpenDEMCount(), 0);
}

}  // namespace
