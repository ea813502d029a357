// The USGS ASCII writer formats its profiles on the worker pool: the file
// must be the one a single thread writes, for profiles that start and end
// at voids, all-void columns and profiles that fill several records.
#include <gtest/gtest.h>

#include "core/core_test_support.h"
#include "export/usgs_ascii_writer.h"
#include "shell/worker_pool.h"

namespace {

class USGSProfilesInParallel : public tvtest::CoreTest {
protected:
  void TearDown() override {
    tv::SetPoolThreadLimit(0);
    tvtest::CoreTest::TearDown();
  }
};

void Fill(tv::tDEMDataSet& dem, bool geographic, int cols, int rows) {
  tv::tDEMHeader& h = dem.DEMHeader;
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  h.DatumIndex = tv::kDatumWGS84;
  if (geographic) {
    h.GridKind = tv::kLatLongBasedGrid;
    h.XYUnits = tv::kXYArcSeconds;
    h.SpacingX = h.SpacingY = 1;
    h.SWCornerX = -105 * 3600;
    h.SWCornerY = 40 * 3600;
  } else {
    h.SpacingX = h.SpacingY = 10;
    h.SWCornerX = 450000;
    h.SWCornerY = 4400000;
    h.UTMZone = 13;
  }
  dem.DEMName = "PROFILES";
  ASSERT_TRUE(dem.AllocateGrid());
  for (int c = 0; c < cols; ++c) {
    if (c % 17 == 5) continue;  // a column of voids
    // Voids at both ends, longer towards the east, and a few inside.
    const int first = c % 11, last = rows - 1 - (c * 3) % 23;
    for (int r = first; r <= last; ++r)
      if ((c + r) % 97 != 0) dem.SetZ(c, r, std::int16_t((c * 13 + r * 7) % 4000 - 100));
  }
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
}

TEST_F(USGSProfilesInParallel, FilesMatchTheSingleThreadOnes) {
  for (const bool geographic : {true, false})
    for (const auto& [cols, rows] : {std::pair{1201, 301}, std::pair{257, 1201}}) {
      int slot = 0;
      tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
      ASSERT_NO_FATAL_FAILURE(Fill(dem, geographic, cols, rows));
      tv::SetPoolThreadLimit(1);
      const std::string serial = tv::USGSASCIIBytes(dem);
      tv::SetPoolThreadLimit(0);
      const std::string parallel = tv::USGSASCIIBytes(dem);
      ASSERT_GT(serial.size(), std::size_t(cols) * 1024);
      EXPECT_TRUE(serial == parallel) << cols << "x" << rows << (geographic ? " geographic" : " UTM");
      tv::CloseAllDEMs(true);
    }
}

}  // namespace
