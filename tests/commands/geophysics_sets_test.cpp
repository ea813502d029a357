// The bathymetry, gravity and magnetics set: the members beside the chosen
// bathymetry file open in order and stop at the first missing one; in the
// "MGT" mode the subset commands show each member in its own map and cut
// the bathymetry.
#include <gtest/gtest.h>

#include "commands/geophysics_sets.h"
#include "commands/grid_flows.h"
#include "commands/view_flow.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/datum.h"
#include "shell/batch_session.h"
#include "support/scripted_session.h"
#include "shell/settings.h"
#include "support/test_env.h"

namespace {

void WriteSmallDEM(const std::string& path, std::int16_t value = -100) {
  tv::tDEMDataSet dem;
  dem.DEMHeader.ColCount = dem.DEMHeader.RowCount = 2;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMHeader.SWCornerX = 500000;
  dem.DEMHeader.SWCornerY = 4000000;
  dem.DEMHeader.UTMZone = 17;
  ASSERT_TRUE(dem.AllocateGrid());
  // The grid has to be allocated before it can be filled. One height throughout lets a test tell
  // from any cell which file it came from.
  dem.Columns.Fill(value);
  // WriteDEMFile takes the name as a modifiable string, hence the copy.
  std::string name = path;
  ASSERT_TRUE(tv::WriteDEMFile(dem, name));
}

TEST(GeophysicsSets, OpensTheMembersBesideTheBathymetry) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::ResetSettings(false);
  tv::InitDatumTables();
  tv::BatchSession session;
  session.SetQuiet(true);
  session.SetEchoMessages(false);
  // The session lives on this test's stack, so the previous one is kept and put back before the
  // test ends.
  tv::SessionServices* previous = tv::SetSession(&session);
  WriteSmallDEM(dir.File("ABCBATH.DEM"));
  WriteSmallDEM(dir.File("ABCGRAV.DEM"));
  WriteSmallDEM(dir.File("ABCMAG.DEM"));
  std::vector<tv::tGeophysicsSet> sets = tv::OpenGeophysicsSets(dir.File("ABCBATH.DEM"));
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].mapTitle, "ABCBATH Bathymetric map");
  EXPECT_EQ(sets[1].mapTitle, "ABCGRAV Gravity anomaly map");
  EXPECT_EQ(sets[2].mapTitle, "ABCMAG Magnetic anomaly map");
  tv::CloseAllDEMs();
  // Without the gravity grid the set stops after the bathymetry.
  std::remove(dir.File("ABCGRAV.DEM").c_str());
  // The magnetics file is still in the folder, so a size of 1 shows that a missing gravity grid
  // ends the search and is not just skipped over.
  sets = tv::OpenGeophysicsSets(dir.File("ABCBATH.DEM"));
  EXPECT_EQ(sets.size(), 1u);
  tv::CloseAllDEMs();
  tv::SetSession(previous);
}

// Records the map windows a flow opens, with the DEM each shows.
struct RecordingViewer : tv::tMapViewer {
  struct Map {
    std::string caption;
    int slot, mapType;
    bool toolbar;
  };
  std::vector<Map> maps;
  // Only notes the request. The maps stay in the order they were opened, which the captions are
  // checked against.
  void OpenMap(int slot, const std::string& caption, int mapType, bool withToolbar) override {
    maps.push_back({caption, slot, mapType, withToolbar});
  }
};

TEST(GeophysicsSets, SubsetCommandsShowEveryMemberAndCutTheBathymetry) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::ResetSettings(false);
  tv::InitDatumTables();
  // With the corner check off, the script below needs no answer between choosing the DEM and
  // naming the subset.
  tv::Settings().VerifySubsetCorners = false;
  tv::Settings().DefaultDisplay = 0;
  RecordingViewer viewer;
  // The program holds a pointer to a local object from here on, so the previous viewer is restored
  // at the end.
  tv::tMapViewer* previousViewer = tv::SetMapViewer(&viewer);
  // The three heights differ so that the cut can be traced to its source: only the bathymetry
  // holds -250.
  WriteSmallDEM(dir.File("XYZBATH.DEM"), -250);
  WriteSmallDEM(dir.File("XYZGRAV.DEM"), 31);
  WriteSmallDEM(dir.File("XYZMAG.DEM"), 12);

  struct Case {
    std::uint8_t mode;
    const char* openTitle;
    int bathymetrySlot;  // 1 once the DEM left open was closed
    std::vector<std::string> captions;
  };
  const Case cases[] = {
      {tv::kProgramMGT, "Open Bathymetry, Gravity, Magnetics", 1,
       {"XYZBATH Bathymetric map", "XYZGRAV Gravity anomaly map", "XYZMAG Magnetic anomaly map"}},
      {tv::kProgramRegular, "Open new DEM", 2, {"XYZBATH Selection Map"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    tv::Settings().ProgramMode = c.mode;
    viewer.maps.clear();
    // A DEM left open elsewhere does not survive the set's opening.
    WriteSmallDEM(dir.File("other.dem"));
    int stray = 0;
    std::string strayName = dir.File("other.dem");
    ASSERT_TRUE(tv::LoadDEM(stray, "DEM", strayName));
    // The mode is part of the name, so the second pass writes a new file and meets no overwrite
    // question.
    const std::string out = dir.File("cut" + std::to_string(c.mode) + ".dem");
    tv::ScriptedSession script;
    tv::ScopedSession scoped(script);
    // The corners themselves are not scripted; the flow is expected to show just these two
    // dialogs.
    script.ExpectOpenFile(c.openTitle, dir.File("XYZBATH.DEM")).ExpectSaveFile("subset DEM", out);
    tv::SubsetByKeyboardCorners();
    EXPECT_TRUE(script.Done()) << script.Remaining();
    ASSERT_EQ(viewer.maps.size(), c.captions.size());
    // The stray DEM took slot 1. In the "MGT" mode it is closed before the set opens, so the
    // bathymetry gets slot 1; in the regular mode it is still open and the new DEM goes to slot 2.
    EXPECT_EQ(viewer.maps[0].slot, c.bathymetrySlot);
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
      EXPECT_EQ(viewer.maps[i].caption, c.captions[i]);
      EXPECT_EQ(viewer.maps[i].mapType, 0);
      EXPECT_FALSE(viewer.maps[i].toolbar);
    }
    // Checked before the subset is loaded back, because that load opens a DEM again. In both modes
    // the command must also have closed the stray one.
    EXPECT_EQ(tv::OpenDEMCount(), 0);
    int slot = 0;
    std::string name = out;
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name));
    // Cell (1,1) is the far corner of the two by two grid, so the subset must reach across the
    // whole of it.
    EXPECT_EQ(tv::OpenDEMs(slot)->Z(1, 1), -250);
    tv::CloseAllDEMs();
  }
  // Settings are shared by the whole test program, so the mode is set back for whatever runs next.
  tv::Settings().ProgramMode = tv::kProgramRegular;
  tv::SetMapViewer(previousViewer);
}

}  // namespace
