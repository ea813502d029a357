// `import ned` of a GDAL-written GridFloat wider than a DEM holds: without
// a part the batch tool stops on "DEM too large to load" (exit 2); --window
// and --box keep the cells GDAL's -srcwin and -projwin keep, placed where
// GDAL places the cut.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "commands/cli_run.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/read_window.h"
#include "support/test_env.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Cells are a third of an arc second, 10800 to the degree, from a north-west corner at 100 W 41 N.
// The values change along both axes, so a cut shifted by a cell or turned over does not match.
// Setting ds to None closes the file, which completes it on disk.
const char* const kMakeScript = R"PY(
import sys, numpy as np
from osgeo import gdal, osr
cols, rows = 8500, 20
y, x = np.mgrid[0:rows, 0:cols]
ds = gdal.GetDriverByName('EHdr').Create(sys.argv[1], cols, rows, 1, gdal.GDT_Float32)
ds.SetGeoTransform((-100, 1/10800.0, 0, 41, 0, -1/10800.0))
s = osr.SpatialReference(); s.ImportFromEPSG(4269); ds.SetProjection(s.ExportToWkt())
ds.GetRasterBand(1).WriteArray((x % 300 + y + 0.25).astype(np.float32))
ds = None
)PY";

class NEDPartCli : public ::testing::Test {
protected:
  void SetUp() override {
    // Both the command-line tool and the Python bindings are needed, since the cut is made by one
    // and described by the other.
    if (!tvtest::HaveCommand("gdal_translate") ||
        tvtest::RunCommand(std::string(kPython) + " -c 'import numpy; from osgeo import gdal' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "GDAL (gdal_translate, python3 osgeo) is not installed";
    tvtest::WriteFile(dir.File("make.py"), kMakeScript);
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " '" + dir.File("make.py") + "' '" + dir.File("big.flt") +
                                     "' 2>&1",
                                 &out),
              0)
        << out;
  }
  // GDAL's cut as 64-bit floats (rows from the north), the centre of its
  // north-west cell and its row step (negative, degrees).
  std::vector<double> GdalCut(const std::string& args, int& cols, int& rows, double& west, double& north,
                              double& rowStep) {
    const std::string raw = dir.File("cut.bin");
    std::string out;
    // The ENVI format stores bare samples that can be read without a library. The second command
    // prints the size and the placement; adding half a cell moves from the outer corner to the
    // cell centre, and repr keeps the full precision of the numbers.
    EXPECT_EQ(tvtest::RunCommand("gdal_translate -q -of ENVI -ot Float64 " + args + " '" + dir.File("big.flt") +
                                     "' '" + raw + "' 2>&1 && " + kPython +
                                     " -c \"from osgeo import gdal; d = gdal.Open('" + raw +
                                     "'); g = d.GetGeoTransform(); print(d.RasterXSize, d.RasterYSize, "
                                     "repr(g[0] + g[1] / 2), repr(g[3] + g[5] / 2), repr(g[5]))\"",
                                 &out),
              0)
        << out;
    std::sscanf(out.c_str(), "%d %d %lf %lf %lf", &cols, &rows, &west, &north, &rowStep);
    std::ifstream in(raw, std::ios::binary);
    std::vector<double> v(std::size_t(cols) * std::size_t(rows));
    in.read(reinterpret_cast<char*>(v.data()), std::streamsize(v.size() * 8));
    // A short read leaves the stream in a failed state, so this also catches a cut smaller than
    // the size GDAL printed.
    EXPECT_TRUE(in);
    return v;
  }
  tvtest::TempDir dir;
  tvtest::FreshHome home;
};

TEST_F(NEDPartCli, ALargeGridIsReadInThePartTheOptionsName) {
  const tvtest::CliRun asked = tvtest::RunCli({"import", "ned", dir.File("big.flt"), dir.File("all.dem")});
  EXPECT_EQ(asked.code, 2) << asked.err;
  EXPECT_NE(asked.err.find(tv::kTooLargeDialog), std::string::npos) << asked.err;
  EXPECT_FALSE(tvtest::RunCommand("test -e '" + dir.File("all.dem") + "'") == 0);

  // The window options name the same four numbers in the same order. The box runs south, west,
  // north, east, while -projwin wants west, north, east, south, so the same numbers appear
  // rearranged.
  struct Case {
    const char* what;
    std::vector<std::string> options;
    const char* gdalArgs;
  } cases[] = {
      {"window", {"--window", "317,3,4000,11"}, "-srcwin 317 3 4000 11"},
      {"box", {"--box", "40.9985,-99.99,40.9995,-99.6"}, "-projwin -99.99 40.9995 -99.6 40.9985"},
  };
  const double cell = 1 / 10800.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int cols = 0, rows = 0;
    double west = 0, north = 0, rowStep = 0;
    const std::vector<double> peer = GdalCut(c.gdalArgs, cols, rows, west, north, rowStep);
    std::vector<std::string> args = {"import", "ned", dir.File("big.flt"), dir.File("part.dem"), "-q", "--overwrite"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const tvtest::CliRun r = tvtest::RunCli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    tv::tDEMDataSet dem;
    ASSERT_EQ(tv::ReadDEMFile(dem, dir.File("part.dem")), tv::tReadOutcome::Loaded);
    dem.SetUpGeometry();
    ASSERT_EQ(dem.DEMHeader.ColCount, cols);
    ASSERT_EQ(dem.DEMHeader.RowCount, rows);
    // A tenth of a cell is far below the shift of half a cell that confusing corners with centres
    // would cause.
    EXPECT_NEAR(dem.SWLong, west, cell / 10);
    // GDAL's north is the centre of the top row, and rowStep is negative. For 11 rows, ten steps
    // lead down to the southern row, which is where SWLat is.
    EXPECT_NEAR(dem.SWLat, north + (rows - 1) * rowStep, cell / 10);
    // Turns metres into stored units. For a header in decimetres the factor would be 0.1 and
    // perMetre 10.
    const double perMetre = 1 / tv::ZUnitFactor(dem.DEMHeader.ZUnits);
    int bad = 0;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col) {
        const long expected = std::lround(peer[std::size_t(row) * std::size_t(cols) + std::size_t(col)] * perMetre);
        // The peer's rows count from the north and the DEM's from the south, so row 0 of 11 is
        // compared with row 10.
        const long ours = dem.Z(col, rows - 1 - row);
        // The count rises with each mismatch, but just the first five are reported, so a shifted
        // cut does not flood the output.
        if (ours != expected && bad++ < 5) {
          ADD_FAILURE() << "col " << col << " row " << row << ": ours " << ours << ", GDAL " << expected;
        }
      }
  }
}

}  // namespace
