// SRTM height tiles written by GDAL at test time, read by our reader: every
// post equal to GDAL's reading of the same tile (voids missing), the corner
// at GDAL's south-west post; tiles whose name or size is wrong refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/dem_dataset.h"
#include "import/hgt_reader.h"
#include "shell/flags.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Tests the height-tile reader by having a Python script build each tile, then loading the tile
// and comparing the result with what the script recorded through GDAL. The script leaves two
// companions beside the tile, a .txt with the geotransform and an .i16 with the posts, so it has
// to succeed before either side is read. File rows run from the north while DEM rows count from
// the south, so comparisons flip the row. The refusal test reuses one generated tile's bytes under
// wrong names and lengths, steering the reader through the global partial policy.
constexpr const char* kPython = "/usr/bin/python3";
const std::string kOracles = std::string(TOLVANE_SOURCE_DIR) + "/tests/oracles/";

bool HaveGdalPython() {
  return tvtest::RunCommand(std::string(kPython) + " -c 'import numpy; from osgeo import gdal' >/dev/null 2>&1") == 0;
}

// The bytes are copied without swapping, so the file must be in the host's byte order. An odd last
// byte is dropped by the division.
std::vector<std::int16_t> ReadInt16s(const std::string& path) {
  const std::string bytes = tvtest::ReadFile(path);
  std::vector<std::int16_t> v(bytes.size() / 2);
  std::memcpy(v.data(), bytes.data(), v.size() * 2);
  return v;
}

class HGTPeer : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HaveGdalPython()) TV_ORACLE_MISSING() << "GDAL's python bindings or numpy are not installed";
    tv::ResetSettings(false);
  }
  // Declared before the guard that installs it, so it is destroyed after the guard.
  tv::ScriptedSession session;
  tv::ScopedSession installed{session};
};

TEST_F(HGTPeer, EveryPostEqualsGdalsReading) {
  struct Case {
    const char* name;
    int posts, spacingSec, southDeg, westDeg;
  } const cases[] = {
      {"N46E007.hgt", 1201, 3, 46, 7},
      {"S12W077.hgt", 1201, 3, -12, -77},
      {"n00w001.hgt", 3601, 1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvtest::TempDir dir;
    const std::string tile = dir.File(c.name);
    std::string log;
    ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " " + kOracles + "make_srtm_tile.py '" + tile + "' " +
                                     std::to_string(c.posts) + " 2>&1",
                                 &log),
              0)
        << log;
    tv::tDEMDataSet dem;
    ASSERT_EQ(tv::ReadHGTFile(dem, tile), tv::tReadOutcome::Loaded);
    const tv::tDEMHeader& h = dem.DEMHeader;
    ASSERT_EQ(h.ColCount, c.posts);
    ASSERT_EQ(h.RowCount, c.posts);
    EXPECT_EQ(h.SpacingX, c.spacingSec);
    EXPECT_EQ(h.SpacingY, c.spacingSec);
    EXPECT_EQ(h.DatumIndex, tv::kDatumWGS84);
    EXPECT_TRUE(h.IsLatLongBased());

    // The corner: GDAL's south-west post, in arc-seconds of the header.
    std::istringstream gt(tvtest::ReadFile(tile + ".txt"));
    double g[6];
    for (double& v : g) gt >> v;
    // GDAL's transform starts at the outer edge, half a cell beyond the first post. For N46 at 3",
    // the top edge is 47 + 1.5/3600 and 1200.5 steps of 3/3600 down give 46.
    const double westPost = g[0] + g[1] / 2, southPost = g[3] + g[5] * (c.posts - 0.5);
    EXPECT_NEAR(h.SWCornerX / 3600.0, westPost, 1e-9);
    EXPECT_NEAR(h.SWCornerY / 3600.0, southPost, 1e-9);
    // Checked against the literals too, so a hemisphere sign that both sides got wrong would still
    // show.
    EXPECT_EQ(std::lround(westPost), c.westDeg);
    EXPECT_EQ(std::lround(southPost), c.southDeg);

    const std::vector<std::int16_t> theirs = ReadInt16s(tile + ".i16");
    ASSERT_EQ(theirs.size(), std::size_t(c.posts) * c.posts);
    // Counted instead of asserted per post, since a 1" tile has 12967201 of them.
    long differ = 0, voids = 0;
    for (int fileRow = 0; fileRow < c.posts; ++fileRow)
      for (int col = 0; col < c.posts; ++col) {
        const std::int16_t v = theirs[std::size_t(fileRow) * c.posts + col];
        const std::int16_t expected = v == -32768 ? tv::kMissingElev : v;
        voids += v == -32768;
        differ += dem.Z(col, c.posts - 1 - fileRow) != expected;
      }
    EXPECT_EQ(differ, 0);
    // A tile without voids would leave the missing-value mapping untested.
    EXPECT_EQ(voids, 44);
  }
}

TEST_F(HGTPeer, WrongNamesAndSizesAreRefused) {
  tvtest::TempDir dir;
  const std::string good = dir.File("N10E010.hgt");
  std::string log;
  ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " " + kOracles + "make_srtm_tile.py '" + good + "' 1201 2>&1", &log), 0) << log;
  const std::string bytes = tvtest::ReadFile(good);
  // The oversized case is one post beyond 3601 x 3601. The cut one holds 600 full rows and 7 stray
  // bytes, which must not count as a row.
  struct Case {
    const char* what;
    const char* name;
    std::string data;
    tv::PartialPolicy partial;
    const char* reasonHas;
  } const cases[] = {
      {"no corner in the name", "tile.hgt", bytes, tv::PartialPolicy::Refuse, "does not give its corner"},
      {"latitude off the globe", "N95E010.hgt", bytes, tv::PartialPolicy::Refuse, "does not give its corner"},
      {"larger than a 1\" tile", "N10E010.hgt", std::string(3601 * 3601 * 2 + 2, '\0'), tv::PartialPolicy::Refuse,
       "more than"},
      {"cut short, refused", "N10E010.hgt", bytes.substr(0, 1201 * 2 * 600 + 7), tv::PartialPolicy::Refuse,
       "ends after 600 of 1201 rows"},
      {"empty", "N10E010.hgt", "", tv::PartialPolicy::Refuse, "not one row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tvtest::TempDir sub;
    tvtest::WriteFile(sub.File(c.name), c.data);
    tv::Flags().partial = c.partial;
    tv::tDEMDataSet dem;
    const tv::tReadResult result = tv::ReadHGTFile(dem, sub.File(c.name));
    EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
    EXPECT_NE(result.reason.find(c.reasonHas), std::string::npos)
        << result.reason;
    EXPECT_FALSE(dem.HasGrid());
  }
  // Kept when the policy accepts it: the rows read, the rest missing.
  tvtest::TempDir sub;
  tvtest::WriteFile(sub.File("N10E010.hgt"), bytes.substr(0, 1201 * 2 * 600));
  tv::Flags().partial = tv::PartialPolicy::Accept;
  // Registered before the load that shows it: 601 absent rows of 1201 posts are 721801 cells.
  session.ExpectInfo("N10E010.hgt ends after 600 of 1201 rows; 721801 cells missing");
  tv::tDEMDataSet dem;
  ASSERT_EQ(tv::ReadHGTFile(dem, sub.File("N10E010.hgt")), tv::tReadOutcome::Loaded);
  tv::tDEMDataSet whole;
  ASSERT_EQ(tv::ReadHGTFile(whole, good), tv::tReadOutcome::Loaded);
  EXPECT_EQ(dem.Z(40, 1200), whole.Z(40, 1200));
  // The 600 rows kept are the northern ones, DEM rows 1200 down to 601, so row 600 is the first
  // missing one.
  EXPECT_EQ(dem.Z(40, 601), whole.Z(40, 601));
  EXPECT_EQ(dem.Z(40, 600), tv::kMissingElev);
  EXPECT_EQ(dem.Z(40, 0), tv::kMissingElev);
  // The policy is global and would otherwise stay at Accept after this test.
  tv::Flags().partial = tv::PartialPolicy::Refuse;
}

}  // namespace
