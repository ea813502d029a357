// The measuring tools' computations: distance and bearing on a UTM grid,
// quadrant bearings, average slope and its refusals, horizon angles over a
// wall for each curvature method, and point classes.
#include <cmath>

#include "core/dem_dataset.h"
#include "map/map_tools.h"
#include "map_test_support.h"

namespace {

using tvtest::MapTest;

TEST_F(MapTest, DistanceAndBearingOnAUTMGrid) {
  const int slot = AddGrid(200, 200, [](int, int) { return 0; });
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  double km, bearing;
  tv::DistanceAndBearing(dem, 10, 10, 110, 10, km, bearing);  // 100 columns of 30 m east
  EXPECT_NEAR(km, 3, 1e-12);
  EXPECT_NEAR(bearing, 90, 1e-9);
  tv::DistanceAndBearing(dem, 10, 110, 10, 10, km, bearing);
  EXPECT_NEAR(bearing, 180, 1e-9);
  tv::DistanceAndBearing(dem, 50, 50, 40, 60, km, bearing);
  EXPECT_NEAR(bearing, 315, 1e-9);
}

TEST(MapTools, QuadrantBearings) {
  struct Case {
    double az;
    const char* want;
  };
  for (auto c : {Case{0, "N0E"}, Case{359.6, "N0E"}, Case{45, "N45E"}, Case{90, "N90E"},
                 Case{135, "S45E"}, Case{175, "S 5E"}, Case{185, "S 5W"}, Case{270, "N90W"},
                 Case{300.4, "N60W"}, Case{-30, "N30W"}})
    EXPECT_EQ(tv::QuadrantBearing(c.az), c.want) << c.az;
}

TEST_F(MapTest, AverageSlopeAndItsRefusals) {
  // Rows 100 m apart (spacing 100 m) at 100 and 110 m.
  const int slot = AddGrid(3, 3, [](int, int y) { return y == 0 ? 100 : (y == 1 ? 110 : tv::kMissingElev); }, 100);
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  tv::tAverageSlope s;
  std::string reason;
  ASSERT_TRUE(tv::AverageSlope(dem, 0, 0, 0, 1, s, reason));
  EXPECT_NEAR(s.percent, 10, 1e-9);
  EXPECT_NEAR(s.degrees, 5.7106, 1e-3);
  EXPECT_NEAR(s.metres, 100, 1e-9);
  // The same point twice, and a missing elevation, give no slope.
  EXPECT_FALSE(tv::AverageSlope(dem, 1, 1, 1, 1, s, reason));
  EXPECT_FALSE(tv::AverageSlope(dem, 0, 0, 0, 2, s, reason));
  EXPECT_FALSE(reason.empty());
}

// A flat plain at 0 with a square wall of height H at 3000 m all round the
// viewpoint (at 0 m): the horizon at each compass point is
// atan((H - drop(3000)) / 3000) for each curvature method.
TEST_F(MapTest, HorizonOverAWallFollowsTheCurvatureDrop) {
  const int n = 301, mid = 150, H = 400;  // 30 m spacing: the wall 100 cells out
  const int slot = AddGrid(n, n, [&](int x, int y) {
    const int d = std::max(std::abs(x - mid), std::abs(y - mid));
    return d >= 100 && d <= 110 ? H : 0;
  });
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  for (int method = 0; method <= 3; ++method) {
    const double drop = tv::CurvatureDrop(3000, method, 1.33);
    const double want = std::atan((H - drop) / 3000) * 180 / 3.14159265358979;
    for (double az : {0.0, 90.0, 180.0, 270.0}) {
      const tv::tHorizon h = tv::HorizonSearch(dem, mid, mid, az, 5000, method, 1.33);
      ASSERT_TRUE(h.found);
      EXPECT_NEAR(h.angle, want, 1e-6) << tv::CurvatureMethodName(method) << " az " << az;
      EXPECT_NEAR(h.distance, 3000, 1e-6);
    }
  }
  EXPECT_NEAR(tv::CurvatureDrop(10000, 1, 0), 6.76, 1e-12);
  EXPECT_NEAR(tv::CurvatureDrop(10000, 2, 1.33), 100 / (1.33 * 12.75), 1e-12);
  EXPECT_NEAR(tv::CurvatureDrop(10000, 3, 0), 0.87 * 1000 * 100 / 12740, 1e-12);
}

TEST_F(MapTest, HorizonRaysStopAtTheGridEdgeAndRefuseBadRequests) {
  const int slot = AddGrid(50, 50, [](int, int) { return 0; });
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  // From the east edge eastwards there is no ground at all.
  EXPECT_FALSE(tv::HorizonSearch(dem, 49, 25, 90, 100000, 0, 1.33).found);
  const tv::tHorizon west = tv::HorizonSearch(dem, 25, 25, 270, 100000, 0, 1.33);
  ASSERT_TRUE(west.found);
  EXPECT_LE(west.distance, 25 * 30 + 1e-9);
  std::string reason;
  EXPECT_FALSE(tv::ValidHorizonRequest(0, 5000, reason));
  EXPECT_FALSE(tv::ValidHorizonRequest(-5, 5000, reason));
  EXPECT_FALSE(tv::ValidHorizonRequest(5, INFINITY, reason));
  EXPECT_FALSE(tv::ValidHorizonRequest(5, 0, reason));
  EXPECT_TRUE(tv::ValidHorizonRequest(5, 5000, reason));
  const auto table = tv::HorizonBlockingTable(dem, 49, 25, 90, 1000, "P");
  ASSERT_EQ(table.size(), 5u + 4u);
  EXPECT_NE(table[5 + 1].find("no point found"), std::string::npos) << table[6];
}

TEST_F(MapTest, PointClasses) {
  struct Case {
    int centre;
    int ring[8];  // NW, N, NE, W, E, SW, S, SE
    const char* want;
  };
  const Case cases[] = {
      {5, {5, 5, 5, 5, 5, 5, 5, 5}, "Flat"},
      {1, {5, 5, 5, 5, 5, 5, 5, 5}, "Pit"},
      {9, {5, 5, 5, 5, 5, 5, 5, 5}, "Peak"},
      {9, {1, 9, 1, 1, 1, 1, 9, 1}, "Ridge"},  // a north-south crest
      {1, {9, 1, 9, 9, 9, 9, 1, 9}, "Valley"},
      {5, {1, 2, 3, 4, 6, 7, 8, 9}, "Other"},
  };
  for (const auto& c : cases) {
    const int slot = AddGrid(3, 3, [&](int x, int y) {
      if (x == 1 && y == 1) return c.centre;
      const int dx = x - 1, dy = y - 1;  // dy grows north
      const int idx = dy == 1 ? dx + 1 : dy == 0 ? (dx < 0 ? 3 : 4) : 6 + dx;
      return c.ring[idx];
    });
    EXPECT_EQ(tv::PointClassName(*tv::OpenDEMs(slot), 1, 1), c.want);
    EXPECT_EQ(tv::PointClassName(*tv::OpenDEMs(slot), 0, 1), "Edge");
    tv::CloseDEM(slot);
  }
}

}  // namespace
