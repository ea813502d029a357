/*
 * Takes tDEMDataSet from allocation through elevation lookup and coordinate conversion to freeing,
 * along with the free functions for spherical and polar projections. Most tests fill a small grid
 * with a simple formula of column and row, so an expected value can be worked out by hand.
 * SetUpGeometry runs before positions are looked up or converted; CornerValues, InsideGrid and
 * CopyColumn are used without it. The value 32767 marks a missing elevation throughout, and a
 * message that a test expects is queued in the script before the call that raises it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/spherical_grids.h"
#include "core_test_support.h"

namespace {

using tvtest::CoreTest;
using tvtest::MakeGrid;

class DEMDataSetTest : public CoreTest {};

TEST_F(DEMDataSetTest, AllocationFillsMissingOrSeaLevel) {
  struct Case {
    bool seaLevelAsked, settingOn;
    std::int16_t expected;
  };
  // Sea level needs both the caller's request and the setting: the pair true/true fills with 0,
  // while either one alone leaves the cells at 32767.
  for (const Case& c : {Case{false, true, 32767}, Case{true, true, 0}, Case{true, false, 32767}}) {
    tv::Settings().MissingToSeaLevel = c.settingOn;
    tv::tDEMDataSet dem;
    dem.DEMHeader.ColCount = 3;
    dem.DEMHeader.RowCount = 2;
    ASSERT_TRUE(dem.AllocateGrid(c.seaLevelAsked));
    ASSERT_TRUE(dem.HasGrid());
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 2; ++y) EXPECT_EQ(dem.Z(x, y), c.expected);
  }
}

TEST_F(DEMDataSetTest, AllocationRefusesTooLargeAndEmptyGrids) {
  struct Case {
    int cols, rows;
    bool message;
  };
  // A size over the limit is refused with a message, but a zero or negative count is refused
  // silently. The expectation is therefore queued for the first two cases alone, as one left
  // unused would fail in TearDown.
  for (const Case& c : {Case{8402, 10, true}, Case{10, 32767, true}, Case{0, 10, false},
                        Case{10, -1, false}}) {
    if (c.message) script.ExpectInfo("DEM too large to load");
    tv::tDEMDataSet dem;
    dem.DEMHeader.ColCount = std::int16_t(c.cols);
    dem.DEMHeader.RowCount = std::int16_t(c.rows);
    EXPECT_FALSE(dem.AllocateGrid());
    EXPECT_FALSE(dem.HasGrid());
    EXPECT_EQ(dem.DEMHeader.ColCount, c.cols);  // the header stays
  }
}

TEST_F(DEMDataSetTest, ExtremesSkipOnlyTheMissingValue) {
  // Column 1 is missing, column 0 holds 0 and -1, and column 2 holds 20 and 19, which gives 20 and
  // -1. Counting the missing column would raise the maximum to 32767.
  auto dem = MakeGrid(3, 2, [](int c, int r) { return c == 1 ? 32767 : c * 10 - r; });
  EXPECT_EQ(dem->DEMHeader.ElevMax, 20);
  EXPECT_EQ(dem->DEMHeader.ElevMin, -1);
  // With no valid cell the search's start values remain, so a maximum below the minimum is the
  // sign of an empty grid.
  auto empty = MakeGrid(2, 2, [](int, int) { return 32767; });
  EXPECT_EQ(empty->DEMHeader.ElevMax, -32000);
  EXPECT_EQ(empty->DEMHeader.ElevMin, 32000);
}

TEST_F(DEMDataSetTest, ElevAtPositionCases) {
  auto dem = MakeGrid(5, 6, [](int c, int r) { return c * 100 + r * 10; });
  dem->SetUpGeometry();
  struct Case {
    double x, y;
    bool ok;
    double z;
  };
  // The grid is a plane, so bilinear interpolation is exact: (2.005, 3.995) gives 200.5 + 39.95 =
  // 240.45. That point lies close to the north-west corner of its cell and is still interpolated,
  // while points close to the south-west or north-east corner take that corner's value. On the
  // last column or row there is no neighbour beyond, so (4.0, 2.5) uses column 4 alone: 400 + 25.
  const Case cases[] = {
      {2.005, 3.003, true, 230},      // near a grid point: that point, no interpolation
      {2.995, 3.995, true, 340},      // near the next point
      {2.005, 3.995, true, 240.45},   // interpolated
      {2.005, 3.5, true, 235.5},      // interpolated
      {4.0, 2.5, true, 425},          // east edge: interpolated along the edge
      {2.5, 5.0, true, 300},          // north edge likewise
      {4.0, 5.0 - 0.5, true, 445},    // both edges meet at the NE corner column
      {-0.01, 1, false, 32767},       // outside
      {4.0002, 1, false, 32767},
      {0, 5.0001, true, 50},          // tolerance at the north edge
  };
  for (const Case& c : cases) {
    // The start value -1 shows that a refused position still writes z, setting it to 32767.
    double z = -1;
    EXPECT_EQ(dem->ElevAtPosition(c.x, c.y, z), c.ok) << c.x << "," << c.y;
    EXPECT_NEAR(z, c.z, 1e-9) << c.x << "," << c.y;
  }
}

TEST_F(DEMDataSetTest, MissingCornerGivesFirstValidCornerNeverAMixture) {
  struct Case {
    std::int16_t sw, se, ne, nw;
    double z;
  };
  // Each expected z is the first valid corner in the order of the struct's fields, wherever the
  // point lies. In the first case (0.5, 0.9) is nearest the north-west corner with 400 and still
  // gets 100 from the south-west.
  const Case cases[] = {{100, 32767, 300, 400, 100},
                        {32767, 200, 300, 400, 200},
                        {32767, 32767, 32767, 400, 400},
                        {32767, 32767, 32767, 32767, 32767}};
  for (const Case& c : cases) {
    auto dem = MakeGrid(2, 2, [](int, int) { return 0; });
    dem->SetZ(0, 0, c.sw);
    dem->SetZ(1, 0, c.se);
    dem->SetZ(1, 1, c.ne);
    dem->SetZ(0, 1, c.nw);
    dem->SetUpGeometry();
    for (auto [x, y] : {std::pair{0.3, 0.4}, {0.7, 0.2}, {0.5, 0.9}}) {
      double z = 0;
      // The result tells whether the position is on the grid, not whether there is data: with four
      // missing corners it is still true and z is 32767.
      EXPECT_TRUE(dem->ElevAtPosition(x, y, z));
      EXPECT_EQ(z, c.z);
    }
  }
}

TEST_F(DEMDataSetTest, ElevationUnitsScaleValuesButNotMissing) {
  struct Case {
    int zUnits;
    double position, cell;
  };
  // Code 11 is the case where the two lookups differ: ElevAtPosition scales 1000 to 10, ElevAtCell
  // returns the stored 1000. Code 2 is not scaled by either.
  const Case cases[] = {{0, 1000, 1000}, {1, 304.8, 304.8}, {5, 100, 100},
                        {9, 10, 10},     {11, 10, 1000},    {2, 1000, 1000}};
  for (const Case& c : cases) {
    auto dem = MakeGrid(2, 2, [](int, int) { return 1000; });
    // A missing cell must bypass the scaling. With code 1 it would otherwise come out near 9987
    // and pass for a real elevation.
    dem->SetZ(1, 1, 32767);
    dem->DEMHeader.ZUnits = std::uint8_t(c.zUnits);
    dem->SetUpGeometry();
    double z = 0;
    ASSERT_TRUE(dem->ElevAtPosition(0, 0, z));
    EXPECT_NEAR(z, c.position, 1e-9) << c.zUnits;
    EXPECT_NEAR(dem->ElevAtCell(0, 0), c.cell, 1e-9) << c.zUnits;
    EXPECT_EQ(dem->ElevAtCell(1, 1), 32767);
    ASSERT_TRUE(dem->ElevAtPosition(1, 1, z));
    EXPECT_EQ(z, 32767);
  }
}

TEST_F(DEMDataSetTest, CornerValuesInsideGridAndCopyColumn) {
  auto dem = MakeGrid(3, 3, [](int c, int r) { return c * 10 + r; });
  std::int16_t sw, se, ne, nw;
  // The point falls in the cell whose south-west corner is column 1, row 0, hence 10, 20, 21 and
  // 11 going round from there.
  EXPECT_TRUE(dem->CornerValues(1.5, 0.2, sw, se, ne, nw));
  EXPECT_EQ(sw, 10);
  EXPECT_EQ(se, 20);
  EXPECT_EQ(ne, 21);
  EXPECT_EQ(nw, 11);
  // Column 2 is the last one, so there is no eastern pair of corners; the call fails and sets the
  // output to missing.
  EXPECT_FALSE(dem->CornerValues(2.0, 0.2, sw, se, ne, nw));
  EXPECT_EQ(sw, 32767);
  // InsideGrid allows a hundredth of a cell beyond the edge. ElevAtPosition is stricter on the
  // west side, where it refuses -0.01.
  EXPECT_TRUE(dem->InsideGrid(-0.01, 2.01));
  EXPECT_FALSE(dem->InsideGrid(-0.011, 1));
  // The old content must be replaced and the vector resized to the three rows.
  std::vector<std::int16_t> col{7};
  dem->CopyColumn(2, col);
  EXPECT_EQ(col, (std::vector<std::int16_t>{20, 21, 22}));
  dem->CopyColumn(3, col);  // off the grid: nothing
  EXPECT_EQ(col.size(), 3u);
}

TEST_F(DEMDataSetTest, UTMGridConversionsRoundTrip) {
  auto dem = MakeGrid(10, 10, [](int, int) { return 5; });
  dem->DEMHeader.UTMZone = 11;
  dem->SetUpGeometry();
  const auto [e, n] = dem->GridToProjected({3, 4});
  // The default spacing is 30 m, so column 3 adds 90 to the easting and row 4 adds 120 to the
  // northing.
  EXPECT_DOUBLE_EQ(e, 500090);
  EXPECT_DOUBLE_EQ(n, 4000120);
  tv::tGridPoint p = dem->ProjectedToGrid({e, n});
  EXPECT_TRUE(dem->InsideGrid(p.column, p.row));
  EXPECT_DOUBLE_EQ(p.column, 3);
  EXPECT_DOUBLE_EQ(p.row, 4);
  // A thousand metres is about 33 columns, well past the ten of this grid. The conversion still
  // returns a point, so callers have to test it with InsideGrid.
  p = dem->ProjectedToGrid({e + 1000, n});
  EXPECT_FALSE(dem->InsideGrid(p.column, p.row));
  const auto [lat, lon] = dem->GridToLatLong({3, 4});
  // Easting 500000 is the central meridian of a UTM zone, which for zone 11 is 117 degrees west;
  // 90 m further east hardly changes the longitude.
  EXPECT_NEAR(lat, 36.14, 0.01);
  EXPECT_NEAR(lon, -117.0, 0.01);
  p = dem->LatLongToGrid({lat, lon});
  EXPECT_NEAR(p.column, 3, 1e-4);
  EXPECT_NEAR(p.row, 4, 1e-4);
}

TEST_F(DEMDataSetTest, GeographicGridConversionsAndGlobalWrap) {
  tv::tDEMDataSet dem;
  tv::tDEMHeader& h = dem.DEMHeader;
  h.GridKind = tv::kLatLongBasedGrid;
  h.XYUnits = 7;
  h.DatumIndex = tv::kDatumWGS84;
  h.SpacingX = h.SpacingY = 1;
  h.ColCount = 360;
  h.RowCount = 181;
  h.SWCornerX = -180;
  h.SWCornerY = -90;
  dem.SetUpGeometry();
  // The extent counts the steps between columns, so 360 columns one degree apart span 359 degrees.
  EXPECT_DOUBLE_EQ(dem.LongExtent, 359);
  const auto [lat, lon] = dem.GridToLatLong({10, 100});
  EXPECT_DOUBLE_EQ(lat, 10);
  EXPECT_DOUBLE_EQ(lon, -170);
  // Grid points are given as column and row but positions as latitude and longitude, so the order
  // of the two axes flips between these calls.
  tv::tGridPoint p = dem.LatLongToGrid({10, -170});
  EXPECT_DOUBLE_EQ(p.column, 10);
  EXPECT_DOUBLE_EQ(p.row, 100);
  // Without the wrap this would be column -1; 181 west is the same meridian as 179 east, which is
  // column 359.
  p = dem.LatLongToGrid({0, -181});  // west of the grid on a global grid: wrapped
  EXPECT_DOUBLE_EQ(p.column, 359);
}

TEST_F(DEMDataSetTest, SphericalAndPolarHelpersStayFinite) {
  tv::tDatumRecord sphere;
  sphere.a = 6378206.4;
  sphere.k0 = 1;
  sphere.lat0 = 0;
  sphere.centralMeridian = 0;
  // B is cos(latitude) times the sine of the longitude difference. At B = 1 the easting grows
  // without bound, so the function returns no value.
  EXPECT_FALSE(tv::SphericalTMForward(sphere, {0, 90 / 1.0}).has_value());  // B = 1: edge
  const std::optional<tv::tEastNorthM> tm = tv::SphericalTMForward(sphere, {45, 10});
  ASSERT_TRUE(tm.has_value());
  const std::optional<tv::tLatLongDeg> back = tv::SphericalTMInverse(sphere, *tm);
  ASSERT_TRUE(back.has_value());
  EXPECT_NEAR(back->latDeg, 45, 1e-7);
  EXPECT_NEAR(back->lonDeg, 10, 1e-7);
  const std::optional<tv::tEastNorthM> merc = tv::SphericalMercatorForward({60, -30});
  ASSERT_TRUE(merc.has_value());
  tv::tLatLongDeg position = tv::SphericalMercatorInverse(*merc);
  EXPECT_NEAR(position.latDeg, 60, 1e-9);
  // The inverse gives this longitude in the range 0 to 360, so -30 comes back as 330.
  EXPECT_NEAR(position.lonDeg, 330, 1e-9);
  // Squaring 1e300 overflows a double, so the last point tests huge coordinates. A NaN would fail
  // these checks too, since comparisons with it are false.
  for (auto [px, py] : {std::pair{0.0, -1.0e6}, {1.0e6, 0.0}, {-2.0e6, 3.0e6}, {1e300, 1e300}}) {
    position = tv::PolarStereoInverse({px, py});
    EXPECT_LE(position.latDeg, 90.0);
    EXPECT_GT(position.lonDeg, -180.0001);
    EXPECT_LE(position.lonDeg, 180.0);
  }
  position = tv::PolarStereoInverse({0, -1.0e6});
  EXPECT_NEAR(position.lonDeg, 0, 1e-9);
  EXPECT_GT(position.latDeg, 79.0);
  EXPECT_LT(position.latDeg, 83.0);
}

struct RecordingWindow : tv::tDEMWindowLink {
  int closings = 0;
  void DEMClosing() override { ++closings; }
};

TEST_F(DEMDataSetTest, FreeingTellsTheMapWindowAndDropsOwnedBlocks) {
  auto dem = MakeGrid(2, 2, [](int, int) { return 1; });
  RecordingWindow window;
  dem->MapWindow = &window;
  dem->USGSRecordA = std::make_unique<std::array<std::uint8_t, 1024>>();
  dem->MergedNames = std::make_unique<std::vector<std::string>>();
  tv::FreeDEM(*dem);
  EXPECT_EQ(window.closings, 1);
  EXPECT_EQ(dem->MapWindow, nullptr);
  EXPECT_FALSE(dem->HasGrid());
  EXPECT_EQ(dem->USGSRecordA, nullptr);
  EXPECT_EQ(dem->MergedNames, nullptr);
  // The link was cleared by FreeDEM, so destroying the dataset must not notify a second time. The
  // reset is explicit because window, declared after dem, would otherwise be destroyed first.
  dem.reset();
  EXPECT_EQ(window.closings, 1);
}

TEST_F(DEMDataSetTest, CreateDEMLogsAndStartsFresh) {
  auto dem = tv::CreateDEM(7);
  EXPECT_TRUE(dem->ShiftPending);
  EXPECT_EQ(dem->USGSLevel, 0);
  // The header starts as rectangular, while the datum record follows the primary datum that the
  // fixture set to WGS84.
  EXPECT_EQ(dem->DEMHeader.DatumIndex, tv::kDatumRect);
  EXPECT_EQ(dem->DEMDatumRec.datumCode, "WGS84");
  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "");
  EXPECT_EQ(log[1], "Creating DEM  7");
}

}  // namespace
