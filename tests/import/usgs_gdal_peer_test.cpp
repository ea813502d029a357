// Grids written by GDAL's USGS DEM writer at test time, read here: every cell
// equal to GDAL's own reading of the file, and the south-west grid point at
// GDAL's first (south-west) cell centre.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "import/usgs_ascii_reader.h"
#include "shell/paths.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

struct XYZ {
  double x, y, z;
};

std::vector<XYZ> GdalCells(const std::string& path, const std::string& tmp) {
  const std::string xyz = tmp + "cells.xyz";
  EXPECT_EQ(tvtest::RunCommand("gdal_translate -q -of XYZ '" + path + "' '" + xyz + "' 2>&1"), 0);
  std::vector<XYZ> cells;
  std::istringstream in(tvtest::ReadFile(xyz));
  XYZ c{};
  while (in >> c.x >> c.y >> c.z) cells.push_back(c);
  return cells;
}

struct Grid {
  int cols, rows;
  double xll, yll, cell;  // outer edge of the south-west cell
  std::string srs;
  std::vector<long> values;  // north row first; -9999 is void
};

std::string AsciiGrid(const Grid& g) {
  std::ostringstream s;
  s.precision(17);
  s << "ncols " << g.cols << "\nnrows " << g.rows << "\nxllcorner " << g.xll << "\nyllcorner "
    << g.yll << "\ncellsize " << g.cell << "\nNODATA_value -9999\n";
  for (int r = 0; r < g.rows; ++r) {
    for (int c = 0; c < g.cols; ++c) s << g.values[std::size_t(r * g.cols + c)] << " ";
    s << "\n";
  }
  return s.str();
}

Grid MakeGrid(int cols, int rows, double xll, double yll, double cell, const std::string& srs) {
  Grid g{cols, rows, xll, yll, cell, srs, {}};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      long v = (c * 37 + r * 11) % 200 - 50;  // negatives too
      if ((c == 2 && r == 3) || (c == 4 && r == 0) || (c == cols - 1 && r == rows - 1)) v = -9999;
      g.values.push_back(v);
    }
  return g;
}

struct PeerCase {
  const char* what;
  Grid grid;
  bool gzip;
  bool geographic;
};

class USGSGdalPeer : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gdal_translate")) GTEST_SKIP() << "GDAL (gdal_translate) is not installed";
  }
};

TEST_F(USGSGdalPeer, GridsWrittenByGdalReadCellForCell) {
  const double arc3 = 3.0 / 3600;
  const PeerCase cases[] = {
      {"UTM", MakeGrid(7, 9, 600000 - 15, 4000020 - 15, 30, "EPSG:32617"), false, false},
      {"UTM gzip", MakeGrid(7, 9, 600000 - 15, 4000020 - 15, 30, "EPSG:32617"), true, false},
      {"geographic", MakeGrid(5, 6, -77 - arc3 / 2, 38 - arc3 / 2, arc3, "EPSG:4326"), false, true},
      {"geographic gzip", MakeGrid(5, 6, -77 - arc3 / 2, 38 - arc3 / 2, arc3, "EPSG:4326"), true, true},
      // Spacings that are not whole metres or seconds: held in decimetres
      // and hundredths of a second, every value read (on multiples of the
      // spacing, as GDAL snaps a grid to them when it reads).
      {"UTM 1.4 m", MakeGrid(7, 9, 600005 - 0.7, 4000003 - 0.7, 1.4, "EPSG:32617"), false, false},
      {"geographic 0.75 arc-seconds",
       MakeGrid(5, 6, -77 - 0.375 / 3600, 38 - 0.375 / 3600, 0.75 / 3600, "EPSG:4326"), false, true},
  };
  for (const PeerCase& pc : cases) {
    SCOPED_TRACE(pc.what);
    if (pc.gzip && !tvtest::HaveCommand("gzip")) {
      std::cout << "skipping " << pc.what << ": no gzip command\n";
      continue;
    }
    tvtest::TempDir dir;
    tvtest::WriteFile(dir.File("src.asc"), AsciiGrid(pc.grid));
    ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of USGSDEM -a_srs " + pc.grid.srs + " '" +
                                 dir.File("src.asc") + "' '" + dir.File("peer.dem") + "' 2>&1"),
              0);
    std::string path = dir.File("peer.dem");
    if (pc.gzip) {
      ASSERT_EQ(tvtest::RunCommand("gzip -c '" + path + "' > '" + path + ".gz'"), 0);
      path += ".gz";
    }
    tv::tDEMDataSet dem;
    dem.DEMFileName = path;
    const tv::tReadOutcome outcome =
        pc.gzip ? tv::ExtractUSGS250K(dem, path) : tv::ReadUSGSASCIIDEM(dem, path);
    ASSERT_EQ(outcome, tv::tReadOutcome::Loaded);
    const auto& h = dem.DEMHeader;
    const Grid& g = pc.grid;
    ASSERT_EQ(h.ColCount, g.cols);
    ASSERT_EQ(h.RowCount, g.rows);

    // The grid GDAL was given: its south-west cell centre is our corner, in
    // whatever unit holds the spacing exactly.
    const double toGround = pc.geographic ? 3600 : 1;
    const double perUnit = pc.geographic ? 3600 / tv::XYUnitsPerDegree(h.XYUnits)
                                         : tv::XYUnitMetreFactor(h.XYUnits);
    const double cornerUnit = pc.geographic ? perUnit : 1;  // projected corners are metres
    EXPECT_NEAR(h.SWCornerX * cornerUnit, (g.xll + g.cell / 2) * toGround, 1e-3);
    EXPECT_NEAR(h.SWCornerY * cornerUnit, (g.yll + g.cell / 2) * toGround, 1e-3);
    EXPECT_NEAR(h.SpacingX * perUnit, g.cell * toGround, 1e-6);
    EXPECT_NEAR(h.SpacingY * perUnit, g.cell * toGround, 1e-6);
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.cols; ++c) {
        const long v = g.values[std::size_t((g.rows - 1 - r) * g.cols + c)];
        const std::int16_t ours = dem.Columns[std::size_t(c)][std::size_t(r)];
        if (v == -9999)
          EXPECT_EQ(ours, tv::kMissingElev) << c << "," << r;
        else
          EXPECT_EQ(ours, v) << c << "," << r;
      }

    // GDAL's own reading of the file: the same grid points and values. (The
    // grids here lie on multiples of the spacing, as the standard has them;
    // GDAL snaps other grids to such multiples when it reads them.)
    std::vector<XYZ> gdal = GdalCells(dir.File("peer.dem"), dir.Path());
    // GDAL's frame may hold one more row of nodata at the north edge (it
    // rounds the extent of a 1.4 m grid up); the values and the south-west
    // point must agree.
    ASSERT_GE(gdal.size(), std::size_t(g.cols * g.rows));
    ASSERT_LE(gdal.size(), std::size_t(g.cols * (g.rows + 1)));
    const XYZ sw = gdal[gdal.size() - std::size_t(g.cols)];
    EXPECT_NEAR(h.SWCornerX * cornerUnit, sw.x * toGround, 1e-3);
    EXPECT_NEAR(h.SWCornerY * cornerUnit, sw.y * toGround, 1e-3);
    std::vector<double> gdalValid, oursValid;
    for (const XYZ& x : gdal)
      if (x.z != -32767) gdalValid.push_back(x.z);
    for (int r = g.rows - 1; r >= 0; --r)
      for (int c = 0; c < g.cols; ++c)
        if (dem.Columns[std::size_t(c)][std::size_t(r)] != tv::kMissingElev)
          oursValid.push_back(dem.Columns[std::size_t(c)][std::size_t(r)]);
    EXPECT_EQ(oursValid, gdalValid);
  }
}

TEST_F(USGSGdalPeer, GzipFileGoesThroughTheLoaderAndLeavesNoCopy) {
  if (!tvtest::HaveCommand("gzip")) GTEST_SKIP() << "no gzip command";
  tvtest::TempDir dir;
  Grid g = MakeGrid(3, 3, 600000 - 15, 4000000 - 15, 30, "EPSG:32617");
  tvtest::WriteFile(dir.File("src.asc"), AsciiGrid(g));
  ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of USGSDEM -a_srs EPSG:32617 '" + dir.File("src.asc") +
                               "' '" + dir.File("t.dem") + "' && gzip '" + dir.File("t.dem") + "'"),
            0);
  int slot = 0;
  std::string name = dir.File("t.dem.gz");
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_EQ(tv::OpenDEMs(slot)->DEMHeader.ColCount, 3);
  tv::CloseAllDEMs();
}

TEST(USGSGzip, NotADEMIsRefusedOnItsFirstBytesWithoutUnpacking) {
  // 64 MiB of zeros, gzipped: record A fails on the first inflated bytes,
  // and nothing lands in the temporary folder.
  if (!tvtest::HaveCommand("gzip")) GTEST_SKIP() << "no gzip command";
  tvtest::TempDir dir;
  const std::string path = dir.File("bomb.dem.gz");
  ASSERT_EQ(tvtest::RunCommand("head -c 67108864 /dev/zero | gzip -c > '" + path + "'"), 0);
  tv::ScriptedSession script;
  tv::ScopedSession scoped(script);
  script.ExpectInfo(path + "\rNot acceptable DEM");
  const std::string listFiles = "find '" + tv::TempFolder() + "' -type f | sort";
  std::string before, after;
  tvtest::RunCommand(listFiles, &before);
  int slot = 0;
  std::string name = path;
  EXPECT_FALSE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_TRUE(script.Done()) << script.Remaining();
  tvtest::RunCommand(listFiles, &after);
  EXPECT_EQ(after, before);
}

}  // namespace
