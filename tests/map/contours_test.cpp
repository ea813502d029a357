// The contour tracer: single cells with known crossings, the doubling of a
// steep cell's interval, levels below zero and missing corners. (The
// comparison with gdal_contour is in tests/commands, where the readers
// are.)
#include <cmath>
#include <set>
#include <vector>

#include "core/dem_dataset.h"
#include "map/contours.h"
#include "map/map_draw.h"
#include "map_test_support.h"

namespace {

using tvtest::MapTest;

std::vector<tv::tContourPiece> Trace(const tv::tDEMDataSet& dem, int interval) {
  std::vector<tv::tContourPiece> out;
  tv::TraceContours(dem, 0, dem.DEMHeader.ColCount - 1, 0, dem.DEMHeader.RowCount - 1, interval,
                    [&](const tv::tContourPiece& p) { out.push_back(p); });
  return out;
}

class ContourTest : public MapTest {
protected:
  // A 2 x 2 grid holding one cell with corners SW, SE, NE, NW.
  int OneCell(int sw, int se, int ne, int nw) {
    return AddGrid(2, 2, [=](int x, int y) { return y == 0 ? (x == 0 ? sw : se) : (x == 0 ? nw : ne); });
  }
};

TEST_F(ContourTest, ContourCellsCrossWhereTheLevelsLie) {
  // 11, 19, 19, 11 at 5: level 15 across the middle, south to north.
  auto p = Trace(*tv::OpenDEMs(OneCell(11, 19, 19, 11)), 5);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].level, 15);
  EXPECT_DOUBLE_EQ(p[0].c0, 0.5);
  EXPECT_DOUBLE_EQ(p[0].r0, 0);
  EXPECT_DOUBLE_EQ(p[0].c1, 0.5);
  EXPECT_DOUBLE_EQ(p[0].r1, 1);
  tv::CloseAllDEMs(true);

  // Below zero the levels are multiples of the interval too: -7..3 at 5
  // crosses -5 and 0.
  p = Trace(*tv::OpenDEMs(OneCell(-7, 3, 3, -7)), 5);
  std::set<int> levels;
  for (auto& q : p) levels.insert(q.level);
  EXPECT_EQ(levels, (std::set<int>{-5, 0}));
  tv::CloseAllDEMs(true);

  // A missing corner: nothing.
  EXPECT_TRUE(Trace(*tv::OpenDEMs(OneCell(0, 100, tv::kMissingElev, 0)), 5).empty());
  tv::CloseAllDEMs(true);

  // A flat cell on a level: nothing drawn.
  EXPECT_TRUE(Trace(*tv::OpenDEMs(OneCell(50, 50, 50, 50)), 25).empty());
}

TEST_F(ContourTest, SteepCellDoublesItsIntervalAndKeepsMultiplesBelowZero) {
  struct Case {
    int low, high, interval, wantStep, wantPieces;
  };
  const Case cases[] = {
      {0, 650, 5, 40, 16},      // 130 levels -> 10, 20, 40: 16 crossings
      {-700, 0, 5, 40, 18},     // floor division: -680 .. 0 in steps of 40
      {-650, -10, 3, 48, 13},   // 213 levels -> 6, 12, 24, 48
  };
  for (const auto& c : cases) {
    auto p = Trace(*tv::OpenDEMs(OneCell(c.low, c.high, c.high, c.low)), c.interval);
    EXPECT_EQ(int(p.size()), c.wantPieces) << c.low << ".." << c.high;
    for (auto& q : p) {
      EXPECT_EQ(q.level % c.wantStep, 0) << q.level;
      EXPECT_GE(q.level, c.low);
      EXPECT_LE(q.level, c.high);
      EXPECT_DOUBLE_EQ(q.c0, q.c1) << "a west-east slope gives north-south lines";
    }
    tv::CloseAllDEMs(true);
  }
}

TEST_F(MapTest, IndexLevelsAndIntervalRange) {
  EXPECT_EQ(tv::IndexLevels(75, 460, 25).low, 125);   // raised above the lowest
  EXPECT_EQ(tv::IndexLevels(75, 460, 25).high, 375);
  EXPECT_EQ(tv::IndexLevels(-130, 40, 10).low, -100);  // the first index level in range
  EXPECT_EQ(tv::IndexLevels(-130, -12, 10).high, -50);
  EXPECT_EQ(tv::IndexLevels(0, 40, 10).low, 0);
  for (long bad : {0L, -5L, 32768L}) EXPECT_FALSE(tv::ValidContourInterval(bad)) << bad;
  EXPECT_TRUE(tv::ValidContourInterval(32767));
}

}  // namespace
