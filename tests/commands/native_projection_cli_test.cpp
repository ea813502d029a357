// A DEM read with a projection of its own (a GDAL-written Lambert-93
// GeoTIFF) is not saved as a native file, which cannot keep it, unless the
// question is answered: the batch tool stops with exit 2 saying GeoTIFF
// keeps it and leaves no file; answered yes it writes; GeoTIFF output and a
// UTM grid (nothing to lose) need no answer.
#include <gtest/gtest.h>

#include <string>

#include "commands/cli_run.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "support/test_env.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Writes a 31 by 23 grid of 25 m cells in the projection named by the second argument, with the
// outer north-west corner given by the third and fourth. The values form a plane from 156 to 290,
// so there are no missing cells to affect the save.
const char* const kMakeScript = R"PY(
import sys, numpy as np
from osgeo import gdal, osr
gdal.UseExceptions()
out, srs, west, north = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
y, x = np.mgrid[0:23, 0:31].astype(float)
mem = gdal.GetDriverByName('MEM').Create('', 31, 23, 1, gdal.GDT_Int16)
mem.SetGeoTransform((west, 25, 0, north, 0, -25))
s = osr.SpatialReference(); s.SetFromUserInput(srs)
mem.SetProjection(s.ExportToWkt())
mem.GetRasterBand(1).WriteArray(np.round(200 + 3 * x - 2 * y))
gdal.Translate(out, mem, format='GTiff')
)PY";

// Makes its GeoTIFFs with GDAL itself, so the input does not depend on the program's own writer.
class NativeProjection : public ::testing::Test {
protected:
  void SetUp() override {
    // Tries the imports the script needs. Skipping here also keeps the test body from running, so
    // a machine without GDAL reports a skip and not a failure.
    if (tvtest::RunCommand(std::string(kPython) + " -c 'import numpy; from osgeo import gdal' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "GDAL's Python bindings with numpy are not installed";
    tvtest::WriteFile(dir.File("make.py"), kMakeScript);
  }
  // Paths and the projection go to the shell in single quotes. The coordinates are printed with
  // six decimals, and standard error is captured so that a failing script shows its reason.
  std::string Make(const std::string& name, const std::string& srs, double west, double north) {
    const std::string out = dir.File(name);
    std::string output;
    const int code = tvtest::RunCommand(std::string(kPython) + " '" + dir.File("make.py") + "' '" + out + "' '" +
                                            srs + "' " + std::to_string(west) + " " + std::to_string(north) + " 2>&1",
                                        &output);
    EXPECT_EQ(code, 0) << output;
    return out;
  }
  tvtest::TempDir dir;
  tvtest::FreshHome home;
};

TEST_F(NativeProjection, AProjectionANativeFileCannotKeepIsNotLostSilently) {
  const std::string lambert = Make("lambert.tif", "EPSG:2154", 652000, 6862000);

  // The first three runs aim at the same output file. Its absence is checked after the first two,
  // so the third must have created it.
  const tvtest::CliRun unanswered = tvtest::RunCli({"convert", lambert, dir.File("l.dem")});
  EXPECT_EQ(unanswered.code, 2) << unanswered.err;
  EXPECT_NE(unanswered.err.find("GeoTIFF keeps it"), std::string::npos) << unanswered.err;
  EXPECT_FALSE(tv::FileExists(dir.File("l.dem")));

  // A refusal ends with exit code 1, set apart from code 2 for a question nobody answered.
  const tvtest::CliRun declined = tvtest::RunCli(
      {"convert", lambert, dir.File("l.dem"), "--answer", std::string(tv::kPromptSaveWithoutProjection) + "=no"});
  EXPECT_EQ(declined.code, 1) << declined.err;
  EXPECT_NE(declined.err.find("keeps no projection"), std::string::npos) << declined.err;
  EXPECT_FALSE(tv::FileExists(dir.File("l.dem")));

  const tvtest::CliRun answered = tvtest::RunCli(
      {"convert", lambert, dir.File("l.dem"), "--answer", std::string(tv::kPromptSaveWithoutProjection) + "=yes"});
  EXPECT_EQ(answered.code, 0) << answered.err;
  EXPECT_TRUE(tv::FileExists(dir.File("l.dem")));

  const tvtest::CliRun geotiff = tvtest::RunCli({"convert", lambert, dir.File("l2.tif")});
  EXPECT_EQ(geotiff.code, 0) << geotiff.err;
  std::string written;
  // GDAL reads the result back: the EPSG code shows that the projection survived, and the two
  // origin terms that the corner did not move.
  ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " -c \"from osgeo import gdal; d = gdal.Open('" +
                                   dir.File("l2.tif") + "'); s = d.GetSpatialRef(); g = d.GetGeoTransform(); "
                                   "print(s.GetAuthorityCode(None), g[0], g[3])\"",
                               &written),
            0);
  EXPECT_EQ(written, "2154 652000.0 6862000.0\n");

  // EPSG:32631 is UTM zone 31 north on WGS 84. The run gets no answer option, so exit code 0 means
  // that no question stopped it.
  const std::string utm = Make("utm.tif", "EPSG:32631", 440720, 5751320);
  const tvtest::CliRun plain = tvtest::RunCli({"convert", utm, dir.File("u.dem")});
  EXPECT_EQ(plain.code, 0) << plain.err;
  EXPECT_TRUE(tv::FileExists(dir.File("u.dem")));
}

}  // namespace
