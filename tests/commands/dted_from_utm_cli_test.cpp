// A UTM grid written by GDAL, converted by tolvane-cli to DTED: every post
// of the file is the one the per-post conversion of its latitude and
// longitude finds on the same grid (read back from the native copy the
// batch tool writes of it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/cli_run.h"
#include "core/core_test_support.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "export/dted_writer.h"
#include "shell/bytes.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

// A 211 x 187 Int16 GeoTIFF on UTM zone 11 north (WGS84), 30 m posts, with
// a band of nodata cells.
const char* const kMakeScript = R"PY(
import sys, numpy as np
from osgeo import gdal, osr
gdal.UseExceptions()
cols, rows = 211, 187
y, x = np.mgrid[0:rows, 0:cols].astype(float)
z = np.round(600 + 900 * np.sin(x / 17.0) * np.cos(y / 23.0) + 3 * x - 2 * y)
z[40:44, :] = -32767
ds = gdal.GetDriverByName('GTiff').Create(sys.argv[1], cols, rows, 1, gdal.GDT_Int16)
ds.SetGeoTransform((402015, 30, 0, 3981015, 0, -30))
srs = osr.SpatialReference(); srs.ImportFromEPSG(32611)
ds.SetProjection(srs.ExportToWkt())
band = ds.GetRasterBand(1)
band.SetNoDataValue(-32767)
band.WriteArray(z)
ds = None
)PY";

class DTEDFromUTMCli : public tvtest::CoreTest {};

// The GeoTIFF is converted to a native DEM once, and that copy feeds both the DTED export and the
// expected values. Whatever the import does to the heights therefore cannot show up as a
// difference.
TEST_F(DTEDFromUTMCli, EveryPostIsThePerPostConversionOfTheGrid) {
  if (tvtest::RunCommand("/usr/bin/python3 -c 'import numpy; from osgeo import gdal' 2>/dev/null") != 0)
    TV_ORACLE_MISSING() << "GDAL's Python bindings with numpy are not installed";
  tvtest::WriteFile(dir.File("make.py"), kMakeScript);
  const std::string tif = dir.File("utm.tif");
  std::string output;
  // Python's error text is sent to standard output so that a failed assertion can print it.
  ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + dir.File("make.py") + "' '" + tif + "' 2>&1", &output), 0)
      << output;
  const std::string native = dir.File("utm.dem"), dted = dir.File("utm.dt2");
  tvtest::CliRun r = tvtest::RunCli({"convert", tif, native, "--format", "native", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The intervals are 1 second and 0.7 second. Both passes write the same DTED path, hence
  // --overwrite.
  for (const int interval : {10, 7}) {
    r = tvtest::RunCli({"convert", native, dted, "--format", "dted", "--lat-interval", std::to_string(interval),
                        "--long-interval", std::to_string(interval), "--quiet", "--overwrite"});
    ASSERT_EQ(r.code, 0) << r.err;
    tv::tDEMDataSet dem;
    ASSERT_EQ(tv::ReadDEMFile(dem, native).outcome, tv::tReadOutcome::Loaded);
    dem.SetUpGeometry();
    // A latitude/longitude grid here would let the test pass without touching the UTM conversion.
    ASSERT_FALSE(dem.DEMHeader.IsLatLongBased());
    tv::tDTEDLattice l;
    ASSERT_EQ(tv::PlanDTEDLattice(dem, interval, interval, l), tv::tLatticeProblem::None);
    const std::string written = tvtest::ReadFile(dted);
    // A record has 8 bytes ahead of its posts, 2 bytes per post and a 4-byte checksum.
    const std::size_t recordBytes = 2 * std::size_t(l.latPoints) + 12;
    ASSERT_EQ(written.size(), 3428 + recordBytes * std::size_t(l.lonLines));
    // Tenths of a second to degrees: 10 gives 1/3600.
    const double lonStep = interval * 0.1 / 3600, latStep = interval * 0.1 / 3600;
    int differing = 0, present = 0, missing = 0;
    for (int line = 0; line < l.lonLines; ++line)
      for (int i = 0; i < l.latPoints; ++i) {
        const tv::tGridPoint at = dem.LatLongToGrid({l.originLat + i * latStep, l.originLong + line * lonStep});
        double x = at.column, y = at.row, z = tv::kMissingElev;
        bool have = false;
        if (dem.InsideGrid(x, y)) {
          // A position such as 56.9999999 is taken as 57, so rounding noise does not turn a grid
          // point into a blend of two. The clamp then keeps x within 0 to 210 and y within 0 to
          // 186.
          auto snap = [](double v) { return std::fabs(v - std::round(v)) < 1e-6 ? std::round(v) : v; };
          x = std::clamp(snap(x), 0.0, dem.DEMHeader.ColCount - 1.0);
          y = std::clamp(snap(y), 0.0, dem.DEMHeader.RowCount - 1.0);
          have = dem.ElevAtPosition(x, y, z) && z < tv::kMissingThreshold;
        }
        // A post outside the grid or in the nodata band leaves have false and is expected as
        // 0xFFFF.
        const std::uint16_t expected = tv::EncodeDTEDElevation(z, !have);
        const auto* post = reinterpret_cast<const std::uint8_t*>(written.data()) + 3428 +
                           std::size_t(line) * recordBytes + 8 + 2 * std::size_t(i);
        if (tv::bytes::U16BE(post) != expected) ++differing;
        (expected == 0xFFFF ? missing : present)++;
      }
    EXPECT_EQ(differing, 0) << "interval " << interval;
    // Guards against a comparison made up mostly of nulls. The nodata band is 4 rows of 187, about
    // 2 percent, which leaves room for the null posts around the grid's slanted edges.
    EXPECT_GT(present, 10 * missing) << "interval " << interval;
    // Null posts must occur too, or their encoding would go unchecked.
    EXPECT_GT(missing, 0) << "interval " << interval;
  }
}

}  // namespace
