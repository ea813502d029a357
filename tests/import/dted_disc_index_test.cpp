// The DTED disc list "ONC.DIR" turned into the index "DTED.DIN".
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core_test_support.h"
#include "core/reader_registry.h"
#include "import/dted_reader.h"
#include "shell/paths.h"

namespace {

// Builds a small disc tree, with the list file in one folder and the cells in another beside it,
// and checks the index in two ways: straight from the list's lines, and through the loader, which
// writes it to a file. Folder and file names on disk differ in case from the list.
class DTEDDiscIndexTest : public tvtest::CoreTest {
protected:
  // The index opener is set through a free function and outlives a test, so it is cleared here and
  // again in TearDown().
  void SetUp() override {
    CoreTest::SetUp();
    tv::SetDEMIndexOpener(nullptr);
    tv::RegisterDTEDReader();
    disc = dir.Path() + "DTED/";
    std::filesystem::create_directories(disc + "w077");
    std::filesystem::create_directories(disc + "E010");
    tvtest::WriteFile(disc + "w077/n38.dt1", "x");
    tvtest::WriteFile(disc + "E010/S05.DT1", "x");
    // The disc's layout: the list in ONC/, the cells in DTED/ beside it.
    std::filesystem::create_directories(dir.Path() + "ONC");
    list = dir.Path() + "ONC/ONC.DIR";
    tvtest::WriteFile(list, "W077\r\nN38.DT1\r\n N 39 .DT1\r\n\r\nE010\r\nS05.DT1\r\n");
  }
  void TearDown() override {
    tv::SetDEMIndexOpener(nullptr);
    CoreTest::TearDown();
  }
  std::string disc, list;
};

// N39.DT1 is not on disk, so it keeps the list's spelling without the blanks, inside the folder
// found as w077. The upper bounds include the cell's far edge: 39 + 1 = 40 and 10 + 1 = 11.
TEST_F(DTEDDiscIndexTest, LinesBoundsAndNamesOnDisk) {
  const tv::tDTEDDiscIndex index =
      tv::BuildDTEDDiscIndex({"W077", "N38.DT1", " N 39 .DT1", "", "E010", "S05.DT1"}, disc);
  ASSERT_EQ(index.lines.size(), 3u);
  // Latitude (8), longitude (10), latitude + 1 (9), longitude + 1 (10), three
  // blanks, the file; names differing only in case are found on disk.
  EXPECT_EQ(index.lines[0], "      38       -77       39       -76   " + disc + "w077/n38.dt1");
  EXPECT_EQ(index.lines[1], "      39       -77       40       -76   " + disc + "w077/N39.DT1");
  EXPECT_EQ(index.lines[2], "      -5        10       -4        11   " + disc + "E010/S05.DT1");
  EXPECT_EQ(index.minLat, -5);
  EXPECT_EQ(index.maxLat, 40);
  EXPECT_EQ(index.minLong, -77);
  EXPECT_EQ(index.maxLong, 11);
}

TEST_F(DTEDDiscIndexTest, LoaderWritesTheIndexIntoTheRunsTemporaryFolder) {
  const std::string din = tv::TempFolder() + "DTED.DIN";
  // Removed first, so that a file found later was written by this load.
  std::filesystem::remove(din);
  script.ExpectInfo("DEM index " + din +
                    "\rIndex maps open in a map window, which this version does not have yet");
  int slot = 0;
  EXPECT_EQ(tv::DTEDDataFolderOfList(list), disc);
  std::string name = list;
  // False although the index is written, because no DEM gets opened.
  EXPECT_FALSE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  ASSERT_TRUE(tv::FileExists(din));
  const auto lines = tvtest::ReadLines(din);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "      -5        10       -4        11   " + disc + "E010/S05.DT1");
  EXPECT_NE(din.find("tolvane-"), std::string::npos);  // the private per-run folder
}

TEST_F(DTEDDiscIndexTest, OtherIndexFilesAreTheirOwnIndex) {
  EXPECT_EQ(tv::DEMIndexFileFor("/data/cells.din"), "/data/cells.din");
  EXPECT_EQ(tv::DEMIndexFileFor("/data/cells.DIX"), "/data/cells.DIX");
}

}  // namespace
