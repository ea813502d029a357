// The painters against GDAL's terrain tools on the same grid: colour relief
// with the same palette, and slope by the Horn and Zevenbergen-Thorne
// methods. Skipped (with a message) where GDAL's tools are not installed.
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>
#include <cctype>

#include "map/image_files.h"
#include "map/map_draw.h"
#include "map/painters.h"
#include "map/relief.h"
#include "map_test_support.h"
#include "support/oracle.h"

namespace {

using tvtest::MapTest;

bool HaveGDAL() { return tvtest::HaveCommand("gdaldem") && tvtest::HaveCommand("gdal_translate"); }

// The values of a raster GDAL reads, north row first, through its ASCII
// grid writer.
std::vector<double> GridValues(const std::string& raster, const std::string& scratch) {
  std::vector<double> values;
  if (tvtest::RunCommand("gdal_translate -q -of AAIGrid -co SIGNIFICANT_DIGITS=12 " + raster + " " +
                         scratch) != 0)
    return values;
  std::istringstream in(tvtest::ReadFile(scratch));
  std::string token;
  while (in >> token) {
    if (std::isalpha(static_cast<unsigned char>(token[0]))) {
      in >> token;  // a header keyword and its value
      continue;
    }
    values.push_back(std::stod(token));
  }
  return values;
}

// The DEM as an ARC/Info ASCII grid, north row first.
void WriteAsciiGrid(const std::string& path, const tv::tDEMDataSet& dem) {
  std::ofstream f(path);
  int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount;
  f << "ncols " << cols << "\nnrows " << rows << "\nxllcorner 500000\nyllcorner 4000000\n"
    << "cellsize " << dem.XSpacingM << "\n";
  for (int r = rows - 1; r >= 0; --r) {
    for (int c = 0; c < cols; ++c) f << dem.Z(c, r) << (c + 1 < cols ? " " : "\n");
  }
}

TEST_F(MapTest, ElevationAtOneToOneMatchesGdalColorRelief) {
  tv::Settings().MapGridKind = 3;  // the painted map area alone, no grid over it
  if (!HaveGDAL()) TV_ORACLE_MISSING() << "GDAL's gdaldem and gdal_translate are not installed";
  // Range 253: every stored value has its own palette entry.
  const int n = 64;
  int slot = AddGrid(n, n, [](int x, int y) { return 1000 + (x * 7 + y * 3) % 254; });
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  ASSERT_EQ(dem.DEMHeader.ElevMax - dem.DEMHeader.ElevMin, 253);

  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  ASSERT_TRUE(map.OneToOne());
  tv::tRGBImage bmp;
  std::string caption;
  ASSERT_TRUE(map.DrawMap(bmp, caption));
  ASSERT_EQ(map.MapWidth, n - 1);
  ASSERT_EQ(map.MapHeight, n - 1);
  tv::tRGBImage picture = bmp.Crop(map.LeftMargin, 0, map.MapWidth, map.MapHeight);
  ASSERT_TRUE(tv::WritePNG(dir.File("ours.png"), picture));

  tv::tPalette pal, sea;
  tv::BuildMapPalette(tv::kMapElevChroma, pal, sea);
  std::ofstream palette(dir.File("palette.txt"));
  for (int z = map.MinZShown; z <= map.MaxZShown; ++z) {
    tv::tRGB c = pal[tv::ElevationIndex(z, map.MinZShown, map.MaxZShown)];
    palette << z << " " << int(c.r) << " " << int(c.g) << " " << int(c.b) << "\n";
  }
  palette.close();
  WriteAsciiGrid(dir.File("in.asc"), dem);
  ASSERT_EQ(tvtest::RunCommand("gdaldem color-relief -q -nearest_color_entry " + dir.File("in.asc") +
                               " " + dir.File("palette.txt") + " " + dir.File("gdal.tif")),
            0);
  // The 1:1 map shows grid columns 0..n-2 and rows n-1..1: GDAL's picture
  // without its last column and bottom row. Both pictures go through GDAL
  // to the same raw band-sequential bytes, which also shows that GDAL reads
  // our PNG.
  const std::string window = " -srcwin 0 0 " + std::to_string(n - 1) + " " + std::to_string(n - 1);
  ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of ENVI -co INTERLEAVE=BSQ" + window + " " + dir.File("gdal.tif") +
                               " " + dir.File("gdal.raw")),
            0);
  ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of ENVI -co INTERLEAVE=BSQ " + dir.File("ours.png") + " " +
                               dir.File("ours.raw")),
            0);
  const std::string theirs = tvtest::ReadFile(dir.File("gdal.raw"));
  const std::string ours = tvtest::ReadFile(dir.File("ours.raw"));
  ASSERT_EQ(ours.size(), std::size_t(3 * (n - 1) * (n - 1)));
  ASSERT_EQ(theirs.size(), ours.size());
  int differing = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) differing += ours[i] != theirs[i];
  EXPECT_EQ(differing, 0);
}

TEST_F(MapTest, SlopeMatchesGdalSlopePercent) {
  if (!HaveGDAL()) TV_ORACLE_MISSING() << "GDAL's gdaldem and gdal_translate are not installed";
  const int cols = 40, rows = 30;
  int slot = AddGrid(cols, rows, [](int x, int y) {
    return int(std::lrint(800 + 40 * std::sin(x / 5.0) * std::cos(y / 7.0) + 2 * x - y));
  });
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  WriteAsciiGrid(dir.File("in.asc"), dem);
  struct Case { const char* alg; int method; };
  for (const Case c : {Case{"Horn", 6}, Case{"ZevenbergenThorne", 5}}) {
    std::string tif = dir.File(std::string(c.alg) + ".tif");
    ASSERT_EQ(tvtest::RunCommand(std::string("gdaldem slope -q -p -alg ") + c.alg + " " +
                                 dir.File("in.asc") + " " + tif),
              0);
    const std::vector<double> values = GridValues(tif, dir.File("slope.asc"));
    ASSERT_EQ(values.size(), std::size_t(cols * rows));
    std::size_t next = 0;
    int compared = 0;
    for (int gr = 0; gr < rows; ++gr)  // GDAL's rows run north to south
      for (int c0 = 0; c0 < cols; ++c0) {
        double theirs = values[next++];
        int r = rows - 1 - gr;
        auto sa = tv::SlopeAndAspect(dem, c0, r, c.method);
        if (!sa.Valid()) continue;
        EXPECT_NEAR(100 * sa.slope, theirs, 1e-4) << c.alg << " at " << c0 << "," << r;
        ++compared;
      }
    EXPECT_EQ(compared, (cols - 2) * (rows - 2));
  }
}

}  // namespace
