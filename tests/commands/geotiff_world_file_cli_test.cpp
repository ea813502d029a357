// A plain TIFF placed only by its world file, converted by tolvane-cli: the
// file says nothing of its datum or zone, so the conversion stops at the
// projection question (exit 2) and leaves the source folder as it was;
// with the answer given it converts, cell for cell as GDAL reads the image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "commands/cli_run.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Writes a 37 x 29 Int16 TIFF without GeoTIFF tags plus its world file,
// and GDAL's reading of the cells as "<out>.bin" (float64, north row first).
const char* const kMakeScript = R"PY(
import sys, numpy as np
from osgeo import gdal
gdal.UseExceptions()
out = sys.argv[1]
cols, rows = 37, 29
y, x = np.mgrid[0:rows, 0:cols].astype(float)
z = np.round(100 + 37 * x - 11 * y + 0.37 * x * y)
mem = gdal.GetDriverByName('MEM').Create('', cols, rows, 1, gdal.GDT_Int16)
mem.SetGeoTransform((440720, 60, 0, 3751320, 0, -60))
mem.GetRasterBand(1).WriteArray(z)
written = gdal.Translate(out, mem, format='GTiff', creationOptions=['PROFILE=BASELINE', 'TFW=YES'])
written = None
ds = gdal.Open(out)
ds.GetRasterBand(1).ReadAsArray().astype('<f8').tofile(out + '.bin')
)PY";

std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(GeoTIFFWorldFileCli, TheProjectionIsAskedAndNothingIsWrittenBesideTheSource) {
  if (!tvtest::HaveCommand("gdal_translate") ||
      tvtest::RunCommand("/usr/bin/python3 -c 'import numpy; from osgeo import gdal' 2>/dev/null") != 0)
    TV_ORACLE_MISSING() << "GDAL's Python bindings with numpy are not installed";
  TV_REQUIRE_TOOLS("cs2cs");
  tvtest::FreshHome home;
  tvtest::TempDir source, target;
  tvtest::WriteFile(target.File("make.py"), kMakeScript);
  const std::string tif = source.File("plain.tif");
  std::string output;
  ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + target.File("make.py") + "' '" + tif + "' 2>&1",
                               &output),
            0)
      << output;
  ASSERT_TRUE(fs::exists(source.File("plain.tfw")));
  const std::string bin = tvtest::ReadFile(tif + ".bin");
  std::vector<double> gdal(bin.size() / 8);
  std::memcpy(gdal.data(), bin.data(), gdal.size() * 8);
  fs::remove(tif + ".bin");
  const std::set<std::string> before = Listing(source.File(""));

  const std::string out = target.File("out.dem");
  const std::string prompt = "Pick Projection Parameters";
  tvtest::CliRun r = tvtest::RunCli({"convert", tif, out, "--quiet"});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("\"" + prompt + "\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--answer \"" + prompt + "=...\""), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(Listing(source.File("")), before) << "the source folder was written to";

  // A writer's preselected answer (the output format is one that asks for
  // a zone too) still does not stand for the reader's question.
  r = tvtest::RunCli({"convert", tif, target.File("out.xyz"), "--format", "xyz-utm", "--quiet"});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_EQ(Listing(source.File("")), before);

  r = tvtest::RunCli({"convert", tif, out, "--quiet", "--answer", prompt + ".Datum=NAR-C", "--answer",
                      prompt + ".UTM Zone=18", "--answer", prompt + ".Hemisphere=Northern"});
  ASSERT_EQ(r.code, 0) << r.err;
  tv::tDEMDataSet dem;
  ASSERT_EQ(tv::ReadDEMFile(dem, out), tv::tReadOutcome::Loaded);
  const tv::tDEMHeader& h = dem.DEMHeader;
  ASSERT_EQ(h.ColCount, 37);
  ASSERT_EQ(h.RowCount, 29);
  EXPECT_EQ(h.UTMZone, 18);
  EXPECT_EQ(h.Hemisphere, 'N');
  EXPECT_EQ(h.DatumCode(), "NAR-C");
  // The world file names the upper-left cell's centre.
  EXPECT_DOUBLE_EQ(tv::CornerEastingM(h), 440750);
  EXPECT_DOUBLE_EQ(tv::CornerNorthingM(h), 3751290 - 28 * 60);
  // And that corner lies where PROJ puts it under the datum and zone given.
  {
    std::string ll;
    ASSERT_EQ(tvtest::RunCommand("echo 440750 3749610 | cs2cs -f %.9f EPSG:26918 EPSG:4269", &ll), 0);
    std::istringstream in(ll);
    double lat = 0, lon = 0;
    in >> lat >> lon;
    dem.SetUpGeometry();
    EXPECT_NEAR(dem.SWLat, lat, 1e-6) << ll;
    EXPECT_NEAR(dem.SWLong, lon, 1e-6) << ll;
  }
  int bad = 0;
  for (int row = 0; row < 29 && bad < 5; ++row)
    for (int col = 0; col < 37 && bad < 5; ++col) {
      const long want = std::lround(gdal[std::size_t(row) * 37 + std::size_t(col)]);
      if (dem.Z(col, 28 - row) != want) {
        ++bad;
        ADD_FAILURE() << "file row " << row << " column " << col << ": " << dem.Z(col, 28 - row)
                      << ", GDAL says " << want;
      }
    }
}

}  // namespace
