/*
 * Drives the export dispatcher over a two by two grid built in memory, with a scripted session
 * standing in for the user. The fixture opens the DEM, a test scripts the format choice and the
 * save name in the order the dispatcher asks for them, and the results are read from the messages,
 * the output file and the session log. The dispatcher closes the DEMs itself, so a test that runs
 * it twice must build the grid again. The preselected format, the log file and the open DEMs are
 * shared program state, set up afresh for each test.
 */
#include <gtest/gtest.h>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "commands/export_dispatcher.h"
#include "export/writer_registry.h"
#include "geodesy/datum.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

class ExportDispatcher : public ::testing::Test {
protected:
  // Also called from inside NoSavedLineWithoutAFile, so it has to work more than once on the same
  // fixture object.
  void SetUp() override {
    tv::ResetSettings(false);
    tv::InitDatumTables();
    tv::SetSessionLogFile(dir_.File("log.txt"));
    slot_ = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot_);
    dem.DEMName = "HILL";
    auto& h = dem.DEMHeader;
    h.ColCount = 2;
    h.RowCount = 2;
    h.SWCornerX = 600000;
    h.SWCornerY = 4000020;
    h.DatumIndex = tv::kDatumWGS84;
    ASSERT_TRUE(dem.AllocateGrid());
    dem.Columns = tv::tDEMGrid::FromColumns({{1, 2}, {3, 4}});
    // The extremes and the geometry are derived from the header and the heights, so both calls
    // come after those are filled in.
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
    tv::LastExportFormat() = 0;
  }
  void TearDown() override {
    tv::CloseAllDEMs();
    tv::SetSessionLogFile("");
  }
  std::vector<std::string> Log() { return tvtest::ReadLines(dir_.File("log.txt")); }
  // Matches whole lines, not parts of them.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  tvtest::TempDir dir_;
  int slot_ = 0;
};

TEST_F(ExportDispatcher, ItemsAndMemoTexts) {
  const auto& captions = tv::ExportFormatCaptions();
  ASSERT_EQ(captions.size(), 14u);
  EXPECT_EQ(captions[0], "KARTOVEX format");
  EXPECT_EQ(captions[12], "3D DXF format (triangles, lat/long)");
  EXPECT_EQ(captions[13], "GeoTIFF (tiled, Deflate)");
  // The memo text follows the DEM name directly, which is why it starts with a blank: "HILL" and
  // item 1's text give "HILL saved in USGS ASCII  format." The double blanks are part of the
  // expected text.
  EXPECT_EQ(tv::FindWriterByItem(0)->memoText, " saved in KARTOVEX format in  ");
  EXPECT_EQ(tv::FindWriterByItem(1)->memoText, " saved in USGS ASCII  format.");
  EXPECT_EQ(tv::FindWriterByItem(1)->caption, captions[1]);
}

TEST_F(ExportDispatcher, UsgsExportEndsWithEverythingClosed) {
  const std::string out = dir_.File("hill.dem");
  tv::ScriptedSession s;
  s.ExpectDialog("DEM output Format", {{"DEM format", "1"}});
  s.ExpectSaveFile("USGS ASCII format DEM", out);
  {
    tv::ScopedSession scoped(s);
    tv::ExportDEMDispatcher(slot_);
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(s.dialogFieldsSeen, std::vector<std::string>{"DEM output Format.DEM format=0"});
  EXPECT_EQ(s.messages, (std::vector<std::string>{"   in file " + out, "HILL saved in USGS ASCII  format."}));
  // A USGS DEM is made of 1024-byte blocks: one header record, one profile for each of the two
  // columns and one closing record make four.
  EXPECT_EQ(tv::FileSize(out), 4 * 1024);
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  const auto log = Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.back(), "All done");
  EXPECT_TRUE(Has(log, "All DEMs now closed"));
  EXPECT_TRUE(Has(log, "Closing pick format form"));
  EXPECT_TRUE(Has(log, "Closed pick format form"));
  EXPECT_EQ(tv::LastExportFormat(), 1);  // preselected next time
}

TEST_F(ExportDispatcher, NativeMemoNamesTheFile) {
  const std::string out = dir_.File("hill_native.dem");
  tv::ScriptedSession s;
  s.ExpectDialog("DEM output Format", {{"DEM format", "0"}});
  s.ExpectSaveFile("new DEM", out);
  {
    tv::ScopedSession scoped(s);
    tv::ExportDEMDispatcher(slot_);
  }
  EXPECT_EQ(s.messages, std::vector<std::string>{"HILL saved in KARTOVEX format in  " + out});
  EXPECT_GT(tv::FileSize(out), 0);
}

TEST_F(ExportDispatcher, GeoTIFFAsksTheSampleTypeThenTheName) {
  const std::string out = dir_.File("hill.tif");
  tv::ScriptedSession s;
  s.ExpectDialog("DEM output Format", {{"DEM format", "13"}});
  s.ExpectPick("GeoTIFF heights", 2);
  s.ExpectSaveFile("GeoTIFF DEM", out);
  {
    tv::ScopedSession scoped(s);
    tv::ExportDEMDispatcher(slot_);
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(s.messages, std::vector<std::string>{"HILL saved in GeoTIFF format."});
  const std::string head = tvtest::ReadFile(out).substr(0, 4);
  // The length is passed because the text ends in a zero byte, which would otherwise cut it to
  // three characters. These four bytes open a little-endian classic TIFF.
  EXPECT_EQ(head, std::string("II*\0", 4));
  EXPECT_EQ(tv::OpenDEMCount(), 0);
}

TEST_F(ExportDispatcher, NoSavedLineWithoutAFile) {
  struct Case {
    const char* what;
    std::string path;  // "" cancels
  };
  const Case cases[] = {{"cancelled", ""}, {"folder missing", dir_.File("no/such/folder/x.dem")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first pass starts with the fixture's DEM still open. The dispatcher closes it even when
    // nothing is written, so the second pass has to rebuild it.
    if (tv::OpenDEMCount() == 0) SetUp();
    tv::ScriptedSession s;
    s.ExpectDialog("DEM output Format", {{"DEM format", "1"}});
    s.ExpectSaveFile("USGS ASCII format DEM", c.path);
    // Cancelling gives no message, while a folder that does not exist gives exactly one, carrying
    // the system's error text.
    if (!c.path.empty()) s.ExpectInfo("Cannot create " + c.path + "\rNo such file or directory");
    {
      tv::ScopedSession scoped(s);
      tv::ExportDEMDispatcher(slot_);
    }
    for (const auto& m : s.messages) EXPECT_EQ(m.find("saved in"), std::string::npos) << m;
    if (!c.path.empty()) { EXPECT_EQ(s.infos.size(), 1u); }
    EXPECT_FALSE(tv::FileExists(c.path));
    EXPECT_EQ(tv::OpenDEMCount(), 0);
    EXPECT_EQ(Log().back(), "All done");
  }
}

}  // namespace
