// The one-degree tile index the GTOPO30 tile index builder writes opens as an
// index map: one box per tile, each naming the tile's DEM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/global_grid_imports.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "geodesy/datum_tables.h"
#include "import/one_degree_tiles.h"
#include "map/dem_index.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Follows a tile index from its making to its use: a small synthetic GTOPO30 tile is cut into
// one-degree DEMs, the builder indexes them, and LoadDEM hands the index to the index opener. The
// entries read back are then checked for their edges, their paths and the heights in the DEMs they
// name. The fixture points the map data root at a temporary folder and answers the builder's
// folder question from a script. A second test feeds hand-made tables straight to ReadDEMIndex.
bool HaveNumpy() { return tvtest::RunCommand("/usr/bin/python3 -c 'import numpy' 2>/dev/null") == 0; }

// A GTOPO30 tile of 30-second cells covering 40..42 N, 10..12 E, written by
// numpy: heights rise to the east, big-endian as the format stores them.
std::string WriteTwoByTwoDegreeTile(const tvtest::TempDir& dir) {
  // ULXMAP and ULYMAP give the centre of the top left cell, half a cell inside the corner: 10 +
  // 1/240 and 42 - 1/240. 240 cells of 1/120 degree span the two degrees.
  tvtest::WriteFile(dir.File("E010N42.HDR"),
                    "BYTEORDER M\nNROWS 240\nNCOLS 240\nNODATA -9999\nULXMAP 10.004166666666667\n"
                    "ULYMAP 41.99583333333333\nXDIM 0.008333333333333333\nYDIM 0.008333333333333333\n");
  const std::string script = dir.File("tile.py");
  // Every row holds 100 to 339 from west to east, so a height tells its column: column 120, the
  // first one east of 11 E, holds 220.
  tvtest::WriteFile(script,
                    "import sys, numpy as np\n"
                    "a = np.tile(np.arange(240, dtype='>i2') + 100, (240, 1))\n"
                    "a.astype('>i2').tofile(sys.argv[1])\n");
  std::string output;
  if (tvtest::RunCommand("/usr/bin/python3 '" + script + "' '" + dir.File("E010N42.DEM") + "' 2>&1",
                         &output) != 0)
    ADD_FAILURE() << output;
  return dir.File("E010N42.HDR");
}

class TileIndexMap : public ::testing::Test {
protected:
  void SetUp() override {
    tv::ResetSettings(false);
    // Set after the reset, so that the reset cannot undo it.
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::LoadDatumTables("", "");
    oldRoot_ = tv::Paths().mapDataRoot;
    tv::Paths().mapDataRoot = tmp_.File("MapData/");
    tv::MakeFolder(tv::Paths().mapDataRoot);
  }
  void TearDown() override {
    tv::CloseAllDEMs(true);
    // The test's opener holds a reference to a local string of the test body, so it must not stay
    // installed once the test is over.
    tv::SetDEMIndexOpener(previousOpener_);
    tv::Paths().mapDataRoot = oldRoot_;
  }
  tvtest::TempDir tmp_;
  tvtest::FreshHome home_;
  tv::ScriptedSession session_;
  // Declared after session_, so it is destroyed first, while the session it refers to still
  // exists.
  tv::ScopedSession scoped_{session_};
  std::string oldRoot_;
  // Taken when the fixture is built, before a test can install its own opener.
  tv::tDEMIndexOpener previousOpener_ = tv::DEMIndexOpener();
};

TEST_F(TileIndexMap, BuiltIndexOpensWithOneBoxPerTile) {
  if (!HaveNumpy()) GTEST_SKIP() << "python3 with numpy is not installed";
  tv::ConvertGlobalTilesToDegrees(false, {WriteTwoByTwoDegreeTile(tmp_)});
  // The answer must be queued before the builder runs, since the builder asks for the folder while
  // it works.
  session_.ExpectFolder("GTOPO30 base directory", tmp_.File("MapData/gtopo30/"));
  tv::IndexOneDegreeTiles(false);
  const std::string index = tmp_.File("MapData/") + tv::OneDegreeIndexFileName(false);
  ASSERT_TRUE(tv::FileExists(index));

  // Opening the index goes to the index map, not to a DEM reader.
  std::string opened;
  tv::SetDEMIndexOpener([&opened](const std::string& path) { opened = path; });
  int slot = 0;
  std::string name = index;
  // False although the index was recognised: no DEM was loaded into the slot, and the path went to
  // the opener instead.
  EXPECT_FALSE(tv::LoadDEM(slot, "DEM", name));
  EXPECT_EQ(opened, index);

  std::vector<tv::tIndexedDEM> entries;
  std::string reason;
  ASSERT_TRUE(tv::ReadDEMIndex(opened, entries, reason)) << reason;
  ASSERT_EQ(entries.size(), 4u);
  for (int lat : {40, 41})
    for (int lon : {10, 11}) {
      SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(lon));
      // The middle of the degree lies in one box only, whereas a whole degree would fall on an
      // edge shared by two.
      const int at = tv::IndexedDEMAt(entries, lat + 0.5, lon + 0.5);
      ASSERT_GE(at, 0);
      const tv::tIndexedDEM& e = entries[std::size_t(at)];
      EXPECT_EQ(e.southDeg, lat);
      EXPECT_EQ(e.northDeg, lat + 1);
      EXPECT_EQ(e.westDeg, lon);
      EXPECT_EQ(e.eastDeg, lon + 1);
      // For 40 N, 10 E this is E010/GT30-N40E010.DEM; the tile is named after its south-west
      // corner.
      EXPECT_EQ(e.path, tmp_.File("MapData/gtopo30/E0" + std::to_string(lon) + "/GT30-N" +
                                  std::to_string(lat) + "E0" + std::to_string(lon) + ".DEM"));
      // The box's DEM is the tile: its first column's height comes from the
      // tile's column of the same longitude.
      int demSlot = 0;
      std::string dem = e.path;
      ASSERT_TRUE(tv::LoadDEM(demSlot, "DEM", dem));
      // At 11 E this gives 100 + 120 = 220, the source height of column 120. A tile cut from the
      // wrong columns would differ.
      EXPECT_EQ(tv::OpenDEMs(demSlot)->Z(0, 0), 100 + (lon - 10) * 120);
      tv::CloseDEM(demSlot);
    }
  // The boxes end at 42 N, so half a degree further north there is nothing to find.
  EXPECT_EQ(tv::IndexedDEMAt(entries, 42.5, 10.5), -1);
  EXPECT_TRUE(session_.Done()) << session_.Remaining();
}

TEST(TileIndexTable, OnlyATableOfZerosAndOnesOfTheRightSizeReadsAsOne) {
  tvtest::TempDir dir;
  // The right size with no byte set is still refused, and the reason has to say that no tiles are
  // marked.
  std::string table(tv::kTileIndexSize, '\0');
  tvtest::WriteFile(dir.File("GLOBE index.DIX"), table);
  std::vector<tv::tIndexedDEM> entries;
  std::string reason;
  EXPECT_FALSE(tv::ReadDEMIndex(dir.File("GLOBE index.DIX"), entries, reason));
  EXPECT_NE(reason.find("marks no one-degree tiles"), std::string::npos) << reason;
  // Rows count north from 90 S and columns east from 180 W, so the tile whose south-west corner is
  // 5 S, 7 E is row 85, column 187. The name and south edge expected below come from that
  // position.
  table[std::size_t(-5 + 90) * tv::kTileIndexCols + std::size_t(7 + 180)] = 1;
  tvtest::WriteFile(dir.File("GLOBE index.DIX"), table);
  ASSERT_TRUE(tv::ReadDEMIndex(dir.File("GLOBE index.DIX"), entries, reason)) << reason;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "E007/GLOBE-S05E007.DEM");
  EXPECT_EQ(entries[0].southDeg, -5);
  // One byte more, or a byte that is neither 0 nor 1: not a tile table.
  for (const std::string& other : {table + std::string(1, '\0'), std::string(table).replace(0, 1, "\2")}) {
    tvtest::WriteFile(dir.File("other.DIX"), other);
    EXPECT_FALSE(tv::ReadDEMIndex(dir.File("other.DIX"), entries, reason));
  }
}

}  // namespace
