#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "core/dem_grid.h"
#include "core_test_support.h"

namespace {

using tvtest::CoreTest;
using tvtest::MakeGrid;

class DEMGridTest : public CoreTest {};

// A column is a view: assigning to one copies values into the grid, never
// rebinds a temporary view; a grid copy is deep; a moved grid is emptied.
TEST_F(DEMGridTest, ColumnsAreViewsThatCopyValuesOnAssignment) {
  tv::tDEMGrid grid = tv::tDEMGrid::FromColumns({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  grid[0] = grid[2];
  grid[1] = {10, 11, 12};
  EXPECT_EQ(grid, tv::tDEMGrid::FromColumns({{7, 8, 9}, {10, 11, 12}, {7, 8, 9}}));

  tv::tDEMGrid copy = grid;
  copy[0][0] = -5;
  EXPECT_EQ(grid[0][0], 7);
  EXPECT_TRUE(std::as_const(copy)[1] == grid[1]);

  tv::tDEMGrid moved = std::move(copy);
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(moved[0][0], -5);

  grid.RotateColumns(1);
  EXPECT_EQ(grid, tv::tDEMGrid::FromColumns({{10, 11, 12}, {7, 8, 9}, {7, 8, 9}}));
}

// Grids of a huge page and more take another path to memory; their cells
// start at 0, and the sea-level and missing fills reach every cell.
TEST_F(DEMGridTest, LargeGridsStartZeroedAndFillWhole) {
  tv::tDEMGrid grid;
  ASSERT_TRUE(grid.Allocate(1201, 1203));
  EXPECT_EQ(grid.Rows(), 1203u);
  EXPECT_EQ(grid[1200][1202], 0);
  grid.Fill(tv::kMissingElev);
  for (const std::int16_t v : {grid[0][0], grid[600][17], grid[1200][1202]})
    EXPECT_EQ(v, tv::kMissingElev);
}

// Extremes over grids long enough for the many-cells-at-once loop and its
// tail: 32766 counts as a value, only 32767 is skipped, and values beyond
// the empty-grid start values are found.
TEST_F(DEMGridTest, ExtremesOverLongGridsSkipOnlyMissing) {
  struct Case {
    int cols, rows, hotCol, hotRow;
    std::int16_t hot, cold, expectMax, expectMin;
  };
  for (const Case& c : {Case{37, 41, 36, 40, 32766, -32768, 32766, -32768},
                        Case{33, 17, 0, 0, 5, 3, 5, 3}, Case{64, 64, 17, 63, 1, -1, 1, -1}}) {
    auto dem = MakeGrid(c.cols, c.rows, [&](int x, int y) {
      if (x == c.hotCol && y == c.hotRow) return int(c.hot);
      if (x == c.cols - 1 - c.hotCol && y == c.rows - 1 - c.hotRow) return int(c.cold);
      return int(tv::kMissingElev);
    });
    EXPECT_EQ(dem->DEMHeader.ElevMax, c.expectMax) << c.cols;
    EXPECT_EQ(dem->DEMHeader.ElevMin, c.expectMin) << c.cols;
  }
}

}  // namespace
