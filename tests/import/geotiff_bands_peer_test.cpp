// Strips of one row, as GDAL writes Deflate by default for images wider than
// 4096 cells (asked for here in a narrower one), are decoded a band at a time by several workers side by side: the grid holds GDAL's values
// cell for cell, and a file with two damaged strips is refused naming the
// first of them in the file's order, whichever worker meets its strip first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "gis_peer_support.h"
#include "import/tiff_image.h"
#include "support/test_env.h"

namespace {

constexpr int kCols = 1201, kRows = 2000;  // enough bytes for several workers
constexpr int kFirstDamaged = 700, kSecondDamaged = 1500;

class GeoTIFFBands : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!tvtest::HaveCommand("gdal_translate")) return;
    dir_ = new tvtest::TempDir;
    // GDAL writes the image, its own reading of it ("values.bin", rows from
    // the north) and where the two strips to damage lie ("strips.txt").
    const std::string script =
        "import numpy as np, sys\nfrom osgeo import gdal, osr\n"
        "cols, rows = " + std::to_string(kCols) + ", " + std::to_string(kRows) + "\n"
        "z = np.random.default_rng(3).integers(-300, 3000, size=(rows, cols)).astype(np.int16)\n"
        "ds = gdal.GetDriverByName('GTiff').Create(sys.argv[1], cols, rows, 1, gdal.GDT_Int16, ['COMPRESS=DEFLATE', 'BLOCKYSIZE=1'])\n"
        "ds.SetGeoTransform((10, 1/3600.0, 0, 50, 0, -1/3600.0))\n"
        "s = osr.SpatialReference(); s.ImportFromEPSG(4326); ds.SetProjection(s.ExportToWkt())\n"
        "ds.GetRasterBand(1).WriteArray(z)\n"
        "ds = None\n"
        "ds = gdal.Open(sys.argv[1])\n"
        "b = ds.GetRasterBand(1)\n"
        "assert b.GetBlockSize() == [cols, 1], b.GetBlockSize()\n"
        "b.ReadAsArray().astype('<i2').tofile(sys.argv[2])\n"
        "with open(sys.argv[3], 'w') as f:\n"
        "  for s in (" + std::to_string(kFirstDamaged) + ", " + std::to_string(kSecondDamaged) + "):\n"
        "    f.write('%s %s\\n' % (b.GetMetadataItem('BLOCK_OFFSET_0_%d' % s, 'TIFF'),\n"
        "                         b.GetMetadataItem('BLOCK_SIZE_0_%d' % s, 'TIFF')))\n";
    std::ofstream(dir_->File("make.py")) << script;
    std::string out;
    ok_ = tvtest::RunCommand("/usr/bin/python3 '" + dir_->File("make.py") + "' '" + dir_->File("strips.tif") +
                                 "' '" + dir_->File("values.bin") + "' '" + dir_->File("strips.txt") + "' 2>&1",
                             &out) == 0;
    EXPECT_TRUE(ok_) << out;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!ok_) GTEST_SKIP() << "GDAL (gdal_translate, python3 osgeo) is not installed";
    gistest::PrepareSettings(dir);
    tv::Settings().PrimaryDatumCode = "WGS84";
  }
  void TearDown() override { tv::SetSessionLogFile(""); }
  static tvtest::TempDir* dir_;
  static bool ok_;
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

tvtest::TempDir* GeoTIFFBands::dir_ = nullptr;
bool GeoTIFFBands::ok_ = false;

TEST_F(GeoTIFFBands, EveryCellAsGdalReadsIt) {
  std::ifstream in(dir_->File("values.bin"), std::ios::binary);
  std::vector<std::int16_t> peer(std::size_t(kCols) * kRows);
  in.read(reinterpret_cast<char*>(peer.data()), std::streamsize(peer.size() * 2));
  ASSERT_TRUE(in);
  gistest::Answers answers;
  tv::tDEMDataSet dem;
  bool ok = false;
  tv::tTIFFImage image(dir_->File("strips.tif"), false, ok);
  ASSERT_TRUE(image.ReadDEM(dem)) << image.Problem();
  ASSERT_EQ(dem.DEMHeader.ColCount, kCols);
  ASSERT_EQ(dem.DEMHeader.RowCount, kRows);
  int bad = 0;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      const std::int16_t expected = peer[std::size_t(row) * kCols + std::size_t(col)];
      const std::int16_t ours = dem.Z(col, kRows - 1 - row);
      if (ours != expected && bad++ < 5)
        ADD_FAILURE() << "col " << col << " row " << row << ": ours " << ours << ", GDAL " << expected;
    }
}

TEST_F(GeoTIFFBands, TheFirstDamagedStripIsTheOneNamed) {
  std::string bytes = tvtest::ReadFile(dir_->File("strips.tif"));
  std::ifstream where(dir_->File("strips.txt"));
  for (int k = 0; k < 2; ++k) {
    std::size_t offset = 0, size = 0;
    ASSERT_TRUE(where >> offset >> size);
    ASSERT_LE(offset + size, bytes.size());
    bytes.replace(offset, size, std::string(size, '\xff'));
  }
  const std::string damaged = dir.File("damaged.tif");
  tvtest::WriteFile(damaged, bytes);
  gistest::Answers answers;
  // The same strip each time, however the workers share the bands.
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    tv::tDEMDataSet dem;
    bool ok = false;
    tv::tTIFFImage image(damaged, false, ok);
    EXPECT_FALSE(image.ReadDEM(dem));
    EXPECT_NE(image.Problem().find("strip " + std::to_string(kFirstDamaged) + " does not decode"),
              std::string::npos)
        << image.Problem();
  }
}

}  // namespace
