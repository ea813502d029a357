// On a UTM grid the DTED writer works out the projection's latitude terms
// once for the lattice and its longitude terms once per line: every post
// must be the one its own conversion from latitude and longitude gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/core_test_support.h"
#include "export/dted_writer.h"
#include "shell/bytes.h"

namespace {

// Writes made-up UTM grids to DTED and compares the words in the file with words worked out one
// post at a time. Fill builds the DEM, PlanDTEDLattice lays out the posts, WriteDTEDFile writes
// them, and PerPostWord converts a single latitude and longitude for comparison. The order
// matters: the hemisphere is set before Fill, because Fill ends by setting up the geometry that
// the later steps use.
class DTEDUTMPosts : public tvtest::CoreTest {};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Grid {
  int zone;
  int eastingM, northingM;  // south-west corner
  int spacingM;
};

// A failed assertion in here returns from Fill alone, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE. The grid kind and units are left as the new slot has them.
void Fill(tv::tDEMDataSet& dem, const Grid& g, int cols, int rows) {
  tv::tDEMHeader& h = dem.DEMHeader;
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  h.DatumIndex = tv::kDatumWGS84;
  // Spacing is stored in one byte, so a Grid cannot ask for more than 255.
  h.SpacingX = h.SpacingY = std::uint8_t(g.spacingM);
  h.SWCornerX = g.eastingM;
  h.SWCornerY = g.northingM;
  h.UTMZone = std::uint8_t(g.zone);
  dem.DEMName = "UTMPOSTS";
  ASSERT_TRUE(dem.AllocateGrid());
  // Cell (0, 0) is a hole, since 0 is a multiple of 47; cell (1, 0) holds 31 - 300 = -269. Heights
  // run from -300 to 3699, so negative words are covered as well.
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r)
      dem.SetZ(c, r, (c * 5 + r * 11) % 47 == 0 ? tv::kMissingElev : std::int16_t((c * 31 + r * r * 3) % 4000 - 300));
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
}

// The post's word as the per-post conversion finds it.
std::uint16_t PerPostWord(const tv::tDEMDataSet& dem, double lat, double lon) {
  const tv::tGridPoint at = dem.LatLongToGrid({lat, lon});
  double x = at.column, y = at.row, z = tv::kMissingElev;
  bool have = false;
  // A post outside the grid skips this block and keeps have false, which encodes as the null word.
  if (dem.InsideGrid(x, y)) {
    // The tolerance is a millionth of a cell, about 0.09 mm at 90 m spacing.
    auto snap = [](double v) { return std::fabs(v - std::round(v)) < 1e-6 ? std::round(v) : v; };
    x = std::clamp(snap(x), 0.0, dem.DEMHeader.ColCount - 1.0);
    y = std::clamp(snap(y), 0.0, dem.DEMHeader.RowCount - 1.0);
    have = dem.ElevAtPosition(x, y, z) && z < tv::kMissingThreshold;
  }
  return tv::EncodeDTEDElevation(z, !have);
}

TEST_F(DTEDUTMPosts, EveryPostAsItsOwnConversionGivesIt) {
  struct Case {
    Grid grid;
    int intervalTenths;
  };
  const Case cases[] = {{{10, 600000, 4000000, 90}, 30},  {{10, 600000, 4000000, 90}, 10},
                        {{33, 350000, 6200000, 30}, 10},  // southern hemisphere
                        {{60, 700000, 100000, 100}, 45}}; // up against the 180 degree meridian
  for (const Case& k : cases) {
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    // This has to come before Fill, whose SetUpGeometry call would otherwise work with the slot's
    // default hemisphere.
    if (k.grid.zone == 33) dem.DEMHeader.Hemisphere = 'S';
    ASSERT_NO_FATAL_FAILURE(Fill(dem, k.grid, 173, 149));
    tv::tDTEDLattice l;
    ASSERT_EQ(tv::PlanDTEDLattice(dem, k.intervalTenths, k.intervalTenths, l), tv::tLatticeProblem::None);
    const std::string path = dir.File("utm.dt1");
    ASSERT_TRUE(tv::WriteDTEDFile(dem, l, path));
    const std::string written = Slurp(path);
    const std::size_t recordBytes = 2 * std::size_t(l.latPoints) + 12;
    ASSERT_EQ(written.size(), 3428 + recordBytes * std::size_t(l.lonLines));
    const double lonStep = l.lonIntervalTenths * 0.1 / 3600, latStep = l.latIntervalTenths * 0.1 / 3600;
    int differing = 0, present = 0;
    for (int line = 0; line < l.lonLines; ++line)
      for (int i = 0; i < l.latPoints; ++i) {
        const std::uint16_t expected = PerPostWord(dem, l.originLat + i * latStep, l.originLong + line * lonStep);
        const auto* post = reinterpret_cast<const std::uint8_t*>(written.data()) + 3428 +
                           std::size_t(line) * recordBytes + 8 + 2 * std::size_t(i);
        if (tv::bytes::U16BE(post) != expected) ++differing;
        if (expected != 0xFFFF) ++present;
      }
    EXPECT_EQ(differing, 0) << "zone " << k.grid.zone << " interval " << k.intervalTenths;
    // At least a third of the posts must hold heights, so that agreement on nulls alone cannot
    // pass.
    EXPECT_GT(present, l.lonLines * l.latPoints / 3) << "zone " << k.grid.zone;
  }
}

}  // namespace
