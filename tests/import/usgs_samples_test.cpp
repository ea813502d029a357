// The public USGS DEM samples, against what GDAL reads from them
// (expected-gdal.jsonl beside the samples: size, corner and sampled cells).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "import/usgs_ascii_reader.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

struct Expected {
  int cols = 0, rows = 0;
  double gt[6] = {};
  std::map<std::string, double> samples;  // "NW(0,0)" style keys: (row,col)
  bool readError = false;
};

// Just enough of the JSON lines: the numbers of "size", "gt" and
// "samples_row_col" for one file.
bool FindExpected(const std::string& file, Expected& e) {
  const std::string dir = tvtest::TestDataDir();
  if (dir.empty()) return false;
  for (const std::string& line : tvtest::ReadLines(dir + "expected-gdal.jsonl")) {
    if (line.find("\"file\": \"usgsdem/" + file + "\"") == std::string::npos) continue;
    std::smatch m;
    if (std::regex_search(line, m, std::regex("\"size\": \\[(\\d+), (\\d+)\\]"))) {
      e.cols = std::stoi(m[1]);
      e.rows = std::stoi(m[2]);
    }
    if (std::regex_search(line, m, std::regex("\"gt\": \\[([^\\]]*)\\]"))) {
      std::string g = m[1];
      std::sscanf(g.c_str(), "%lf, %lf, %lf, %lf, %lf, %lf", &e.gt[0], &e.gt[1], &e.gt[2], &e.gt[3],
                  &e.gt[4], &e.gt[5]);
    }
    e.readError = line.find("read_error") != std::string::npos;
    std::regex sample("\"([A-Z]+)(\\((\\d+),(\\d+)\\))?\": (-?[0-9.]+)");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), sample); it != std::sregex_iterator(); ++it) {
      const std::smatch& s = *it;
      if (s[2].matched) e.samples[s[3].str() + "," + s[4].str()] = std::stod(s[5]);
    }
    return true;
  }
  return false;
}

struct Loaded {
  tv::tReadResult outcome;
  std::unique_ptr<tv::tDEMDataSet> dem;
  std::vector<std::string> infos;
};

Loaded Read(const std::string& file, bool endOfFileExpected = false) {
  tv::ScriptedSession s;
  if (endOfFileExpected) s.ExpectInfo("End of file");
  tv::ScopedSession scoped(s);
  Loaded l;
  l.dem = std::make_unique<tv::tDEMDataSet>();
  const std::string path = tvtest::TestDataDir() + "usgsdem/" + file;
  l.dem->DEMFileName = path;
  l.outcome = tv::ReadUSGSASCIIDEM(*l.dem, path);
  l.infos = s.infos;
  return l;
}

class USGSSamples : public ::testing::Test {
protected:
  void SetUp() override {
    if (tvtest::TestDataDir().empty() || !tv::FileExists(tvtest::TestDataDir() + "usgsdem/39079G6_truncated.dem"))
      TV_SKIP_NO_SAMPLES() << "the public samples (../shared/testdata/usgsdem) are not here";
  }
};

// Checks `file` against GDAL: size and south-west grid point, and every
// sampled cell, found by its coordinates. `edgeRows` is how many more rows
// GDAL has: for a 7.5-minute quad GDAL's grid reaches outward to the grid
// line below the quad's corner, while this program starts at the first grid
// line inside it; GDAL holds nodata there.
void CheckAgainstGdal(const std::string& file, const Loaded& l, bool geographic, int edgeRows = 0) {
  Expected e;
  ASSERT_TRUE(FindExpected(file, e)) << file;
  ASSERT_EQ(l.outcome, tv::tReadOutcome::Loaded) << file;
  const auto& h = l.dem->DEMHeader;
  EXPECT_EQ(h.ColCount, e.cols) << file;
  EXPECT_EQ(h.RowCount + edgeRows, e.rows) << file;
  const double toGround = geographic ? 3600 : 1;
  const double swX = (e.gt[0] + e.gt[1] / 2) * toGround;
  const double swY = (e.gt[3] + e.gt[5] * (e.rows - 0.5)) * toGround;
  EXPECT_NEAR(h.SWCornerX, swX, 0.01) << file;
  EXPECT_NEAR(h.SWCornerY, swY + edgeRows * h.SpacingY, 0.01) << file;
  for (const auto& [key, z] : e.samples) {
    int row = 0, col = 0;
    std::sscanf(key.c_str(), "%d,%d", &row, &col);
    const double x = (e.gt[0] + (col + 0.5) * e.gt[1]) * toGround;
    const double y = (e.gt[3] + (row + 0.5) * e.gt[5]) * toGround;
    const long c = std::lround((x - h.SWCornerX) / h.SpacingX);
    const long r = std::lround((y - h.SWCornerY) / h.SpacingY);
    if (c < 0 || c >= h.ColCount || r < 0 || r >= h.RowCount) {
      EXPECT_EQ(z, -32767) << file << " " << key << " lies outside this program's grid";
      continue;
    }
    const std::int16_t ours = l.dem->Columns[std::size_t(c)][std::size_t(r)];
    if (z == -32767)
      EXPECT_EQ(ours, tv::kMissingElev) << file << " " << key;
    else
      EXPECT_EQ(ours, z) << file << " " << key;
  }
}

TEST_F(USGSSamples, ReadLikeGdal) {
  struct Case {
    const char* file;
    bool geographic;
    int edgeRows;
  };
  const Case cases[] = {
      {"022gdeme_truncated", true, 0},
      {"4619old_truncated.dem", true, 0},
      {"usgsdem_with_extra_values_at_end_of_profile.dem", false, 1},
      {"usgsdem_with_spaces_after_byte_864.dem", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CheckAgainstGdal(c.file, Read(c.file), c.geographic, c.edgeRows);
  }
}

TEST_F(USGSSamples, FinerThanWholeArcSecondsKeepsItsSpacing) {
  // 0.75" spacing is held as 75 hundredths of a second: one profile of 1201
  // rows, as GDAL reads it, with the corner at GDAL's south-west cell centre.
  // GDAL finds no valid value in the file, nor does this program.
  Expected e;
  ASSERT_TRUE(FindExpected("114p01_0100_deme_truncated.dem", e));
  Loaded l = Read("114p01_0100_deme_truncated.dem");
  ASSERT_EQ(l.outcome, tv::tReadOutcome::Loaded);
  const auto& h = l.dem->DEMHeader;
  EXPECT_EQ(h.XYUnits, tv::kXYHundredthArcSec);
  EXPECT_EQ(h.SpacingX, 75);
  EXPECT_EQ(h.SpacingY, 75);
  EXPECT_EQ(h.ColCount, e.cols);
  EXPECT_EQ(h.RowCount, e.rows);
  EXPECT_NEAR(h.SWCornerX, (e.gt[0] + e.gt[1] / 2) * 360000, 1);
  EXPECT_NEAR(h.SWCornerY, (e.gt[3] + e.gt[5] * (e.rows - 0.5)) * 360000, 1);
  l.dem->ComputeElevExtremes();
  EXPECT_EQ(l.dem->DEMHeader.ElevMax, tv::kNoElevMax);
}

TEST_F(USGSSamples, ElevationPatternOutsideTheStandardIsNotThisFormat) {
  // 39079G6 gives elevation pattern code 4; the validity test takes 1 or 2
  // only (GDAL does not look at the code).
  EXPECT_EQ(Read("39079G6_truncated.dem").outcome, tv::tReadOutcome::NotThisFormat);
}

TEST_F(USGSSamples, OddZResolutionGivesElevations) {
  // 39109h1 steps its values by 0.07305 m above a datum elevation per
  // profile; GDAL gives metres as reals, this program decimetres.
  Expected e;
  ASSERT_TRUE(FindExpected("39109h1_truncated.dem", e));
  Loaded l = Read("39109h1_truncated.dem");
  ASSERT_EQ(l.outcome, tv::tReadOutcome::Loaded);
  const auto& h = l.dem->DEMHeader;
  EXPECT_EQ(h.ZUnits, tv::kZDecimetres);
  EXPECT_EQ(h.ColCount, e.cols);
  EXPECT_EQ(h.RowCount, e.rows);
  EXPECT_NEAR(h.SWCornerX, e.gt[0] + e.gt[1] / 2, 0.01);
  EXPECT_NEAR(h.SWCornerY, e.gt[3] + e.gt[5] * (e.rows - 0.5), 0.01);
  l.dem->ComputeElevExtremes();
  EXPECT_NEAR(h.ElevMin / 10.0, 1687.4007568359375, 0.051);
  EXPECT_NEAR(h.ElevMax / 10.0, 1716.986083984375, 0.051);
}

TEST_F(USGSSamples, SpacingsNoUnitHoldsAreRefused) {
  // record_1025_ending_with_linefeed has columns 1.171875 m and rows 600 m
  // apart: no one unit holds both in a byte, so the file is refused with a
  // reason (GDAL reads it).
  Loaded l = Read("record_1025_ending_with_linefeed.dem");
  EXPECT_EQ(l.outcome, tv::tReadOutcome::Failed);
  EXPECT_NE(l.outcome.reason.find("fits no unit"), std::string::npos);
}

TEST_F(USGSSamples, FileEndingBeforeItsFirstProfileIsRefused) {
  // This 1024-byte file is record A alone: there is no elevation to read
  // (GDAL fails on its first block), so the read fails with the reason.
  Loaded l = Read("fema06-140cm_2995441b_truncated.dem");
  EXPECT_EQ(l.outcome, tv::tReadOutcome::Failed);
  EXPECT_EQ(l.outcome.reason, "USGS DEM ends before its first profile");
  EXPECT_TRUE(l.infos.empty());
}

TEST_F(USGSSamples, BrokenShortHeaderIsRefusedWithAMessage) {
  tvtest::TempDir dir;
  const std::string whole = tvtest::ReadFile(tvtest::TestDataDir() + "usgsdem/39079G6_truncated.dem");
  const std::string path = dir.File("broken.dem");
  tvtest::WriteFile(path, whole.substr(0, 918));
  tv::ScriptedSession s;
  s.ExpectInfo(path + "\rNot acceptable DEM");
  tv::ScopedSession scoped(s);
  int slot = 0;
  std::string name = path;
  EXPECT_FALSE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(tv::OpenDEMCount(), 0);
}

}  // namespace
