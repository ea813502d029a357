// Grid operations on small grids: the subset box and its header, thinning
// and its spacing rules, merging (placement, units, refusals), bathymetry,
// hole filling and the missing-data repairs.
#include <cmath>

#include "core/grid_ops.h"
#include "core/native_dem_file.h"
#include "core_test_support.h"
#include "shell/prompts.h"

namespace {

using tv::tDEMDataSet;
using tvtest::MakeGrid;
// Stands for a cell without data, both when a test digs a hole and when it expects one to remain.
constexpr std::int16_t M = tv::kMissingElev;

// The helpers send a grid through a real file, so a test that uses Load checks what was written to
// disk and not just what a call left in memory. The scripted dialogs and the temporary directory
// come from CoreTest.
class GridOps : public tvtest::CoreTest {
protected:
  // Writes a grid as a native file and returns its path.
  std::string Save(tDEMDataSet& dem, const std::string& name) {
    std::string path = dir.File(name);
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void and
    // this one returns the path.
    EXPECT_TRUE(tv::WriteDEMFile(dem, path, true));
    return path;
  }
  // Opens the file in a slot, copies header and cells out and frees the slot again, so a test can
  // keep the result without holding a slot. Null means the file could not be loaded, so callers
  // assert the pointer first. Values outside DEMHeader and Columns, such as SWLat, are not carried
  // over.
  std::unique_ptr<tDEMDataSet> Load(const std::string& path) {
    int slot = 0;
    std::string name = path;
    if (!tv::LoadDEM(slot, "x", name)) return nullptr;
    auto copy = std::make_unique<tDEMDataSet>();
    tDEMDataSet* dem = tv::OpenDEMs(slot);
    copy->DEMHeader = dem->DEMHeader;
    copy->Columns = dem->Columns;
    tv::CloseDEM(slot);
    return copy;
  }
};

// Reversed ends are swapped first, then low ends are raised to 0 and high ends lowered to the last
// index, here column 99 and row 49. A low end past the grid is not pulled back, so columns 120 to
// 150 become 120 to 99, and first above last is what marks the box as empty.
TEST_F(GridOps, BoxesAreClampedAndSwapped) {
  auto dem = MakeGrid(100, 50, [](int, int) { return 1; });
  struct Case {
    // The box lists first column, last column, first row, last row.
    tv::tGridBox in, want;
    bool empty;
  } cases[] = {
      {{10, 20, 5, 9}, {10, 20, 5, 9}, false},
      {{20, 10, 9, 5}, {10, 20, 5, 9}, false},          // reversed corners
      {{-5, 200, -3, 70}, {0, 99, 0, 49}, false},       // past every edge
      {{120, 150, 0, 10}, {120, 99, 0, 10}, true},      // wholly east of the grid
      {{-10, -2, 0, 10}, {0, -2, 0, 10}, true},         // wholly west
  };
  for (const auto& c : cases) {
    const tv::tGridBox b = tv::ClampToGrid(c.in, *dem);
    EXPECT_EQ(b.Empty(), c.empty) << c.in.firstCol;
    // For an empty box just the verdict counts; its corners in the table show how it becomes empty
    // but are not compared.
    if (!c.empty) {
      EXPECT_EQ(b.firstCol, c.want.firstCol);
      EXPECT_EQ(b.lastCol, c.want.lastCol);
      EXPECT_EQ(b.firstRow, c.want.firstRow);
      EXPECT_EQ(b.lastRow, c.want.lastRow);
    }
  }
}

TEST_F(GridOps, SubsetWritesTheRectangleWithItsCornerAndComment) {
  // Each cell spells its own position, column 12 and row 34 giving 1234, so a shifted or
  // transposed copy cannot pass. The highest value, 9999, fits a 16-bit cell.
  auto dem = MakeGrid(100, 100, [](int c, int r) { return c * 100 + r; });
  dem->DEMHeader.Comment = "Old comment";
  dem->SetUpGeometry();
  const std::string out = dir.File("sub.dem");
  script.ExpectSaveFile("subset DEM", out);
  // The argument order differs from tGridBox: the outer two are columns 10 and 21, the inner two
  // rows 5 and 9. Both ends belong to the box, so it holds 21 - 10 + 1 = 12 columns and 9 - 5 + 1
  // = 5 rows.
  ASSERT_TRUE(tv::SubsetDEM(*dem, 10, 5, 9, 21));
  EXPECT_EQ(tv::LastSubsetFile(), out);
  auto back = Load(out);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->DEMHeader.ColCount, 12);
  EXPECT_EQ(back->DEMHeader.RowCount, 5);
  // The corner moves by whole cells of 30 m: 500000 + 10 * 30 = 500300 east and 4000000 + 5 * 30 =
  // 4000150 north.
  EXPECT_EQ(back->DEMHeader.SWCornerX, 500300);
  EXPECT_EQ(back->DEMHeader.SWCornerY, 4000150);
  EXPECT_EQ(back->DEMHeader.Comment, "Subset from Old comment");
  for (int c = 0; c < 12; ++c)
    for (int r = 0; r < 5; ++r) ASSERT_EQ(back->Z(c, r), (c + 10) * 100 + r + 5);

  // Cancelling the save dialog writes nothing.
  script.ExpectSaveFile("subset DEM", "");
  // An empty file name from the dialog stands for Cancel, and the command reports it by returning
  // false.
  EXPECT_FALSE(tv::SubsetDEM(*dem, 0, 0, 3, 3));
}

// With the setting on, the corners passed to SubsetDEM are replaced by what the user types. The
// first answers fail on their rows, since 30 to 40 lie beyond row 19 of this grid, while column 8
// to 8 is a valid single column.
TEST_F(GridOps, VerifiedCornersAreAskedUntilAcceptable) {
  tv::Settings().VerifySubsetCorners = true;
  auto dem = MakeGrid(20, 20, [](int c, int r) { return c + r; });
  dem->SetUpGeometry();
  // First an empty box (asked again), then a box past the edge (clamped),
  // refused once and then accepted.
  script.ExpectInput("Left limit (grid)", "8").ExpectInput("Right limit (grid)", "8")
      .ExpectInput("Bottom limit (grid)", "30").ExpectInput("Top limit (grid)", "40")
      .ExpectInfo("The box holds no grid point")
      .ExpectInput("Left limit (grid)", "15").ExpectInput("Right limit (grid)", "99")
      .ExpectInput("Bottom limit (grid)", "2").ExpectInput("Top limit (grid)", "4")
      .ExpectYesNo("Acceptable", false)
      .ExpectInput("Left limit (grid)", "15").ExpectInput("Right limit (grid)", "19")
      .ExpectInput("Bottom limit (grid)", "2").ExpectInput("Top limit (grid)", "4")
      .ExpectYesNo("Acceptable", true)
      .ExpectSaveFile("subset DEM", dir.File("v.dem"));
  ASSERT_TRUE(tv::SubsetDEM(*dem, 0, 0, 19, 19));
  auto back = Load(dir.File("v.dem"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->DEMHeader.ColCount, 5);
  EXPECT_EQ(back->DEMHeader.RowCount, 3);
  // The accepted box starts at source column 15 and row 2, whose value is 15 + 2 = 17.
  EXPECT_EQ(back->Z(0, 0), 17);
}

// Spacing is stored in one byte, so a thinned spacing above 255 has to move to a larger unit or be
// refused. 150 arc-seconds by 2 gives 300, which becomes 5 arc-minutes, and the corner is divided
// by 60 as well: -288000 to -4800. A corner of -288030 would become -4800.5, which an integer
// cannot hold, so that case is refused. 200 m by 2 is refused too.
TEST_F(GridOps, ThinningKeepsEveryNthCellAndFixesTheSpacing) {
  struct Case {
    const char* what;
    bool geographic;
    std::uint8_t spacing;
    std::int32_t cornerX, cornerY;
    int factor;
    tv::tThinResult result;
    // The count is the whole-number quotient of the source width: 1201 / 2 = 600 and 1201 / 3 =
    // 400. By 2, the last column kept is therefore 599 * 2 = 1198. Factor 1202 would leave no
    // column at all.
    int cols;  // of a 1201-wide source
    std::uint8_t newSpacing, newUnits;
    std::int32_t newCornerX, newCornerY;
  } cases[] = {
      {"3 arc-seconds by 2", true, 3, -288000, 154800, 2, tv::tThinResult::Done, 600, 6, 1, -288000, 154800},
      {"3 arc-seconds by 3", true, 3, -288000, 154800, 3, tv::tThinResult::Done, 400, 9, 1, -288000, 154800},
      {"150 arc-seconds by 2", true, 150, -288000, 154800, 2, tv::tThinResult::Done, 600, 5, 2, -4800, 2580},
      {"150 arc-seconds off whole minutes", true, 150, -288030, 154800, 2,
       tv::tThinResult::SpacingTooWide, 0, 0, 0, 0, 0},
      {"200 m by 2", false, 200, 500000, 4000000, 2, tv::tThinResult::SpacingTooWide, 0, 0, 0, 0, 0},
      {"factor 0", false, 30, 500000, 4000000, 0, tv::tThinResult::BadFactor, 0, 0, 0, 0, 0},
      {"factor -3", false, 30, 500000, 4000000, -3, tv::tThinResult::BadFactor, 0, 0, 0, 0, 0},
      {"factor past the grid", false, 30, 500000, 4000000, 1202, tv::tThinResult::BadFactor, 0, 0, 0, 0, 0},
      {"30 m by 1", false, 30, 500000, 4000000, 1, tv::tThinResult::Done, 1201, 30, 0, 500000, 4000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto src = MakeGrid(1201, 1201, [](int col, int row) { return (col * 7 + row * 3) % 2000; });
    auto& h = src->DEMHeader;
    h.SpacingX = h.SpacingY = c.spacing;
    if (c.geographic) {
      h.GridKind = tv::kLatLongBasedGrid;
      h.XYUnits = tv::kXYArcSeconds;
    }
    h.SWCornerX = c.cornerX;
    h.SWCornerY = c.cornerY;
    h.Comment = "Src";
    // Runs after the header edits, because the corner's latitude and longitude compared further
    // down are derived from them.
    src->SetUpGeometry();
    tDEMDataSet out;
    ASSERT_EQ(tv::ThinInto(*src, out, c.factor), c.result);
    if (c.result != tv::tThinResult::Done) {
      EXPECT_FALSE(out.HasGrid());  // nothing allocated, nothing to write
      continue;
    }
    EXPECT_EQ(out.DEMHeader.ColCount, c.cols);
    EXPECT_EQ(out.DEMHeader.RowCount, c.cols);
    EXPECT_EQ(out.DEMHeader.SpacingX, c.newSpacing);
    EXPECT_EQ(out.DEMHeader.SpacingY, c.newSpacing);
    EXPECT_EQ(out.DEMHeader.XYUnits, c.newUnits);
    EXPECT_EQ(out.DEMHeader.SWCornerX, c.newCornerX);
    EXPECT_EQ(out.DEMHeader.SWCornerY, c.newCornerY);
    EXPECT_EQ(out.DEMHeader.Comment, "Thinned from Src");
    // The corner must stay at the same place on the ground even when its unit changes: -288000
    // arc-seconds and -4800 arc-minutes are both 80 degrees west.
    EXPECT_NEAR(out.SWLat, src->SWLat, 1e-9);
    EXPECT_NEAR(out.SWLong, src->SWLong, 1e-9);
    // Steps of 37 and 41 sample the result, which has up to 1201 * 1201 cells. Thinning picks
    // cells and does not average them, so cell (i, j) equals the source cell at i and j times the
    // factor.
    for (int i = 0; i < c.cols; i += 37)
      for (int j = 0; j < c.cols; j += 41) ASSERT_EQ(out.Z(i, j), src->Z(i * c.factor, j * c.factor));
  }
}

// Both derived grids take over a corner that is already shifted. If they kept the NAD27 label
// along with it, the next set-up would shift the corner again and their latitude and longitude
// would drift from the source's.
TEST_F(GridOps, DerivedGridsAreNotShiftedTwice) {
  // A NAD27 UTM grid: set-up moves its corner into the working WGS84 once.
  auto src = MakeGrid(40, 40, [](int c, int r) { return c + r; });
  src->DEMHeader.DatumIndex = tv::kDatumNAD27;
  src->SetUpGeometry();
  // Guards the test itself: without a real shift, the comparisons below would hold even for a
  // wrong label.
  ASSERT_NE(src->DEMHeader.SWCornerY, 4000000);  // moved by the shift
  tDEMDataSet thin, sub;
  ASSERT_EQ(tv::ThinInto(*src, thin, 2), tv::tThinResult::Done);
  // The subset starts at column 0 and row 0, so its corner has to equal the source's, just like
  // the thinned grid's.
  ASSERT_TRUE(tv::CutSubset(*src, tv::tGridBox{0, 9, 0, 9}, sub));
  for (const tDEMDataSet* d : {&thin, &sub}) {
    EXPECT_EQ(d->DEMHeader.SWCornerX, src->DEMHeader.SWCornerX);
    EXPECT_EQ(d->DEMHeader.SWCornerY, src->DEMHeader.SWCornerY);
    EXPECT_EQ(d->DEMHeader.DatumIndex, tv::kDatumWGS84);  // labelled as the corner now is
    EXPECT_NEAR(d->SWLat, src->SWLat, 1e-9);
    EXPECT_NEAR(d->SWLong, src->SWLong, 1e-9);
  }
}

// Two kinds of refusal lead back to the same question: 0 is no valid factor, and 2 would need a
// spacing of 400, which does not fit the byte. Factor 1 keeps 200 and ends the loop.
TEST_F(GridOps, ThinCommandAsksAgainForABadFactor) {
  auto src = MakeGrid(11, 11, [](int c, int r) { return c + r; });
  src->DEMHeader.SpacingX = src->DEMHeader.SpacingY = 200;
  const std::string in = Save(*src, "in.dem");
  script.ExpectOpenFile("Open thinning", in)
      .ExpectInput("thin factor", "0")
      .ExpectInfo("The thin factor must be a whole number from 1 to the grid's size")
      .ExpectInput("thin factor", "2")
      .ExpectInfo("Careful--data spacing & units.")
      .ExpectInput("thin factor", "1");
  ASSERT_TRUE(tv::ThinDEM(true));
  // The thinned grid is looked for in slot 2, and the pointer is asserted before the lines below
  // dereference it.
  ASSERT_TRUE(tv::OpenDEMs(2));
  EXPECT_EQ(tv::OpenDEMs(2)->DEMHeader.ColCount, 11);
  EXPECT_EQ(tv::OpenDEMs(2)->DEMHeader.SpacingX, 200);
}

// 1200 steps of 3 arc-seconds make exactly one degree, so the last column of the west cell lies on
// the first column of the east one. The merged width is 1201 + 1201 - 1 = 2401.
TEST_F(GridOps, MergeOfAdjacentCellsLetsTheLaterFileWin) {
  // Two 1201-square 3-arc-second cells side by side share one column.
  auto cell = [&](int lonDeg, int base, const char* name) {
    // The west cell holds 100 to 149 and the east cell 1000 to 1049, so a merged value tells which
    // file it came from.
    auto d = MakeGrid(1201, 1201, [base](int c, int r) { return base + (c + r) % 50; });
    auto& h = d->DEMHeader;
    h.GridKind = tv::kLatLongBasedGrid;
    h.XYUnits = tv::kXYArcSeconds;
    h.SpacingX = h.SpacingY = 3;
    h.SWCornerX = lonDeg * 3600;
    h.SWCornerY = 43 * 3600;
    d->SetUpGeometry();
    return Save(*d, name);
  };
  const std::string west = cell(-80, 100, "w.dem"), east = cell(-79, 1000, "e.dem");
  const int slot = tv::MergeDEMs({west, east}, true);
  ASSERT_GT(slot, 0);
  const tDEMDataSet& m = *tv::OpenDEMs(slot);
  EXPECT_EQ(m.DEMHeader.ColCount, 2401);
  EXPECT_EQ(m.DEMHeader.RowCount, 1201);
  EXPECT_EQ(m.DEMHeader.SWCornerX, -80 * 3600);
  EXPECT_EQ(m.DEMHeader.Comment, "Merged DEMs");
  EXPECT_EQ(m.Z(0, 0), 100);
  // Merged column 1200 is column 0 of the east cell, which gives 1007. Had the west file won, its
  // column 1200 would give 100 + 1207 % 50 = 107.
  EXPECT_EQ(m.Z(1200, 7), 1000 + 7);  // the shared column is the east cell's
  EXPECT_EQ(m.Z(2400, 1200), 1000 + (1200 + 1200) % 50);
  EXPECT_NE(std::find(script.messages.begin(), script.messages.end(),
                      "Merge: 2  with: 2401 cols, 1201 rows"),
            script.messages.end());
}

// A file that does not fit is reported and skipped, and the merge still succeeds with the files
// that do. Column spacing may differ by a whole factor if the later file is coarser, as the next
// test shows, but 15 m against 30 m is finer and 45 m is 1.5 times. The size cases put the second
// grid 8400 cells away, which would need 8410 columns or rows.
TEST_F(GridOps, MergeLeavesOutInputsThatDoNotFit) {
  auto base = MakeGrid(10, 10, [](int c, int r) { return c + r; });
  base->DEMHeader.UTMZone = 18;
  base->SetUpGeometry();
  const std::string first = Save(*base, "a.dem");
  struct Case {
    const char* what;
    std::function<void(tv::tDEMHeader&)> change;
    const char* line;
  } cases[] = {
      {"another zone", [](tv::tDEMHeader& h) { h.UTMZone = 17; },
       "   Incorrect digitizing datum; not included in merge"},
      {"another row spacing", [](tv::tDEMHeader& h) { h.SpacingY = 60; },
       "   Different grid spacing or units; not included in merge"},
      {"a finer column spacing", [](tv::tDEMHeader& h) { h.SpacingX = 15; },
       "   Different grid spacing or units; not included in merge"},
      {"a column ratio of 1.5", [](tv::tDEMHeader& h) { h.SpacingX = 45; },
       "   Different grid spacing or units; not included in merge"},
      {"too wide", [](tv::tDEMHeader& h) { h.SWCornerX = 500000 + 8400 * 30; },
       "   Too many cols; not included in merge"},
      {"too tall", [](tv::tDEMHeader& h) { h.SWCornerY = 4000000 + 8400 * 30; },
       "   Too many rows; not included in merge"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Several cases expect the same message, so one left over from the case before would let a
    // missing message pass.
    script.messages.clear();
    auto other = MakeGrid(10, 10, [](int, int) { return 5; });
    other->DEMHeader.UTMZone = 18;
    // The change must come before the file is saved, since the merge reads the header from disk.
    c.change(other->DEMHeader);
    other->SetUpGeometry();
    const std::string second = Save(*other, "b.dem");
    const int slot = tv::MergeDEMs({first, second}, true);
    ASSERT_GT(slot, 0);
    EXPECT_NE(std::find(script.messages.begin(), script.messages.end(), c.line), script.messages.end());
    EXPECT_EQ(tv::OpenDEMs(slot)->DEMHeader.ColCount, 10);
    // 3 + 4 = 7 comes from the first file; the left-out grid holds 5 everywhere.
    EXPECT_EQ(tv::OpenDEMs(slot)->Z(3, 4), 7);
    // Closes the merged grid so that the next case starts with no slot in use.
    tv::CloseAllDEMs();
  }
}

TEST_F(GridOps, MergeWidensACoarserInputAndScalesUnits) {
  tv::Settings().MissingToSeaLevel = false;
  // With no data in the first file, the heights in the result have to come from the feet grid,
  // while this file still sets the 30 m column spacing.
  auto fine = MakeGrid(5, 3, [](int, int) { return M; });
  fine->DEMHeader.ZUnits = tv::kZMetres;
  fine->DEMHeader.ElevMax = 10;  // a header that knows its extremes
  fine->SetUpGeometry();
  // A feet grid at twice the column spacing, on the same rows; highest 2000 m.
  auto coarse = MakeGrid(3, 3, [](int c, int r) { return c == 2 && r == 2 ? 6562 : 100 * (c + 1); });
  coarse->DEMHeader.ZUnits = tv::kZFeet;
  // 60 m is twice 30 m, so coarse columns 0, 1 and 2 land on merged columns 0, 2 and 4, and
  // columns 1 and 3 lie between them.
  coarse->DEMHeader.SpacingX = 60;
  coarse->SetUpGeometry();
  // Loading a grid whose cells are all missing raises a question, and the answer yes lets the
  // merge go on.
  script.ExpectYesNo(tv::kPromptAllMissingProceed, true);
  const int slot = tv::MergeDEMs({Save(*fine, "m.dem"), Save(*coarse, "f.dem")}, true);
  ASSERT_GT(slot, 0);
  const tDEMDataSet& m = *tv::OpenDEMs(slot);
  EXPECT_EQ(m.DEMHeader.ZUnits, tv::kZDecimetres);  // decimetres: feet met, highest below 3200 m
  EXPECT_EQ(m.Z(0, 0), 305);         // 100 ft = 30.48 m
  EXPECT_EQ(m.Z(2, 0), 610);
  // Halfway between two coarse columns the value is their mean: 915 / 2 gives 457 in whole
  // numbers.
  EXPECT_EQ(m.Z(1, 0), (305 + 610) / 2);  // the in-between column
  EXPECT_EQ(m.Z(4, 2), 20001);            // 6562 ft
  EXPECT_NE(std::find(script.messages.begin(), script.messages.end(), "Feet z values present"),
            script.messages.end());
}

// One unit alone is kept, except feet, which become metric. For mixed units the finest one whose
// values fit 16 bits is taken: code 9, centimetres, at 319 m (31900), code 5, decimetres, at 2000
// m (20000), and code 0, metres, from 3200 m up.
TEST_F(GridOps, MergedUnitsFollowTheLargestValue) {
  struct Case {
    // The flags begin with feet, metres and decimetres; the number at the end is the largest
    // height in metres, taken without its sign.
    tv::tMergeUnits u;
    std::uint8_t first, want;
  } cases[] = {
      {{false, true, false, false, 5000}, 0, 0},   // metres only
      {{false, false, true, false, 100}, 5, 5},    // decimetres only
      {{true, false, false, false, 100}, 1, 9},    // feet alone: centimetres
      {{true, true, false, false, 2000}, 0, 5},
      {{false, true, false, true, 319}, 0, 9},
      {{false, true, true, false, 3200}, 0, 0},
      {{false, true, true, false, 5000}, 0, 0},    // a deep sea-floor value decides too
  };
  for (const auto& c : cases) EXPECT_EQ(tv::MergedZUnits(c.u, c.first), c.want) << c.u.largestAbsM;
}

TEST_F(GridOps, BathymetryFillsSeaLevelCellsAndCountsOverflows) {
  auto land = MakeGrid(4, 4, [](int c, int) { return c < 2 ? 0 : 50; });
  land->SetUpGeometry();
  auto sea = MakeGrid(4, 4, [](int, int) { return -3000; });
  sea->SetUpGeometry();
  tv::tBathymetryCount n = tv::PutBathymetryInto(*land, *sea);
  // Two of the four columns are at sea level, so 2 * 4 = 8 cells are filled, and the land at 50
  // stays as it was.
  EXPECT_EQ(n.filled, 8);
  EXPECT_EQ(land->Z(0, 0), -3000);
  EXPECT_EQ(land->Z(3, 3), 50);

  auto cm = MakeGrid(4, 4, [](int, int) { return 0; });
  cm->DEMHeader.ZUnits = tv::kZCentimetres;
  cm->SetUpGeometry();
  n = tv::PutBathymetryInto(*cm, *sea);
  EXPECT_EQ(n.filled, 0);
  // -3000 m is -300000 cm, far below the 16-bit limit of -32768. Such a cell is counted and keeps
  // its old value instead of wrapping round to a false height.
  EXPECT_EQ(n.overflowed, 16);
  EXPECT_EQ(cm->Z(1, 1), 0);
}

// The neighbours all lie one cell from the hole, so they weigh the same: four give 100 / 4 = 25,
// and without the east one 70 / 3 gives 23.
TEST_F(GridOps, FillHolesOnASingleCell) {
  struct Case {
    const char* what;
    std::int16_t north, south, east, west;
    // False demands a neighbour in all four directions; true settles for fewer.
    bool twoWay;
    // The reach is exclusive: 2 finds a neighbour one cell away, 1 finds none.
    int reach;
    std::int16_t want;
  } cases[] = {
      {"four neighbours", 10, 20, 30, 40, false, 2, 25},
      {"no east, four wanted", 10, 20, M, 40, false, 2, M},
      {"no east, two suffice", 10, 20, M, 40, true, 2, 23},
      {"reach of one", 10, 20, 30, 40, true, 1, M},
      {"32766 is no data", 10, 20, 32766, 40, false, 2, M},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dem = MakeGrid(3, 3, [](int, int) { return M; });
    dem->SetZ(1, 2, c.north);
    dem->SetZ(1, 0, c.south);
    dem->SetZ(2, 1, c.east);
    dem->SetZ(0, 1, c.west);
    tv::FillHoles(*dem, c.twoWay, c.reach);
    // The corners of the 3 by 3 grid are holes as well, but just the centre is checked.
    EXPECT_EQ(dem->Z(1, 1), c.want);
  }
}

TEST_F(GridOps, FillHolesRestoresAPlaneAndLeavesWideGapsAlone) {
  auto plane = [](int c, int r) { return 100 + 2 * c + r; };
  auto dem = MakeGrid(30, 30, plane);
  // The last four form a 2 by 2 block, where distance has to count. In row 15 the hole at column
  // 15 has 143 one cell to the west and 149 two cells to the east. The plain mean is 146, but
  // weighted by nearness it is (2 * 143 + 149) / 3 = 145, the plane's own value.
  const std::pair<int, int> holes[] = {{3, 3}, {10, 20}, {15, 15}, {15, 16}, {16, 15}, {16, 16}};
  for (auto [c, r] : holes) dem->SetZ(c, r, M);
  EXPECT_EQ(tv::FillHoles(*dem, true, 5), 6);
  for (int c = 0; c < 30; ++c)
    for (int r = 0; r < 30; ++r) ASSERT_EQ(dem->Z(c, r), plane(c, r)) << c << "," << r;

  // A band of ten missing columns is wider than the reach of 3.
  for (int c = 5; c < 15; ++c)
    for (int r = 0; r < 30; ++r) dem->SetZ(c, r, M);
  // Column 5 has data beside it at column 4, but column 15 is out of reach and its own column is
  // empty. One direction is too little even for the lenient mode, so nothing is filled.
  EXPECT_EQ(tv::FillHoles(*dem, true, 3), 0);
  EXPECT_EQ(dem->Z(5, 10), M);
  EXPECT_TRUE(Logged("TEST DEM  Holes filled: 0"));
}

// The second repair works on the result of the first: the missing cell becomes 0, then the range 0
// to 10, both ends included, turns 0 and 10 into missing and spares 20.
TEST_F(GridOps, MissingRepairs) {
  auto dem = MakeGrid(3, 1, [](int c, int) { return c == 0 ? M : c * 10; });
  tv::ReplaceMissing(*dem, 0);
  EXPECT_EQ(dem->Columns, tv::tDEMGrid::FromColumns({{0}, {10}, {20}}));
  tv::MarkRangeMissing(*dem, 0, 10);
  EXPECT_EQ(dem->Columns, tv::tDEMGrid::FromColumns({{M}, {M}, {20}}));
}

}  // namespace
