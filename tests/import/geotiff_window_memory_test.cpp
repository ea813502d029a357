// A window of a large GeoTIFF, written by GDAL in its default layouts
// (uncompressed strips and Deflate strips of one row), is read without
// holding much more than the cells it keeps: the process's peak resident
// memory (reset just before the read) grows by less than 1.3 times the kept
// grid plus a few buffers, and the decoding buffers themselves stay a small
// part of it. The file itself is several times the kept grid, so mapping or
// touching it whole would break the bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "core/dem_dataset.h"
#include "core/read_window.h"
#include "gis_peer_support.h"
#include "import/tiff_image.h"
#include "support/test_env.h"

namespace {

constexpr int kImageCells = 6000;
constexpr int kWindowCells = 3000;
// What may come on top of 1.3 times the kept grid: the workers' buffers,
// their threads and the file's pages in flight.
constexpr double kFixedBytes = 8.0 * 1024 * 1024;

// A value of /proc/self/status in bytes ("VmHWM", "VmRSS"); -1 when absent.
double StatusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024;
  return -1;
}

// Starts the peak resident memory again from the current one.
bool ResetPeakMemory() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return bool(out);
}

class GeoTIFFWindowMemory : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!tvtest::HaveCommand("gdal_translate")) return;
    dir_ = new tvtest::TempDir;
    // Noise, so that Deflate cannot make the file small.
    const std::string script =
        "import numpy as np, sys\nfrom osgeo import gdal, osr\n"
        "n=" + std::to_string(kImageCells) + "\n"
        "z=np.random.default_rng(7).integers(-400, 4000, size=(n, n)).astype(np.int16)\n"
        "for name, options in ((sys.argv[1], []), (sys.argv[2], ['COMPRESS=DEFLATE'])):\n"
        "  ds=gdal.GetDriverByName('GTiff').Create(name, n, n, 1, gdal.GDT_Int16, options)\n"
        "  ds.SetGeoTransform((10, 1/3600.0, 0, 50, 0, -1/3600.0))\n"
        "  s=osr.SpatialReference(); s.ImportFromEPSG(4326); ds.SetProjection(s.ExportToWkt())\n"
        "  ds.GetRasterBand(1).WriteArray(z)\n"
        "  ds=None\n";
    std::ofstream(dir_->File("make.py")) << script;
    std::string out;
    ok_ = tvtest::RunCommand("/usr/bin/python3 '" + dir_->File("make.py") + "' '" + dir_->File("plain.tif") +
                                 "' '" + dir_->File("deflate.tif") + "' 2>&1",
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

tvtest::TempDir* GeoTIFFWindowMemory::dir_ = nullptr;
bool GeoTIFFWindowMemory::ok_ = false;

TEST_F(GeoTIFFWindowMemory, AWindowHoldsLittleMoreThanItsCells) {
  tv::tReadWindow window;
  window.part = tv::tReadWindow::tPart::Cells;
  window.left = 1500, window.top = 1000, window.cols = kWindowCells, window.rows = kWindowCells;
  const double keptBytes = double(kWindowCells) * kWindowCells * sizeof(std::int16_t);
  for (const char* name : {"plain.tif", "deflate.tif"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_->File(name);
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    ASSERT_GT(double(file.tellg()), 2 * keptBytes) << "the file should be larger than the kept cells";
    gistest::Answers answers;
    if (!ResetPeakMemory()) GTEST_SKIP() << "the peak resident memory cannot be reset here";
    const double before = StatusBytes("VmRSS");
    ASSERT_GT(before, 0);
    tv::tDEMDataSet dem;
    dem.ReadWindow = window;
    bool ok = false;
    tv::tTIFFImage image(path, false, ok);
    ASSERT_TRUE(image.ReadDEM(dem)) << image.Problem();
    const double grown = StatusBytes("VmHWM") - before;
    ASSERT_EQ(dem.DEMHeader.ColCount, kWindowCells);
    ASSERT_EQ(dem.DEMHeader.RowCount, kWindowCells);
    EXPECT_LT(grown, 1.3 * keptBytes + kFixedBytes)
        << "peak grew by " << grown / 1048576 << " MiB for " << keptBytes / 1048576 << " MiB kept";
    EXPECT_LT(double(image.DecodeBufferBytes()), 0.25 * keptBytes);
  }
}

}  // namespace
