// The DTED writer fills its lines on the worker pool and, on a geographic
// grid, finds each post's grid row once for the lattice: the posts must be
// the ones the per-post conversion gives, and the file the one a single
// thread writes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/core_test_support.h"
#include "export/dted_writer.h"
#include "shell/bytes.h"
#include "shell/worker_pool.h"

namespace {

class DTEDLinesInParallel : public tvtest::CoreTest {
protected:
  void TearDown() override {
    tv::SetPoolThreadLimit(0);
    tvtest::CoreTest::TearDown();
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Write(const tv::tDEMDataSet& dem, int intervalTenths, int threads, tv::tDTEDLattice& l) {
    tv::SetPoolThreadLimit(threads);
    EXPECT_EQ(tv::PlanDTEDLattice(dem, intervalTenths, intervalTenths, l), tv::tLatticeProblem::None);
    const std::string path = dir.File("out" + std::to_string(threads) + ".dt1");
    EXPECT_TRUE(tv::WriteDTEDFile(dem, l, path));
    return Slurp(path);
  }
};

// A lat/long grid on WGS84 (spacing in arc-seconds) or a UTM grid, with
// holes.
void Fill(tv::tDEMDataSet& dem, bool geographic, int cols, int rows) {
  tv::tDEMHeader& h = dem.DEMHeader;
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  h.DatumIndex = tv::kDatumWGS84;
  if (geographic) {
    h.GridKind = tv::kLatLongBasedGrid;
    h.XYUnits = tv::kXYArcSeconds;
    h.SpacingX = h.SpacingY = 3;
    h.SWCornerX = -121 * 3600;
    h.SWCornerY = 36 * 3600;
  } else {
    h.SpacingX = h.SpacingY = 90;
    h.SWCornerX = 600000;
    h.SWCornerY = 4000000;
    h.UTMZone = 10;
  }
  dem.DEMName = "LINES";
  ASSERT_TRUE(dem.AllocateGrid());
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r)
      dem.SetZ(c, r, (c * 7 + r * 3) % 53 == 0 ? tv::kMissingElev : std::int16_t((c * 37 + r * r) % 3000 - 200));
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
}

TEST_F(DTEDLinesInParallel, FilesMatchTheSingleThreadOnesAndThePerPostConversion) {
  struct Case {
    bool geographic;
    int intervalTenths;  // 30: on the grid; 10: between its points; 60: every other one
  };
  for (const Case k : {Case{true, 30}, Case{true, 10}, Case{true, 60}, Case{false, 30}}) {
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    ASSERT_NO_FATAL_FAILURE(Fill(dem, k.geographic, 301, 257));
    tv::tDTEDLattice lattice;
    const std::string serial = Write(dem, k.intervalTenths, 1, lattice);
    const std::string parallel = Write(dem, k.intervalTenths, 0, lattice);
    ASSERT_GT(serial.size(), 3428u);
    EXPECT_TRUE(serial == parallel) << "interval " << k.intervalTenths << (k.geographic ? " geographic" : " UTM");
    if (!k.geographic) continue;
    // Each post as converted on its own, from its latitude and longitude.
    const double lonStep = lattice.lonIntervalTenths * 0.1 / 3600, latStep = lattice.latIntervalTenths * 0.1 / 3600;
    const std::size_t recordBytes = 2 * std::size_t(lattice.latPoints) + 12;
    int differing = 0;
    for (int line = 0; line < lattice.lonLines; ++line)
      for (int i = 0; i < lattice.latPoints; ++i) {
        const tv::tGridPoint at =
            dem.LatLongToGrid({lattice.originLat + i * latStep, lattice.originLong + line * lonStep});
        double x = at.column, y = at.row, z = tv::kMissingElev;
        bool have = false;
        if (dem.InsideGrid(x, y)) {
          auto snap = [](double v) { return std::fabs(v - std::round(v)) < 1e-6 ? std::round(v) : v; };
          x = std::clamp(snap(x), 0.0, dem.DEMHeader.ColCount - 1.0);
          y = std::clamp(snap(y), 0.0, dem.DEMHeader.RowCount - 1.0);
          have = dem.ElevAtPosition(x, y, z) && z < tv::kMissingThreshold;
        }
        const auto* post = reinterpret_cast<const std::uint8_t*>(serial.data()) + 3428 +
                           std::size_t(line) * recordBytes + 8 + 2 * std::size_t(i);
        if (tv::bytes::U16BE(post) != tv::EncodeDTEDElevation(z, !have)) ++differing;
      }
    EXPECT_EQ(differing, 0) << "interval " << k.intervalTenths;
  }
}

}  // namespace
