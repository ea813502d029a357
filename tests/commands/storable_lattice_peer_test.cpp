// Grids whose spacing or cell centres need a fine unit: 1/3" and 1/9"
// geographic tiles, centimetre lidar, metre grids whose centres lie off the
// whole metre, and a spacing no unit holds. GDAL writes each source; every
// point the batch tool writes out must lie where GDAL puts that cell, with
// its height.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli_run.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

// Writes a Float32 GeoTIFF with heights 100.25 + 7 row + 3 col (the first
// row at the north), then compares an XYZ file with GDAL's cell centres.
constexpr const char* kScript = R"(import sys
import numpy as np
from osgeo import gdal, osr
mode, tif = sys.argv[1], sys.argv[2]
if mode == 'write':
    epsg, x0, y0, dx, dy, cols, rows = int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]), float(sys.argv[7]), int(sys.argv[8]), int(sys.argv[9])
    d = gdal.GetDriverByName('GTiff').Create(tif, cols, rows, 1, gdal.GDT_Float32)
    d.SetGeoTransform((x0, dx, 0, y0, 0, -dy))
    s = osr.SpatialReference(); s.ImportFromEPSG(epsg); d.SetProjection(s.ExportToWkt())
    a = (np.arange(rows)[:, None] * 7 + np.arange(cols)[None, :] * 3 + 100.25).astype(np.float32)
    d.GetRasterBand(1).WriteArray(a)
    sys.exit(0)
# compare: worst position and height differences against the XYZ file
latlong = mode == 'latlong'
d = gdal.Open(tif); g = d.GetGeoTransform(); a = d.GetRasterBand(1).ReadAsArray().astype(float)
pts = []
for line in open(sys.argv[3]):
    f = line.split()
    if len(f) != 3: continue
    x, y, z = float(f[0]), float(f[1]), float(f[2])
    if latlong: x, y = y, x
    pts.append((x, y, z))
worst_xy = worst_z = 0.0
for x, y, z in pts:
    c = (x - g[0]) / g[1] - 0.5; r = (y - g[3]) / g[5] - 0.5
    ci, ri = int(round(c)), int(round(r))
    if not (0 <= ci < d.RasterXSize and 0 <= ri < d.RasterYSize):
        print('outside', x, y); sys.exit(1)
    ex = abs(c - ci) * abs(g[1]); ey = abs(r - ri) * abs(g[5])
    if latlong: ex, ey = ex * 3600 * 30.87, ey * 3600 * 30.87
    worst_xy = max(worst_xy, ex, ey)
    worst_z = max(worst_z, abs(z - a[ri][ci]))
print(len(pts), d.RasterXSize * d.RasterYSize, worst_xy, worst_z)
)";

class StorableLattice : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gdal_translate")) TV_ORACLE_MISSING() << "GDAL (gdal_translate) is not installed";
    tvtest::WriteFile(dir.File("peer.py"), kScript);
  }
  int Python(const std::string& args, std::string* out = nullptr) {
    return tvtest::RunCommand("/usr/bin/python3 '" + dir.File("peer.py") + "' " + args, out);
  }
  tvtest::TempDir dir;
};

TEST_F(StorableLattice, EveryPointWhereGdalPutsItsCell) {
  struct Case {
    const char* what;
    int epsg;
    double x0, y0, dx, dy;
    double toleranceM;  // positions: a tenth of the cell at most
  };
  const double sec = 1.0 / 3600;
  const Case cases[] = {
      {"1/3 second tile, centres on sixths", 4326, -77 - 2 * sec, 39 + 2 * sec, sec / 3, sec / 3, 0.2},
      {"1/9 second tile, centres on eighteenths", 4326, -77 - 0.5 * sec, 39 + 0.5 * sec, sec / 9, sec / 9, 0.2},
      {"0.25 m lidar", 32618, 500000, 4000010, 0.25, 0.25, 0.006},
      {"1 m grid, centres at x.7", 32618, 500000.2, 4000010.2, 1, 1, 0.001},
      {"0.5 m grid, centres at x.25", 32618, 500000, 4000010, 0.5, 0.5, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool latlong = c.epsg == 4326;
    std::ostringstream args;
    args.precision(15);
    args << "write '" << dir.File("in.tif") << "' " << c.epsg << " " << c.x0 << " " << c.y0 << " "
         << c.dx << " " << c.dy << " 12 10";
    ASSERT_EQ(Python(args.str()), 0);
    const auto run = tvtest::RunCli({"convert", dir.File("in.tif"), dir.File("out.xyz"), "--format",
                                     latlong ? "xyz-latlong" : "xyz-utm", "--z-format",
                                     "meters-float", "--overwrite", "--quiet"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::string report;
    ASSERT_EQ(Python(std::string(latlong ? "latlong" : "utm") + " '" + dir.File("in.tif") + "' '" +
                         dir.File("out.xyz") + "'",
                     &report),
              0)
        << report;
    std::istringstream in(report);
    int points = 0, cells = 0;
    double worstXY = 1e9, worstZ = 1e9;
    in >> points >> cells >> worstXY >> worstZ;
    EXPECT_EQ(points, cells);
    EXPECT_LE(worstXY, c.toleranceM);
    EXPECT_LE(worstZ, 0.006);
  }
}

// 20.14 by 27.25 m cells (a real BT file's): refused with the two ways on,
// then each of them; the same for GeoTIFF and BT.
TEST_F(StorableLattice, ASpacingNoUnitHoldsIsRefusedUnlessTheUserChooses) {
  ASSERT_EQ(Python("write '" + dir.File("odd.tif") + "' 32618 500000 4001000 20.14 27.25 100 40"), 0);
  ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of BT '" + dir.File("odd.tif") + "' '" +
                               dir.File("odd.bt") + "' 2>&1"),
            0);
  for (const char* source : {"odd.tif", "odd.bt"}) {
    SCOPED_TRACE(source);
    const std::string in = dir.File(source);
    const auto refused = tvtest::RunCli({"convert", in, dir.File("odd.dem"), "--quiet"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("--resample"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--round-spacing"), std::string::npos) << refused.err;
    EXPECT_FALSE(tv::FileExists(dir.File("odd.dem")));

    // Resampled: a 20 by 27 m lattice over the same extent, each height the
    // plane's at its point (the source heights are a plane in metres).
    const auto resampled = tvtest::RunCli({"convert", in, dir.File("r.xyz"), "--format", "xyz-utm",
                                                     "--z-format", "meters-float", "--resample", "--overwrite", "--quiet"});
    ASSERT_EQ(resampled.code, 0) << resampled.err;
    EXPECT_NE(resampled.err.find("20 by 27 m"), std::string::npos) << resampled.err;
    int lines = 0;
    double worst = 0;
    for (const std::string& line : tvtest::ReadLines(dir.File("r.xyz"))) {
      std::istringstream l(line);
      double x = 0, y = 0, z = 0;
      if (!(l >> x >> y >> z)) continue;
      ++lines;
      const double col = (x - 500000 - 10.07) / 20.14, row = (4001000 - 13.625 - y) / 27.25;
      worst = std::max(worst, std::fabs(z - (100.25 + 7 * row + 3 * col)));
    }
    // 99 x 20.14 m hold 99 steps of 20 m; 39 x 27.25 m, 39 of 27 m.
    EXPECT_EQ(lines, 100 * 40);
    // Stored in decimetres, then interpolated and stored again: two roundings.
    EXPECT_LT(worst, 0.105);

    const auto rounded =
        tvtest::RunCli({"convert", in, dir.File("k.dem"), "--round-spacing", "--quiet"});
    ASSERT_EQ(rounded.code, 0) << rounded.err;
    EXPECT_NE(rounded.err.find("the east edge moves 13.86 m west"), std::string::npos) << rounded.err;
    std::filesystem::remove(dir.File("k.dem"));
  }
}

}  // namespace
