// Saved map areas and picture files.
#include "map/image_files.h"
#include "map/map_area.h"
#include "map/map_draw.h"
#include "map_test_support.h"
#include "shell/atomic_file.h"
#include "support/oracle.h"

namespace {

using tvtest::MapTest;

TEST_F(MapTest, MapAreaRecordLayout) {
  tv::tMapView v;
  v.LeftMargin = 20;
  v.BottomMargin = 75;
  v.GridColMin = 1.5;
  v.RowsPerPixel = 0.25;
  auto rec = EncodeMapArea("N43W080", v);
  ASSERT_EQ(rec.size(), 157u);
  // The record opens with the length of the name, 7 for N43W080. The margins are checked through a
  // single byte each, which is enough for values as small as 20 and 75.
  EXPECT_EQ(rec[0], 7);
  EXPECT_EQ(rec[13], 20);
  EXPECT_EQ(rec[17], 75);
  std::string name;
  tv::tMapView back;
  tv::DecodeMapArea(rec.data(), name, back);
  EXPECT_EQ(name, "N43W080");
  EXPECT_EQ(back.GridColMin, 1.5);
  EXPECT_EQ(back.RowsPerPixel, 0.25);
}

TEST_F(MapTest, RestoreChecksTheAreaAndKeepsThePicture) {
  int slot = AddGrid(50, 40, [](int x, int y) { return x + y; });
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  tv::tRGBImage bmp;
  std::string caption;
  ASSERT_TRUE(map.DrawMap(bmp, caption));
  ASSERT_TRUE(map.SubsetAndZoom(map.LeftMargin + 30, 30, map.LeftMargin + 200, 150));
  ASSERT_TRUE(map.DrawMap(bmp, caption));
  const std::string path = dir.File("area.DMP");
  ASSERT_TRUE(tv::SaveMapArea(path, map, bmp));
  const std::string picture = tvtest::ReadFile(dir.File("area.BMP"));
  tv::tRGBImage back;
  ASSERT_TRUE(tv::ReadBMP(dir.File("area.BMP"), back));
  EXPECT_EQ(back.Bytes(), bmp.Bytes());

  // This is a copy, so it keeps the zoomed window while FullDEM() moves the map away from it.
  tv::tMapView zoomed = map.View();
  map.FullDEM();
  ASSERT_TRUE(map.DrawMap(bmp, caption));
  EXPECT_EQ(tv::RestoreMapArea(path, map), tv::tRestoreOutcome::Restored);
  EXPECT_EQ(map.GridColMin, zoomed.GridColMin);
  EXPECT_EQ(map.GridRowMax, zoomed.GridRowMax);
  ASSERT_TRUE(map.DrawMap(bmp, caption));
  // The file still holds the bytes read right after saving, so neither the restore nor the redraw
  // has written over the picture.
  EXPECT_EQ(tvtest::ReadFile(dir.File("area.BMP")), picture);

  // The same name on a smaller grid: the window would leave it.
  tv::CloseDEM(slot);
  // AddGrid names every grid TEST, so the name check passes and only the window can be refused.
  // The view stays at the full grid, whose last column is 9.
  int small = AddGrid(10, 10, [](int x, int /*y*/) { return x; });
  tv::tMapDraw other;
  other.SetDEMOnMap(small, tv::kMapElevChroma);
  EXPECT_EQ(tv::RestoreMapArea(path, other), tv::tRestoreOutcome::OffGrid);
  EXPECT_EQ(other.GridColMax, 9);

  // The window is still too large for this grid, yet the answer is now WrongDEM: the name is
  // checked before the window.
  tv::OpenDEMs(small)->DEMName = "OTHER";
  script.ExpectInfo("Map area goes with DEM TEST");
  EXPECT_EQ(tv::RestoreMapArea(path, other), tv::tRestoreOutcome::WrongDEM);
}

TEST(ImageFiles, PngIsReadableAndExact) {
  tvtest::TempDir dir;
  tv::tRGBImage img(37, 5);
  // The largest values are 36 * 7 = 252 and 4 * 50 = 200, so no channel wraps. Red varies only
  // along x and green only along y, which shows up swapped axes.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 37; ++x) img.Set(x, y, tv::tRGB{std::uint8_t(x * 7), std::uint8_t(y * 50), 9});
  ASSERT_TRUE(tv::WritePNG(dir.File("a.png"), img));
  std::string data = tvtest::ReadFile(dir.File("a.png"));
  ASSERT_GT(data.size(), 8u);
  EXPECT_EQ(data.substr(1, 3), "PNG");
  if (!tvtest::HaveCommand("gdal_translate")) TV_ORACLE_MISSING() << "GDAL not installed to read the PNG back";
  ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of ENVI -co INTERLEAVE=BSQ " + dir.File("a.png") + " " + dir.File("a.raw")), 0);
  const std::string raw = tvtest::ReadFile(dir.File("a.raw"));
  ASSERT_EQ(raw.size(), 3u * 37 * 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 37; ++x) {
      tv::tRGB c = img.Get(x, y);
      std::size_t i = std::size_t(y) * 37 + x;
      // BSQ stores one whole colour plane after another. A plane has 37 * 5 = 185 bytes, so green
      // starts at 185 and blue at 370.
      EXPECT_EQ(std::uint8_t(raw[i]), c.r);
      EXPECT_EQ(std::uint8_t(raw[185 + i]), c.g);
      EXPECT_EQ(std::uint8_t(raw[370 + i]), c.b);
    }
  EXPECT_FALSE(tv::WriteImageFile(dir.File("a.gif"), img));
}

}  // namespace
