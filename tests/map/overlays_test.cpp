// Overlay rules that need no peer: the automatic grid spacings, the scale
// bar's length and label, the legend's label step, the declination
// diagram's sign, and the drawing surface's inverting pen.
#include <cmath>

#include "map/canvas.h"
#include "map/colour_scales.h"
#include "map/map_draw.h"
#include "map/overlay_options.h"
#include "map/overlays.h"
#include "map_test_support.h"

namespace {

using tvtest::MapTest;

TEST(Overlays, AutomaticUTMSpacingFollowsTheWindowWidth) {
  // NominalScale is the window width in metres / 0.2.
  struct Case {
    double widthMetres, want;
  };
  for (auto c : {Case{10000, 1000}, Case{2000, 500}, Case{1000, 250}, Case{200, 100},
                 Case{20000, 2000}, Case{100000, 10000}, Case{500000, 50000}})
    EXPECT_EQ(tv::AutoUTMGridSpacing(c.widthMetres / 0.2), c.want) << c.widthMetres;
  EXPECT_DOUBLE_EQ(tv::AutoLatLongGridSpacing(0.04), 1.0 / 120);
  EXPECT_DOUBLE_EQ(tv::AutoLatLongGridSpacing(1), 0.5);
  EXPECT_DOUBLE_EQ(tv::AutoLatLongGridSpacing(30), 10);
}

TEST(Overlays, ScaleBarLengthAndLabel) {
  struct Case {
    double widthKm, lengthKm;
    const char* label;
  };
  for (auto c : {Case{12, 5, "5 km"}, Case{0.8, 0.25, "250 m"}, Case{81.4, 25, "25 km"},
                 Case{3, 1, "1000 m"}, Case{6000, 2500, "2500 km"}}) {
    tv::tScaleBar bar;
    ASSERT_TRUE(tv::ScaleBarFor(c.widthKm, 600, bar)) << c.widthKm;
    EXPECT_EQ(bar.lengthKm, c.lengthKm);
    EXPECT_EQ(bar.label, c.label);
    EXPECT_NEAR(5 * bar.blockPixels, c.lengthKm / c.widthKm * 600, 1e-9);
  }
  tv::tScaleBar bar;
  EXPECT_FALSE(tv::ScaleBarFor(8000, 600, bar));
  EXPECT_FALSE(tv::ScaleBarFor(0.0005, 600, bar));
  EXPECT_EQ(tv::LegendStep(385), 100);
  EXPECT_EQ(tv::LegendStep(0.5), 0.1);
}

TEST(Overlays, MarginaliaPreviewReducesByTheSmallestWholeFactor) {
  struct Case {
    int w, h, k;
  };
  for (auto c : {Case{400, 400, 1}, Case{401, 10, 2}, Case{10, 800, 2}, Case{801, 300, 3}, Case{0, 0, 1},
                 Case{16000, 200, 40}})
    EXPECT_EQ(tv::MarginaliaPreviewFactor(c.w, c.h), c.k) << c.w << " x " << c.h;
  EXPECT_EQ(tv::MarginaliaPreviewStatus(7, 100, 3), "x=21 & y=300");
}

// East of the central meridian grid north leans west of true north, so
// the angle from grid north to true north is negative; west of it,
// positive. Small margins do not change it.
TEST_F(MapTest, DeclinationHasTheSignOfTheSideOfTheZone) {
  for (int sw : {560000, 400000}) {
    const int slot = AddGrid(200, 200, [](int, int) { return 0; });
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    dem.DEMHeader.SWCornerX = sw;
    dem.SetUpGeometry();
    tv::tMapDraw map;
    map.SetDEMOnMap(slot, tv::kMapElevChroma);
    tv::tRGBImage bmp;
    std::string caption;
    ASSERT_TRUE(map.DrawMap(bmp, caption));
    const double d = tv::MeasureGridDeclination(map);
    if (sw > 500000)
      EXPECT_LT(d, -0.01);
    else
      EXPECT_GT(d, 0.01);
    map.BottomMargin = 5;
    EXPECT_DOUBLE_EQ(tv::MeasureGridDeclination(map), d);
    tv::CloseDEM(slot);
  }
}

// Which maps have a legend, and the underwater scale of shaded relief:
// chroma depth from the deepest value (entry 0, at the right end) to 0.
TEST_F(MapTest, LegendOfShadedReliefShowsOnlyTheSeaFloor) {
  const int slot = AddGrid(60, 60, [](int c, int) { return c * 20 - 600; });
  struct Case {
    int mapType;
    bool underwater, drawn;
  };
  for (auto c : {Case{tv::kMapReflectance, false, false}, Case{tv::kMapReflectance, true, true},
                 Case{tv::kMapContour, true, false}, Case{tv::kMapAspect, false, true}}) {
    tv::Settings().UnderwaterElevs = c.underwater;
    tv::tMapDraw map;
    map.SetDEMOnMap(slot, c.mapType);
    tv::tRGBImage bmp(400, 60);
    tv::tCanvas canvas(bmp);
    EXPECT_EQ(tv::DrawColourLegend(map, canvas, 10, 5), c.drawn) << c.mapType;
    if (c.mapType == tv::kMapReflectance && c.drawn) {
      EXPECT_EQ(bmp.Get(10 + 256, 10), tv::ChromaDepthColour(0, map.MinZShown, map.MinZShown));
      EXPECT_EQ(bmp.Get(10 + 1, 10), tv::ChromaDepthColour(0, map.MinZShown, 0));
    }
  }
}

TEST(Canvas, InvertingWideLinesUndoThemselves) {
  tv::tRGBImage img(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) img.Set(x, y, tv::tRGB{std::uint8_t(x * 6), std::uint8_t(y * 8), 77});
  const tv::tRGBImage before = img;
  tv::tCanvas c(img);
  c.SetPen(tv::kBlack, 3, tv::tPenMode::kInvert);
  c.Line(2, 3, 37, 25);
  EXPECT_NE(img.Bytes(), before.Bytes());
  const tv::tRGB p = img.Get(2, 3), q = before.Get(2, 3);
  EXPECT_EQ(p.r, 255 - q.r);
  c.Line(2, 3, 37, 25);
  EXPECT_EQ(img.Bytes(), before.Bytes());
  // A line from far outside the picture is clipped, not walked.
  c.SetPen(tv::kRed, 1);
  c.Line(-2000000000, 15, 2000000000, 15);
  EXPECT_EQ(img.Get(20, 15), tv::kRed);
}

}  // namespace
