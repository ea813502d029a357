// The drawing model: map sizing, the pixel <-> grid mapping, the size limits
// and the refusals of windows without width or height.
#include <cmath>

#include <map>

#include "geodesy/latlong_entry.h"
#include "map/map_draw.h"
#include "shell/text.h"
#include "map/rgb_image.h"
#include "map_test_support.h"

namespace {

using tvtest::MapTest;

struct SizeCase {
  int cols, rows, reqW, reqH, wantW, wantH;
};

// The proportions come from the intervals between grid points, not from the points. 401 by 201
// points span 400 by 200 intervals, so a width of 640 gives a height of 320; 201 by 401 is limited
// by the height of 480 and gets a width of 240.
TEST_F(MapTest, DefaultSizeKeepsGroundProportions) {
  const SizeCase cases[] = {
      {1201, 1201, 640, 480, 480, 480},  // the width shrinks
      {401, 201, 640, 480, 640, 320},    // the height shrinks
      {201, 401, 640, 480, 240, 480},
      {3, 3, 640, 480, 480, 480},
  };
  for (const auto& c : cases) {
    int slot = AddGrid(c.cols, c.rows, [](int x, int y) { return x + y; });
    tv::tMapDraw map;
    map.SetDEMOnMap(slot, tv::kMapElevChroma);
    map.SetMapSize(c.reqW, c.reqH);
    tv::tRGBImage bmp;
    std::string caption;
    ASSERT_TRUE(map.DrawMap(bmp, caption));
    EXPECT_EQ(map.MapWidth, c.wantW) << c.cols << "x" << c.rows;
    EXPECT_EQ(map.MapHeight, c.wantH) << c.cols << "x" << c.rows;
    // The margins are added to the map size, so they take nothing from the requested width and
    // height.
    EXPECT_EQ(bmp.Width(), map.MapWidth + map.LeftMargin);
    EXPECT_EQ(bmp.Height(), map.MapHeight + map.BottomMargin);
    // The table has one entry more than the map has pixel rows. It runs from the northernmost grid
    // row at the top of the picture down to row 0.
    EXPECT_EQ(int(map.RowLookup.size()), map.MapHeight + 1);
    EXPECT_EQ(map.RowLookup[0], c.rows - 1);
    EXPECT_EQ(map.RowLookup[map.MapHeight], 0);
    tv::CloseDEM(slot);
  }
}

TEST_F(MapTest, DefaultMarginsAndCornerPixel) {
  int slot = AddGrid(1201, 1201, [](int x, int /*y*/) { return x; });
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapReflectance);
  tv::tRGBImage bmp;
  std::string caption;
  ASSERT_TRUE(map.DrawMap(bmp, caption));
  EXPECT_EQ(map.LeftMargin, 20);
  EXPECT_EQ(map.BottomMargin, 75);
  // The degree sign is the single byte B0, as in Latin-1, not a UTF-8 sequence. A hex escape takes
  // in every hex digit after it, so the comma and the closing quote are what end it here.
  EXPECT_EQ(caption, "TEST: Sun Az=335\xB0, Elev=45\xB0");
  // Grid rows grow northwards and screen y grows downwards, so the north-west corner pairs the
  // lowest column with the highest row.
  const tv::tPoint nw = map.GridToScreen({map.GridColMin, map.GridRowMax});
  EXPECT_EQ(nw.x, map.LeftMargin);
  EXPECT_EQ(nw.y, 0);
}

TEST_F(MapTest, PixelRoundTripLandsOnItsGridPoint) {
  struct Case { int cols, rows, w, h; };
  // The cases cover both directions of scaling. 50 columns spread over about 298 pixels give
  // several pixels to a column, while 300 columns in 123 pixels skip about 2.4 columns per pixel.
  for (const Case c : {Case{1201, 1201, 640, 480}, Case{50, 80, 640, 480}, Case{300, 120, 123, 77}}) {
    int slot = AddGrid(c.cols, c.rows, [](int /*x*/, int y) { return y; });
    tv::tMapDraw map;
    map.SetDEMOnMap(slot, tv::kMapElevGrey);
    map.SetMapSize(c.w, c.h);
    tv::tRGBImage bmp;
    std::string caption;
    ASSERT_TRUE(map.DrawMap(bmp, caption));
    for (int px = map.LeftMargin; px < map.LeftMargin + map.MapWidth; px += 7)
      for (int py = 0; py < map.MapHeight; py += 5) {
        const std::optional<tv::tGridPoint> under = map.ScreenToGrid({double(px), double(py)});
        ASSERT_TRUE(under.has_value());
        const double col = under->column, row = under->row;
        const tv::tPoint back = map.GridToScreen(*under);
        EXPECT_EQ(back.x, px);
        EXPECT_EQ(back.y, py);
        // The painted grid point of the pixel is the one the mouse reads.
        EXPECT_EQ(map.RowLookup[py], std::lrint(row));
        EXPECT_EQ(std::lrint((px - map.LeftMargin) * map.ColsPerPixel + map.GridColMin),
                  std::lrint(col));
      }
    tv::CloseDEM(slot);
  }
}

// Choosing a DEM is not enough for a conversion: the result stays empty until a draw has worked
// out the scale.
TEST_F(MapTest, ConversionsRefuseBeforeTheFirstDraw) {
  int slot = AddGrid(10, 10, [](int x, int /*y*/) { return x; });
  tv::tMapDraw map;
  EXPECT_FALSE(map.ScreenToGrid({5, 5}).has_value());
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  EXPECT_FALSE(map.ScreenToGrid({5, 5}).has_value());
}

TEST_F(MapTest, OversizedRequestIsCutWithTheMessage) {
  int slot = AddGrid(100, 100, [](int x, int /*y*/) { return x; });
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  map.MapWidth = 20000;
  map.MapHeight = 300;
  // With the default margins of 20 and 75 pixels, both limits come to 16000 for the whole picture.
  // Only the side that is too large is cut, so the height stays at 300 and the proportions are not
  // kept.
  script.ExpectInfo("Max size allowed is 15980 by 15925\nYou need: 20000 by 300");
  map.CheckMapSize();
  EXPECT_EQ(map.MapWidth, 15980);
  EXPECT_EQ(map.MapHeight, 300);
}

TEST_F(MapTest, WindowsWithoutWidthOrHeightAreNotDrawn) {
  // A single column has no interval to its east, so the window has no width although the grid has
  // data.
  int slot = AddGrid(1, 20, [](int /*x*/, int y) { return y; });
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  tv::tRGBImage bmp;
  std::string caption;
  EXPECT_FALSE(map.DrawMap(bmp, caption));
  EXPECT_FALSE(map.MapDrawValid);

  int slot2 = AddGrid(30, 30, [](int x, int y) { return x * y; });
  tv::tMapDraw map2;
  map2.SetDEMOnMap(slot2, tv::kMapElevChroma);
  ASSERT_TRUE(map2.DrawMap(bmp, caption));
  // A drag that lies wholly in the left margin collapses onto column 0.
  EXPECT_FALSE(map2.SubsetAndZoom(1, 10, 15, 40));
  // A box past the right edge is clamped to the last column.
  ASSERT_TRUE(map2.SubsetAndZoom(map2.LeftMargin + 10, 10, map2.LeftMargin + map2.MapWidth + 50, 60));
  EXPECT_EQ(map2.GridColMax, 29);
  ASSERT_TRUE(map2.DrawMap(bmp, caption));
  map2.UndoSubset();
  EXPECT_EQ(map2.GridColMin, 0);
  EXPECT_EQ(map2.GridColMax, 29);
  EXPECT_EQ(map2.GridRowMax, 29);
}

TEST_F(MapTest, ZoomFactorsAreCheckedAndNearOneChangesNothing) {
  int slot = AddGrid(100, 100, [](int x, int /*y*/) { return x; });
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  map.MapWidth = map.MapHeight = 400;
  // 400 * 1.00005 is 400.02, which is still 400 whole pixels, so the zoom reports that nothing
  // changed.
  script.ExpectInput("zoom in factor", "1.00005");
  EXPECT_FALSE(map.ZoomIn());
  script.ExpectInput("zoom in factor", "0");
  EXPECT_FALSE(map.ZoomIn());
  // 400 / 1000 is 0.4 of a pixel, which is raised to 1. The sizes are set back to 400 afterwards
  // for the next zoom.
  script.ExpectInput("zoom out factor", "1000");
  EXPECT_TRUE(map.ZoomOut());
  EXPECT_EQ(map.MapWidth, 1);  // never below one pixel
  map.MapWidth = map.MapHeight = 400;
  // The zoom asks for 40000 by 40000 pixels. At 4 bytes each that is 6.4e9 bytes, or 6103 when
  // divided by 1048576 and cut to a whole number. Agreeing to go on does not lift the size limit,
  // so the second message follows and the width ends at 15980.
  script.ExpectInput("zoom in factor", "100")
      .ExpectYesNo("Image will require6103Mb,\n  will display slowly and not fit on screen.\n"
                   "You should subset before using this zoom.\n\nAre you sure you want to continue",
                   true)
      .ExpectInfo("Max size allowed is 15980 by 15925\nYou need: 40000 by 40000");
  EXPECT_TRUE(map.ZoomIn());
  EXPECT_EQ(map.MapWidth, 15980);
}

TEST_F(MapTest, OneToOneShowsEveryGridIntervalOnce) {
  int slot = AddGrid(61, 41, [](int x, int /*y*/) { return x; });
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevGrey);
  ASSERT_TRUE(map.OneToOne());
  tv::tRGBImage bmp;
  std::string caption;
  ASSERT_TRUE(map.DrawMap(bmp, caption));
  // 61 by 41 points have 60 by 40 intervals, and each gets one pixel.
  EXPECT_EQ(map.MapWidth, 60);
  EXPECT_EQ(map.MapHeight, 40);
  EXPECT_DOUBLE_EQ(map.ColsPerPixel, 1);
  EXPECT_DOUBLE_EQ(map.RowsPerPixel, 1);
}

TEST_F(MapTest, CustomSizeRefusesEmptySizes) {
  tv::tMapDraw map;
  EXPECT_FALSE(map.SetCustomSize(0, 100));
  EXPECT_TRUE(map.SetCustomSize(300, 200));
  // An accepted size goes into the program settings, not just into this map, so it outlasts the
  // map object.
  EXPECT_EQ(tv::Settings().DefaultMapWidth, 300);
  EXPECT_EQ(tv::Settings().DefaultMapHeight, 200);
}

}  // namespace

namespace {

TEST_F(MapTest, KeyboardCornersZoomToTheTypedBox) {
  // A 100 x 100 UTM grid; the NW and SE corners typed as lat/long land on
  // the grid points they name, and the map shows just that window.
  int slot = AddGrid(100, 100, [](int x, int y) { return x + y; });
  tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  const auto [nwLat, nwLong] = dem.GridToLatLong({20, 80});
  const auto [seLat, seLong] = dem.GridToLatLong({60, 30});
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  map.SetMapSize(200, 200);
  // The dialog takes the size of an angle and its hemisphere in separate fields, so the sign is
  // removed from the number and turned into the choice of N or S, E or W.
  auto typed = [](double lat, double lon) {
    return std::map<std::string, std::string>{
        {"Lat deg", tv::RealToText(std::fabs(lat), -1, 9)}, {"Latitude", lat < 0 ? "S (-)" : "N (+)"},
        {"Long deg", tv::RealToText(std::fabs(lon), -1, 9)}, {"Longitude", lon < 0 ? "W (-)" : "E (+)"}};
  };
  script.ExpectDialog(tv::kLatLongDialog, typed(nwLat, nwLong))
      .ExpectDialog(tv::kLatLongDialog, typed(seLat, seLong));
  ASSERT_TRUE(map.KeyboardCorners());
  // The corners pass through text and lat/long and back, so they are compared within a thousandth
  // of a cell, 3 cm at the 30 m spacing.
  EXPECT_NEAR(map.GridColMin, 20, 1e-3);
  EXPECT_NEAR(map.GridRowMax, 80, 1e-3);
  EXPECT_NEAR(map.GridColMax, 60, 1e-3);
  EXPECT_NEAR(map.GridRowMin, 30, 1e-3);
  // Cancelling the first corner leaves the view as it was.
  script.ExpectDialog(tv::kLatLongDialog, {}, false);
  // Only one dialog is queued, so the call has to stop at the cancelled corner without asking for
  // the second.
  EXPECT_FALSE(map.KeyboardCorners());
  EXPECT_NEAR(map.GridColMin, 20, 1e-3);
}

}  // namespace
