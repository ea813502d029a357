// Colour scales, palettes and the values the painters give for known inputs.
#include <cmath>

#include "map/colour_scales.h"
#include "map/map_draw.h"
#include "map/painters.h"
#include "map/relief.h"
#include "map_test_support.h"

namespace {

using tvtest::MapTest;
using tv::tRGB;

// The arguments are the top, the bottom and the value of the scale. With 254 and 1 the values are
// palette entries, so the colours here must agree with entries 1 and 253 of the elevation palette.
// The value 0 lies below the bottom and takes the bottom's colour.
TEST(ColourScales, ChromaDepthBands) {
  struct Case { double v; tRGB want; };
  const Case cases[] = {
      {1, {0, 0, 136}},    // palette entry 1: dark blue
      {253, {214, 0, 214}},  // entry 253: magenta
      {0, {0, 0, 136}}, {254, {216, 0, 216}},
  };
  for (const auto& c : cases) EXPECT_EQ(tv::ChromaDepthColour(254, 1, c.v), c.want) << c.v;
  // A scale without range does not divide by zero.
  EXPECT_EQ(tv::ChromaDepthColour(5, 5, 5), (tRGB{0, 0, 136}));
}

TEST(ColourScales, TerrainSeaSpectrumIHS) {
  EXPECT_EQ(tv::TerrainColour(255, 0, 0), tv::TerrainColourTable[0]);
  EXPECT_EQ(tv::TerrainColour(255, 0, 255), tv::TerrainColourTable[4]);
  EXPECT_EQ(tv::SeaColour(255, 0, 200), (tRGB{0, 160, 160}));
  EXPECT_EQ(tv::SeaColour(255, 0, 10), (tRGB{0, 0, 100}));
  EXPECT_EQ(tv::SpectrumColour(400, 0, 300), (tRGB{255, 0, 0}));  // 680 nm: red
  EXPECT_EQ(tv::IHSToRGB(100, 0, 45), (tRGB{100, 100, 100}));    // no saturation: grey
}

TEST(Palettes, EntriesByMapType) {
  tv::tPalette pal, sea;
  // Entry 0 of a palette shows missing data, so a distinctive colour here proves that the setting
  // reaches it.
  tv::Settings().MissingColour = 0x00FF00;  // lime, red in the low byte
  tv::BuildMapPalette(tv::kMapElevChroma, pal, sea);
  EXPECT_EQ(pal[0], (tRGB{0, 255, 0}));
  EXPECT_EQ(pal[1], (tRGB{0, 0, 136}));
  EXPECT_EQ(pal[253], (tRGB{214, 0, 214}));
  EXPECT_EQ(pal[255], tv::kWhite);
  tv::BuildMapPalette(tv::kMapElevGrey, pal, sea);
  EXPECT_EQ(pal[77], (tRGB{77, 77, 77}));
  EXPECT_EQ(pal[255], (tRGB{255, 255, 255}));
  tv::BuildMapPalette(tv::kMapElevColourBands, pal, sea);
  EXPECT_EQ(pal[36], tv::ColourBandTable[2]);
  tv::BuildMapPalette(tv::kMapElevBands, pal, sea);
  // The band painter alternates between these two entries: odd bands are lime, even bands green.
  EXPECT_EQ(pal[1], tv::kLime);
  EXPECT_EQ(pal[2], tv::kGreen);
  tv::BuildMapPalette(tv::kMapElevLandSea, pal, sea);
  EXPECT_EQ(sea[200], tv::SeaColour(254, 1, 200));
  // A plain TEST has no fixture, so the setting is put back by hand and does not leak into the
  // tests that run after it.
  tv::Settings().MissingColour = 0;
  // Data keep to indices 1 to 253: the lowest two heights share 1, the highest gets 253, and a
  // height above the range gets 254. Index 0 stays free for missing cells.
  EXPECT_EQ(tv::ElevationIndex(100, 100, 353), 1);
  EXPECT_EQ(tv::ElevationIndex(353, 100, 353), 253);
  EXPECT_EQ(tv::ElevationIndex(101, 100, 353), 1);
  EXPECT_EQ(tv::ElevationIndex(9999, 100, 353), 254);
}

// Paints `type` on a full map of the DEM in `slot` and returns the map.
tv::tRGBImage Paint(tv::tMapDraw& map, int slot, int type, int w = 0, int h = 0) {
  map.SetDEMOnMap(slot, type);
  // Written directly as well, so that DrawMap starts from the type under test whatever SetDEMOnMap
  // made of it.
  map.MapType = std::uint8_t(type);
  map.SetMapSize(w, h);
  tv::tRGBImage bmp;
  std::string caption;
  // ASSERT cannot be used in a function that returns a value. After a failed draw the caller's
  // checks still run, on whatever picture there is.
  EXPECT_TRUE(map.DrawMap(bmp, caption));
  return bmp;
}

// With lowest and highest elevation equal there is no range to scale. The map must turn white, not
// the dark blue that ChromaDepthColour gives for an empty range.
TEST_F(MapTest, FlatDEMGivesAWhiteElevationMap) {
  tv::Settings().MapGridKind = 3;  // the painted map area alone, no grid over it
  int slot = AddGrid(20, 20, [](int, int) { return 100; });
  tv::tMapDraw map;
  tv::tRGBImage bmp = Paint(map, slot, tv::kMapElevChroma);
  for (int y = 0; y < map.MapHeight; y += 13)
    for (int x = map.LeftMargin; x < bmp.Width(); x += 11) EXPECT_EQ(bmp.Get(x, y), tv::kWhite);
}

// The heights run from 10 to 48, so no cell needs the sea palette. DrawMap itself changes the type
// in the map object, which is why the object is checked and not the picture.
TEST_F(MapTest, LandSeaOfDryLandBecomesTerrain) {
  int slot = AddGrid(20, 20, [](int x, int y) { return 10 + x + y; });
  tv::tMapDraw map;
  Paint(map, slot, tv::kMapElevLandSea);
  EXPECT_EQ(map.MapType, tv::kMapElevTerrain);
}

// The band number is the height divided by the interval, cut toward zero: 49 / 50 gives 0 (green),
// 50 / 50 gives 1 (lime), -49 / 50 gives 0 again and -50 / 50 gives -1 (lime). Band 0 therefore
// spans -49 to 49, and rounding down instead would turn -1 lime.
TEST_F(MapTest, AlternateBandsTruncateTowardZero) {
  // Columns hold -60 .. 119, so the bands are known column by column.
  int slot = AddGrid(181, 3, [](int x, int) { return x - 60; }, 30);
  tv::tMapDraw map;
  map.ContourInterval = 50;
  tv::tRGBImage bmp = Paint(map, slot, tv::kMapElevBands, 180, 2);
  // The lookup below turns a height into a pixel by adding 60, which holds only at one column a
  // pixel.
  ASSERT_DOUBLE_EQ(map.ColsPerPixel, 1);
  auto at = [&](int stored) { return bmp.Get(map.LeftMargin + stored + 60, 0); };
  EXPECT_EQ(at(0), tv::kGreen);
  EXPECT_EQ(at(49), tv::kGreen);
  EXPECT_EQ(at(50), tv::kLime);
  EXPECT_EQ(at(99), tv::kLime);
  EXPECT_EQ(at(-1), tv::kGreen);
  EXPECT_EQ(at(-49), tv::kGreen);
  EXPECT_EQ(at(-50), tv::kLime);
  map.ContourInterval = 0;  // no division by zero
  std::string caption;
  EXPECT_TRUE(map.DrawMap(bmp, caption));
}

// The greys below were computed once, outside this program, with numpy over
// whole arrays (3 x 3 weighted differences, the sun terms of PrepareRelief,
// the second gradient and sun terms doubled under the roots as this shading
// does), and written here as numbers. No expected value is within 0.17 of a
// rounding step.
TEST_F(MapTest, ReflectanceOfFlatAndTiltedPlanes) {
  struct Case { int alpha, beta; double az, el, ve; int want; };
  const Case cases[] = {
      {0, 0, 335, 45, 1, 173}, {2, 0, 335, 45, 1, 177}, {0, 3, 335, 45, 1, 156},
      {1, -2, 90, 30, 2, 84},  {-3, 1, 200, 60, 0.5, 217},
  };
  for (const auto& c : cases) {
    int slot = AddGrid(12, 12, [&](int x, int y) { return 1000 + c.alpha * x + c.beta * y; });
    auto& s = tv::Settings();
    s.SunAzimuth = c.az;
    s.SunElevation = c.el;
    s.VertExag = c.ve;
    const int want = c.want;
    const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    auto terms = tv::PrepareRelief(dem, c.az, c.el, c.ve);
    EXPECT_EQ(tv::ReflectanceValue(dem, terms, 5, 6), want) << c.alpha << "," << c.beta;
    EXPECT_EQ(tv::ReflectanceValue(dem, terms, 0, 6), tv::kNoValue);  // edge
    tv::tMapDraw map;
    tv::tRGBImage bmp = Paint(map, slot, tv::kMapReflectance, 11, 11);
    auto v = std::uint8_t(want);
    EXPECT_EQ(bmp.Get(map.LeftMargin + 5, 5), (tRGB{v, v, v}));
    EXPECT_EQ(bmp.Get(map.LeftMargin, 5), tv::kBlack);  // first column: missing colour
    tv::CloseDEM(slot);
  }
  // A flat plane under the default sun (azimuth 335, elevation 45) is grey 173.
  tv::ResetSettings(false);
  int slot = AddGrid(5, 5, [](int, int) { return 7; });
  auto terms = tv::PrepareRelief(*tv::OpenDEMs(slot), 335, 45, 1);
  EXPECT_EQ(tv::ReflectanceValue(*tv::OpenDEMs(slot), terms, 2, 2), 173);
}

TEST_F(MapTest, ReflectanceOfACurvedSurface) {
  // 6 x 6 posts 30 m apart, no two neighbourhoods alike; greys from numpy as
  // above (no expected value within 0.1 of a rounding step).
  const int slot = AddGrid(6, 6, [](int c, int r) { return 500 + 9 * c * c - 6 * r * r + 4 * c * r - 11 * c + 23 * r; });
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  struct Case { double az, el, ve; int col, row, want; };
  const Case cases[] = {
      {335, 45, 1, 1, 1, 98},    {335, 45, 1, 2, 3, 143},  {335, 45, 1, 4, 4, 108},
      {335, 45, 1, 1, 4, 207},   {335, 45, 1, 3, 2, 91},   {90, 30, 2, 1, 1, 15},
      {90, 30, 2, 2, 3, 87},     {90, 30, 2, 4, 4, 103},   {90, 30, 2, 1, 4, 58},
      {90, 30, 2, 3, 2, 95},     {200, 60, 0.5, 1, 1, 240}, {200, 60, 0.5, 2, 3, 176},
      {200, 60, 0.5, 4, 4, 123}, {200, 60, 0.5, 1, 4, 162}, {200, 60, 0.5, 3, 2, 175},
  };
  for (const Case& c : cases) {
    const tv::tReliefTerms terms = tv::PrepareRelief(dem, c.az, c.el, c.ve);
    EXPECT_EQ(tv::ReflectanceValue(dem, terms, c.col, c.row), c.want)
        << "sun " << c.az << "/" << c.el << " exaggeration " << c.ve << " at " << c.col << "," << c.row;
    // The lookup table the painter uses gives the same grey.
    const tv::tReflectanceTable table(terms);
    EXPECT_EQ(tv::ReflectanceValue(dem, terms, c.col, c.row, &table), c.want);
  }
  tv::CloseDEM(slot);
}

TEST_F(MapTest, EdgeColumnsAndRowsArePainted) {
  // Shaded relief: the last DEM column is painted (the missing colour where
  // the reflectance has no east neighbour), zoomed in or out alike; never
  // left unpainted.
  tv::Settings().MissingColour = 0x0000FF;
  tv::Settings().MapGridKind = 3;  // no grid lines over the picture
  const tRGB missing = tv::ColourFromValue(tv::Settings().MissingColour);
  // The loop below forbids black everywhere, which works only while the missing colour is not
  // black itself.
  ASSERT_NE(missing, tv::kBlack);
  int slot = AddGrid(12, 12, [](int x, int y) { return 1000 + 2 * x + y; });
  // More pixels than the 12 columns, as many, and fewer.
  for (int width : {40, 12, 7}) {
    tv::tMapDraw map;
    tv::tRGBImage bmp = Paint(map, slot, tv::kMapReflectance, width, width);
    for (int a = 0; a < map.MapWidth; ++a)
      for (int y = 0; y < map.MapHeight; ++y)
        EXPECT_NE(bmp.Get(map.LeftMargin + a, y), tv::kBlack) << width << " px: " << a << "," << y;
    // Zoomed in, the last pixels show the last column.
    if (width == 40) {
      // At 40 pixels each column covers more than three, so the rightmost pixel surely falls in
      // the last column.
      EXPECT_EQ(bmp.Get(map.LeftMargin + map.MapWidth - 1, 5), missing);
    }
  }
  tv::CloseDEM(slot);
  // Interpolated colours: the top row and the last column hold data
  // colours, not the palette's missing entry.
  tv::tPalette palette, sea;
  // Built while the red missing colour is still set, so entry 0 is the same colour the painter
  // would use.
  tv::BuildMapPalette(tv::kMapElevChromaInterp, palette, sea);
  slot = AddGrid(12, 12, [](int x, int y) { return 100 + 10 * x + 3 * y; });
  tv::tMapDraw map;
  tv::tRGBImage interp = Paint(map, slot, tv::kMapElevChromaInterp, 12, 12);
  const int lastX = map.LeftMargin + map.MapWidth - 1;
  for (int a = 0; a < map.MapWidth; ++a)
    EXPECT_NE(interp.Get(map.LeftMargin + a, 0), palette[0]) << "top row, pixel " << a;
  for (int y = 0; y < map.MapHeight; ++y) EXPECT_NE(interp.Get(lastX, y), palette[0]) << y;
}

// The flat ground leaves no elevation range to choose a colour from. The strength 173 is the grey
// of a flat plane under the default sun.
TEST_F(MapTest, SixColoursOnAFlatDEMDoNotDivideByZero) {
  int slot = AddGrid(10, 10, [](int, int) { return 50; });
  tv::Settings().ReflectanceColours = 2;
  tv::tMapDraw map;
  tv::tRGBImage bmp = Paint(map, slot, tv::kMapReflectance);
  EXPECT_EQ(bmp.Get(map.LeftMargin + map.MapWidth / 2, map.MapHeight / 2), (tRGB{0, 0, 173}));
}

TEST_F(MapTest, ThreadedPictureEqualsRowByRowPicture) {
  int slot = AddGrid(400, 300, [](int x, int y) { return int(300 * std::sin(x / 17.0) * std::cos(y / 23.0)); });
  for (int type : {int(tv::kMapReflectance), int(tv::kMapElevTerrainInterp), int(tv::kMapSlope)}) {
    tv::tMapDraw map;
    tv::tRGBImage bmp = Paint(map, slot, type, 400, 300);
    // The same map painted on this thread alone.
    tv::SetPainterThreads(1);
    tv::tMapDraw map1;
    tv::tRGBImage single = Paint(map1, slot, type, 400, 300);
    // Must come before the next type, whose first picture would otherwise be painted on one thread
    // too, and the comparison would prove nothing.
    tv::SetPainterThreads(0);
    EXPECT_EQ(bmp.Bytes(), single.Bytes());
    // And against a picture whose rows are painted in one call each.
    if (type == tv::kMapReflectance) {
      // These numbers must match the sun and exaggeration settings Paint drew with, which this
      // test leaves untouched.
      auto terms = tv::PrepareRelief(*tv::OpenDEMs(slot), 335, 45, 1);
      // Five pixels are left out on each side, because edge cells have no reflectance value to
      // turn into a grey.
      for (int y = 5; y < map.MapHeight - 5; y += 37)
        for (int x = 5; x < map.MapWidth - 5; x += 41) {
          int c = int(std::lrint(x * map.ColsPerPixel + map.GridColMin));
          int v = tv::ReflectanceValue(*tv::OpenDEMs(slot), terms, c, map.RowLookup[y]);
          auto g = std::uint8_t(v);
          EXPECT_EQ(bmp.Get(x + map.LeftMargin, y), (tRGB{g, g, g}));
        }
    }
  }
}

// SlopeColourTable also writes SlopeCategoryCount into the settings, so each count has to be read
// before the next table is asked for.
TEST_F(MapTest, SlopeTables) {
  auto traffic = tv::SlopeColourTable(1);
  EXPECT_EQ(traffic[0], tv::kBlack);
  EXPECT_EQ(traffic[1], tv::kBlack);
  EXPECT_EQ(traffic[2], tv::kLime);
  EXPECT_EQ(traffic[31], tv::kYellow);
  EXPECT_EQ(traffic[46], tv::kRed);
  EXPECT_EQ(tv::Settings().SlopeCategoryCount, 3);
  auto standard = tv::SlopeColourTable(0);
  EXPECT_EQ(standard[3], (tRGB{0, 50, 0}));
  EXPECT_EQ(standard[4], (tRGB{0, 75, 0}));
  EXPECT_EQ(standard[100], (tRGB{255, 0, 0}));
  EXPECT_EQ(tv::Settings().SlopeCategoryCount, 14);
  // Half of 255 is 127.5, cut to 127 rather than rounded up.
  EXPECT_EQ(tv::SlopeColourTable(2)[50], (tRGB{127, 127, 127}));
  // Entries 29 and 30 lie on either side of a class boundary, so a shift by one entry would show
  // here.
  EXPECT_EQ(tv::SlopeColourTable(5)[29], (tRGB{147, 230, 153}));
  EXPECT_EQ(tv::SlopeColourTable(5)[30], (tRGB{252, 113, 106}));
}

TEST_F(MapTest, SlopeAspectOfAPlaneByEveryMethod) {
  // z rises 3 m per column eastwards: 10 % slope, downhill to the west.
  int slot = AddGrid(9, 9, [](int x, int) { return 100 + 3 * x; });
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  // On an exact plane these methods must agree: columns 3 and 5 hold 109 and 115, and 6 m over 60
  // m is 0.1. Directions count in steps of 45 degrees, so 270 is 6.
  for (int m : {1, 4, 5, 6, 7}) {
    auto sa = tv::SlopeAndAspect(dem, 4, 4, m);
    EXPECT_NEAR(sa.slope, 0.1, 1e-12) << tv::SlopeAlgorithmName(m);
    EXPECT_NEAR(sa.aspect, 270, 1e-9) << tv::SlopeAlgorithmName(m);
    EXPECT_EQ(sa.direction, 6);
  }
  auto steep = tv::SlopeAndAspect(dem, 4, 4, 0);
  EXPECT_NEAR(steep.slope, 0.1, 1e-12);
  EXPECT_EQ(steep.direction, 6);
  // Column 0 has no neighbour to the west, so the result is marked invalid.
  EXPECT_FALSE(tv::SlopeAndAspect(dem, 0, 4, 1).Valid());
  int lake = AddGrid(5, 5, [](int, int) { return 12; });
  auto flat = tv::SlopeAndAspect(*tv::OpenDEMs(lake), 2, 2, 1);
  EXPECT_EQ(flat.slope, 0);
  // Level ground faces nowhere and gets 8, one past the eight directions 0 to 7.
  EXPECT_EQ(flat.direction, 8);
}

}  // namespace
