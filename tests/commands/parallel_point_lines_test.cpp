/*
 * Writes the same grid as point lines twice, once with the pool held to one thread and once with
 * limit 0, and requires the two texts to be identical. Fill builds the grid and has to run before
 * Lines, which reads it. The pool's thread limit is shared state that outlasts a call, so each
 * write sets its own and the teardown puts it back to 0.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "export/point_writer.h"
#include "export/text_output.h"
#include "geodesy/datum.h"
#include "shell/settings.h"
#include "shell/worker_pool.h"

// The point writers format blocks of columns on the worker pool; the file
// must be the one a single thread writes.
namespace {

class ParallelPointLines : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    tv::ResetSettings(false);
    tv::InitDatumTables();
  }
  void TearDown() override {
    tv::SetPoolThreadLimit(0);
    tv::CloseAllDEMs();
  }
  // Rough terrain with missing cells; projected (UTM zone 33) or on a
  // 1 arc-second geographic grid.
  static void Fill(tv::tDEMDataSet& dem, bool geographic, int cols, int rows) {
    auto& h = dem.DEMHeader;
    dem.DEMName = "PAR";
    h.ColCount = std::int16_t(cols);
    h.RowCount = std::int16_t(rows);
    h.DatumIndex = tv::kDatumWGS84;
    if (geographic) {
      h.GridKind = tv::kLatLongBasedGrid;
      h.XYUnits = tv::kXYArcSeconds;
      h.SpacingX = h.SpacingY = 1;
      h.SWCornerX = 15 * 3600;
      h.SWCornerY = 46 * 3600;
    } else {
      h.SpacingX = h.SpacingY = 30;
      h.SWCornerX = 480000;
      h.SWCornerY = 5100000;
      h.UTMZone = 33;
    }
    ASSERT_TRUE(dem.AllocateGrid());
    // The fixed seed gives every run the same terrain, so a mismatch can be reproduced.
    std::mt19937 rng(11);
    // A hole is drawn with odds of 1 in 41, so gaps fall at irregular places and columns yield
    // differing numbers of lines.
    std::uniform_int_distribution<int> z(-400, 4000), hole(0, 40);
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r)
        dem.Columns[std::size_t(c)][std::size_t(r)] = hole(rng) == 0 ? tv::kMissingElev : std::int16_t(z(rng));
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
  }
  static std::string Lines(const tv::tDEMDataSet& dem, tv::tPointKind kind, int zFormat, int threads) {
    tv::SetPoolThreadLimit(threads);
    tv::tTextOutput out(nullptr);
    tv::tPointExportOptions o;
    o.kind = kind;
    o.zFormat = zFormat;
    EXPECT_TRUE(tv::WritePointLines(dem, o, out, false));
    out.Flush();
    return out.Text();
  }
};

TEST_F(ParallelPointLines, EveryKindMatchesTheSingleThreadText) {
  struct Case {
    bool geographic;
    tv::tPointKind kind;
    int zFormat;
  };
  const Case cases[] = {
      {false, tv::tPointKind::UTM, 0},     {false, tv::tPointKind::MGRS, 2},
      {false, tv::tPointKind::Generate, 3}, {false, tv::tPointKind::LatLong, 1},
      {true, tv::tPointKind::LongLat, 0},  {true, tv::tPointKind::LatLong, 2},
      {true, tv::tPointKind::UTM, 1},      {true, tv::tPointKind::Generate, 0},
  };
  for (const Case& k : cases) {
    // Few rows make many columns per block; many rows make one column a
    // block of its own.
    for (const auto& [cols, rows] : {std::pair{3001, 40}, std::pair{200, 8401}}) {
      tv::tDEMDataSet dem;
      // An ASSERT inside Fill only returns from Fill; this wrapper also stops the test, so no
      // half-built grid reaches the writer.
      ASSERT_NO_FATAL_FAILURE(Fill(dem, k.geographic, cols, rows));
      const std::string serial = Lines(dem, k.kind, k.zFormat, 1);
      const std::string parallel = Lines(dem, k.kind, k.zFormat, 0);
      ASSERT_FALSE(serial.empty());
      // Comparing inside EXPECT_TRUE keeps a failure short: the 200 by 8401 grid alone has
      // 1,680,200 cells, and EXPECT_EQ would print both texts.
      EXPECT_TRUE(serial == parallel) << "kind " << int(k.kind) << ", " << cols << "x" << rows
                                      << (k.geographic ? " geographic" : " UTM");
    }
  }
}

}  // namespace
