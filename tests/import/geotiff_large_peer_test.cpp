// A 1/3" GeoTIFF of 10812 x 10812 cells (as the current US tiles are),
// written by GDAL in deflated tiles, is larger than a DEM holds: without a
// part the load asks "DEM too large to load"; a box and a thinning by 2
// keep the cells GDAL's -projwin and -outsize keep, every one equal.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "core/read_window.h"
#include "core/reader_registry.h"
#include "gis_peer_support.h"
#include "shell/session.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using gistest::Answers;

constexpr int kTileCells = 10812;

class LargeGeoTIFF : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!tvtest::HaveCommand("gdal_translate")) return;
    dir_ = new tvtest::TempDir;
    // Heights rise by 7 m a column and 13 m a row (modulo 5000), written a
    // band of rows at a time.
    const std::string script =
        "import numpy as np, sys\nfrom osgeo import gdal\n"
        "n=" + std::to_string(kTileCells) + "\n"
        "ds=gdal.GetDriverByName('GTiff').Create(sys.argv[1], n, n, 1, gdal.GDT_Int16, "
        "['TILED=YES','COMPRESS=DEFLATE'])\n"
        "ds.SetGeoTransform((-100 - 6/10800.0, 1/10800.0, 0, 41 + 6/10800.0, 0, -1/10800.0))\n"
        "from osgeo import osr\ns=osr.SpatialReference(); s.ImportFromEPSG(4326)\nds.SetProjection(s.ExportToWkt())\n"
        "b=ds.GetRasterBand(1)\ncols=np.arange(n, dtype=np.int64)*7\n"
        "for r0 in range(0, n, 1024):\n"
        "  rows=np.arange(r0, min(n, r0+1024), dtype=np.int64)*13\n"
        "  b.WriteArray(((rows[:,None]+cols[None,:]) % 5000 - 100).astype(np.int16), 0, r0)\n"
        "ds=None\n";
    std::ofstream(dir_->File("make.py")) << script;
    std::string out;
    ok_ = tvtest::RunCommand("/usr/bin/python3 '" + dir_->File("make.py") + "' '" + dir_->File("big.tif") +
                                 "' 2>&1",
                             &out) == 0;
    EXPECT_TRUE(ok_) << out;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!ok_) TV_ORACLE_MISSING() << "GDAL (gdal_translate, python3 osgeo) is not installed";
    gistest::PrepareSettings(dir);
    tv::Settings().PrimaryDatumCode = "WGS84";
  }
  void TearDown() override {
    tv::CloseAllDEMs();
    tv::SetSessionLogFile("");
  }
  // GDAL's cut of the tile as raw 16-bit values, rows from the north.
  std::vector<std::int16_t> GdalCut(const std::string& args, int& cols, int& rows) {
    const std::string raw = dir.File("cut.bin");
    std::string out;
    EXPECT_EQ(tvtest::RunCommand("gdal_translate -q -of ENVI " + args + " '" + dir_->File("big.tif") + "' '" +
                                     raw + "' 2>&1 && gdalinfo '" + raw + "' | grep 'Size is'",
                                 &out),
              0)
        << out;
    std::sscanf(out.c_str(), "Size is %d, %d", &cols, &rows);
    std::ifstream in(raw, std::ios::binary);
    std::vector<std::int16_t> v(std::size_t(cols) * std::size_t(rows));
    in.read(reinterpret_cast<char*>(v.data()), std::streamsize(v.size() * 2));
    EXPECT_TRUE(in) << "cut of " << cols << " x " << rows;
    return v;
  }
  static tvtest::TempDir* dir_;
  static bool ok_;
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

tvtest::TempDir* LargeGeoTIFF::dir_ = nullptr;
bool LargeGeoTIFF::ok_ = false;

TEST_F(LargeGeoTIFF, WithoutAPartTheLoadAsks) {
  int slot = 0;
  std::string name = dir_->File("big.tif");
  Answers a;
  try {
    tv::LoadDEM(slot, "DEM", name);
    ADD_FAILURE() << "the load did not ask";
  } catch (const tv::UnansweredQuestion& q) {
    EXPECT_EQ(q.Prompt(), tv::kTooLargeDialog);
  }
}

TEST_F(LargeGeoTIFF, BoxAndThinningKeepWhatGdalKeeps) {
  struct Case {
    const char* what;
    tv::tReadWindow window;
    const char* gdalArgs;
    double westCentre, southCentre;  // of the kept grid's south-west cell
  };
  tv::tReadWindow box;
  box.part = tv::tReadWindow::tPart::Box;
  box.southDeg = 40.25, box.westDeg = -99.75, box.northDeg = 40.5, box.eastDeg = -99.5;
  tv::tReadWindow thin;
  thin.thin = 2;
  const double cell = 1 / 10800.0;
  const Case cases[] = {
      {"box", box, "-projwin -99.75 40.5 -99.5 40.25", -99.75 + cell / 2, 40.25 + cell / 2},
      // Kept: the second cell of each pair, from the north-west.
      {"thinned by 2", thin, "-outsize 5406 5406 -r nearest", -100 - 5 * cell + cell / 2,
       41 + 5 * cell - cell / 2 - 5405 * 2 * cell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int cols = 0, rows = 0;
    const std::vector<std::int16_t> peer = GdalCut(c.gdalArgs, cols, rows);
    int slot = 0;
    std::string name = dir_->File("big.tif");
    Answers a;
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name, 0, 255, c.window)) << tv::LoaderState().failureReason;
    const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    ASSERT_EQ(dem.DEMHeader.ColCount, cols);
    ASSERT_EQ(dem.DEMHeader.RowCount, rows);
    EXPECT_NEAR(dem.SWLong, c.westCentre, cell / 10);
    EXPECT_NEAR(dem.SWLat, c.southCentre, cell / 10);
    int bad = 0;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col) {
        const std::int16_t expected = peer[std::size_t(row) * std::size_t(cols) + std::size_t(col)];
        const std::int16_t ours = dem.Z(col, rows - 1 - row);
        if (ours != expected && bad++ < 5)
          ADD_FAILURE() << "col " << col << " row " << row << ": ours " << ours << ", GDAL " << expected;
      }
    tv::CloseDEM(slot);
  }
}

}  // namespace
