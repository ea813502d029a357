// `tolvane-cli info --json` reports the elevation range of BT and GRD98
// files (stored values in the file's height unit) as their cells hold it:
// files written at test time by GDAL (gdal_translate -of BT from a numpy
// GeoTIFF) and GMT (grdconvert to its GRD98 format), the range read back by
// gdalinfo -mm and gmt grdinfo.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "cli_run.h"
#include "core/dem_header.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

std::string JsonValue(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size() + 4;
  return json.substr(start, json.find_first_of(",\n}", start) - start);
}

class InfoGridExtremes : public ::testing::Test {
protected:
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

TEST_F(InfoGridExtremes, BTAndGRD98ReportTheirCellsRange) {
  struct Case {
    const char* what;
    std::string make;   // writes dir/<file>
    std::string file;
    std::string range;  // prints "min max" as the peer reads them
  };
  const std::string d = dir.Path();
  const Case cases[] = {
      {"BT from GDAL",
       "/usr/bin/python3 -c \"import sys, numpy as np\nfrom osgeo import gdal, osr\n"
       "r, c = np.mgrid[0:7, 0:9]\nz = (1524 + (c * 53 + r * 31) % 955).astype(np.int16)\nz[-1, -1] = 2478\n"
       "ds = gdal.GetDriverByName('GTiff').Create(sys.argv[1], 9, 7, 1, gdal.GDT_Int16)\n"
       "ds.SetGeoTransform((400000.0, 30.0, 0.0, 4000020.0, 0.0, -30.0))\n"
       "s = osr.SpatialReference(); s.ImportFromEPSG(26711); ds.SetProjection(s.ExportToWkt())\n"
       "ds.GetRasterBand(1).WriteArray(z)\" '" + d + "/t.tif' && gdal_translate -q -of BT '" + d +
           "/t.tif' '" + d + "/t.bt'",
       "t.bt",
       "gdalinfo -mm '" + d + "/t.bt' | sed -n 's/.*Computed Min\\/Max=\\([0-9.]*\\),\\([0-9.]*\\).*/\\1 \\2/p'"},
      {"GRD98 from GMT",
       "cd '" + d + "' && gmt grdmath -R-117/-116.8/36/36.1 -I30s -r X 117 ADD 4000 MUL Y 36 SUB 3000 MUL ADD "
       "1490 ADD 1524 MAX 2478 MIN = t.nc && gmt grdconvert t.nc -Gt.g03=rf",
       "t.g03", "gmt grdinfo -C '" + d + "/t.g03=rf' | awk '{print $6, $7}'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!tvtest::HaveCommand("gdal_translate") || !tvtest::HaveCommand("gmt")) TV_ORACLE_MISSING() << "GDAL or GMT is not installed";
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(c.make + " 2>&1", &out), 0) << out;
    ASSERT_EQ(tvtest::RunCommand(c.range, &out), 0) << out;
    std::istringstream in(out);
    double low = 0, high = 0;
    ASSERT_TRUE(in >> low >> high) << out;
    ASSERT_EQ(low, 1524);
    ASSERT_EQ(high, 2478);
    const tvtest::CliRun run = tvtest::RunCli({"info", dir.File(c.file), "--json", "--quiet"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The extremes are stored values, in the unit z_units names.
    const double metresPerStep = tv::ZUnitFactor(std::stoi(JsonValue(run.out, "z_units")));
    EXPECT_NEAR(std::stod(JsonValue(run.out, "elev_min")) * metresPerStep, low, 1e-9) << run.out;
    EXPECT_NEAR(std::stod(JsonValue(run.out, "elev_max")) * metresPerStep, high, 1e-9) << run.out;
  }
}

}  // namespace
