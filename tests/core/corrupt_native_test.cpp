// Damaged native files: every one must end in a message and an empty slot,
// never in a crash, a read past the end or a huge allocation.
#include <gtest/gtest.h>

#include "core/native_dem_file.h"
#include "core_test_support.h"
#include "shell/bytes.h"

namespace {

using tvtest::CoreTest;
using tvtest::MakeGrid;

class CorruptNativeTest : public CoreTest {
protected:
  std::string Golden() {
    auto dem = MakeGrid(3, 2, [](int c, int r) { return c * 10 + r; });
    std::string path = dir.File("GOLD.DEM");
    EXPECT_TRUE(tv::WriteDEMFile(*dem, path, true));
    return tvtest::ReadFile(path);
  }
  void ExpectRefused(const std::string& content, const std::string& what) {
    const std::string path = dir.File("BAD.DEM");
    tvtest::WriteFile(path, content);
    script.ExpectInfo(path + "\rNot acceptable DEM");
    int slot = 0;
    std::string name = path;
    EXPECT_FALSE(tv::LoadDEM(slot, "DEM to export", name)) << what;
    EXPECT_EQ(tv::OpenDEMCount(), 0) << what;
  }
  // A file cut inside its grid: the window asks whether to keep the part,
  // and No refuses it with the shortfall as the reason.
  void ExpectPartialRefused(const std::string& content, const std::string& shortfall) {
    const std::string path = dir.File("BAD.DEM");
    tvtest::WriteFile(path, content);
    script.ExpectYesNo("BAD.DEM " + shortfall + ". Keep the partial DEM", false)
        .ExpectInfo(path + "\rBAD.DEM " + shortfall);
    int slot = 0;
    std::string name = path;
    EXPECT_FALSE(tv::LoadDEM(slot, "DEM to export", name)) << shortfall;
    EXPECT_EQ(tv::OpenDEMCount(), 0) << shortfall;
  }
  static std::string WithInt16(std::string s, std::size_t at, std::int16_t v) {
    tv::bytes::PutI16LE(reinterpret_cast<std::uint8_t*>(&s[at]), std::uint16_t(v));
    return s;
  }
};

TEST_F(CorruptNativeTest, TruncatedFilesAreRefused) {
  const std::string gold = Golden();
  for (std::size_t cut : {0u, 5u, 13u, 14u, 30u, 59u, 60u, 100u, 191u, 192u, 195u})
    ExpectRefused(gold.substr(0, cut), "cut at " + std::to_string(cut));
  // Cut after whole columns of the 3 x 2 grid.
  ExpectPartialRefused(gold.substr(0, 197), "ends after 1 of 3 columns; 4 cells missing");
  ExpectPartialRefused(gold.substr(0, 203), "ends after 2 of 3 columns; 2 cells missing");
}

TEST_F(CorruptNativeTest, BadCountsAndSpacingsAreRefused) {
  const std::string gold = Golden();
  for (std::int16_t count : {0, -1, 8402, 32767, -32768}) {
    ExpectRefused(WithInt16(gold, 60 + 0, count), "cols " + std::to_string(count));
    ExpectRefused(WithInt16(gold, 60 + 2, count), "rows " + std::to_string(count));
  }
  std::string zeroX = gold;
  zeroX[60 + 12] = 0;
  ExpectRefused(zeroX, "spacing x 0");
  std::string zeroY = gold;
  zeroY[60 + 11] = 0;
  ExpectRefused(zeroY, "spacing y 0");
  // More rows than the file holds, but within the size limit.
  ExpectPartialRefused(WithInt16(gold, 60 + 2, 3), "ends after 2 of 3 columns; 3 cells missing");
}

TEST_F(CorruptNativeTest, GridAboveTheLimitSaysTooLarge) {
  // 8402 columns of one row, all present in the file: refused for size.
  std::string content = Golden().substr(0, 192);
  content = WithInt16(content, 60 + 0, 8402);
  content = WithInt16(content, 60 + 2, 1);
  content += std::string(2 * 8402, '\0');
  const std::string path = dir.File("WIDE.DEM");
  tvtest::WriteFile(path, content);
  script.ExpectInfo("DEM too large to load").ExpectInfo(path + "\rNot acceptable DEM");
  int slot = 0;
  std::string name = path;
  EXPECT_FALSE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  // The header alone (as the merge's first pass reads it) is still fine.
  tv::FlagGuard headerOnly(tv::Flags().readGrid, false);
  tv::tDEMDataSet dem;
  EXPECT_EQ(tv::ReadDEMFile(dem, path), tv::tReadOutcome::Loaded);
  EXPECT_EQ(dem.DEMHeader.ColCount, 8402);
}

TEST_F(CorruptNativeTest, BadOffsetsAreRefusedOrIgnored) {
  const std::string gold = Golden();
  const std::string body = gold.substr(14);
  ExpectRefused("*KARTOVEX DEM\r-60  Offset to Header\r" + gold.substr(36), "negative offset");
  ExpectRefused("*KARTOVEX DEM\r99999999999 Offset\r" + gold.substr(36), "huge offset");
  ExpectRefused("*KARTOVEX DEM\rabc Offset\r" + gold.substr(36), "text offset");
  // A record A offset past the end is skipped: the grid still loads.
  std::string withA = "*KARTOVEX DEM\r97   Offset to Header\r229  Offset to DEM\r"
                      " 99999999 Offset to Logical Record A\r*END\r" + gold.substr(60, 144);
  ASSERT_EQ(withA.size(), 241u);
  tvtest::WriteFile(dir.File("A.DEM"), withA);
  tv::tDEMDataSet dem;
  EXPECT_EQ(tv::ReadDEMFile(dem, dir.File("A.DEM")), tv::tReadOutcome::Loaded);
  EXPECT_EQ(dem.USGSLevel, 0);
  EXPECT_EQ(dem.Z(2, 1), 21);
}

TEST_F(CorruptNativeTest, NoLineEndsAtAllIsHandled) {
  ExpectRefused("*KARTOVEX DEM", "first line only");
  ExpectRefused(std::string(256, '*'), "no line ends");
  ExpectRefused(std::string("*KARTOVEX DEM\r") + std::string(300, '\0'), "zero bytes");
}

}  // namespace
