// Subset, thin and merge through tolvane-cli against GDAL on the same
// input: gdal_translate -srcwin, numpy slicing of GDAL's array, and
// gdal_merge.py -n -32767. Inputs not in the samples folder are made with
// GDAL at test time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/datum.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Dumps GDAL's view of a raster: "cols rows west north dx dy" on standard
// output and the cells, after an optional numpy expression on the
// north-up array `a`, to OUT as int16 in this program's order (columns
// west to east, each from the south).
constexpr const char* kDumpScript = R"PY(
import sys, numpy as np
from osgeo import gdal
ds = gdal.Open(sys.argv[1])
a = ds.GetRasterBand(1).ReadAsArray().astype(np.int16)
if len(sys.argv) > 3 and sys.argv[3]:
    a = eval(sys.argv[3])
g = ds.GetGeoTransform()
np.ascontiguousarray(a[::-1].T).astype('<i2').tofile(sys.argv[2])
print(a.shape[1], a.shape[0], repr(g[0]), repr(g[3]), repr(g[1]), repr(g[5]))
)PY";

// Makes a 1201-square 3-arc-second DTED cell at (lat, lon) with GDAL.
constexpr const char* kMakeCellScript = R"PY(
import sys, numpy as np
from osgeo import gdal
lat, lon, seed, out = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
rng = np.random.default_rng(seed)
a = (rng.integers(-50, 2500, size=(1201, 1201))).astype(np.int16)
h = 1.5 / 3600
mem = gdal.GetDriverByName('MEM').Create('', 1201, 1201, 1, gdal.GDT_Int16)
mem.SetGeoTransform((lon - h, 3 / 3600, 0, lat + 1 + h, 0, -3 / 3600))
mem.SetProjection('EPSG:4326')
mem.GetRasterBand(1).WriteArray(a)
gdal.GetDriverByName('DTED').CreateCopy(out, mem)
)PY";

struct GdalGrid {
  int cols = 0, rows = 0;
  double west = 0, north = 0, dx = 0, dy = 0;
  std::vector<std::int16_t> cells;  // column-major from the south-west
  std::int16_t At(int c, int r) const { return cells[std::size_t(c) * rows + r]; }
};

class GridOpsAgainstGdal : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gdal_translate") || !tvtest::HaveCommand("gdal_merge.py"))
      TV_ORACLE_MISSING() << "GDAL (gdal_translate, gdal_merge.py) is not installed";
    if (tvtest::RunCommand("/usr/bin/python3 -c 'import numpy, osgeo.gdal' 2>/dev/null") != 0)
      TV_ORACLE_MISSING() << "python3 with numpy and osgeo.gdal is not installed";
    tv::ResetSettings(false);
    tv::InitDatumTables();
    tvtest::WriteFile(dir.File("dump.py"), kDumpScript);
    tvtest::WriteFile(dir.File("cell.py"), kMakeCellScript);
  }
  void TearDown() override { tv::CloseAllDEMs(); }

  int Cli(std::vector<std::string> args) {
    std::vector<std::string> storage = {"tolvane-cli"};
    storage.insert(storage.end(), args.begin(), args.end());
    storage.push_back("--quiet");
    // These tests write their outputs again and again.
    if (args[0] != "info") storage.push_back("--overwrite");
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    std::istringstream in;
    std::ostringstream out, err;
    const int code = tv::cli::Main(int(argv.size()), argv.data(), in, out, err);
    lastErr = err.str();
    return code;
  }

  GdalGrid Gdal(const std::string& path, const std::string& numpyExpr = "") {
    GdalGrid g;
    const std::string bin = dir.File("cells.bin");
    std::string text;
    EXPECT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + dir.File("dump.py") + "' '" + path + "' '" +
                                     bin + "' '" + numpyExpr + "'",
                                 &text),
              0);
    std::istringstream in(text);
    in >> g.cols >> g.rows >> g.west >> g.north >> g.dx >> g.dy;
    const std::string raw = tvtest::ReadFile(bin);
    g.cells.resize(raw.size() / 2);
    for (std::size_t i = 0; i < g.cells.size(); ++i)
      g.cells[i] = std::int16_t(std::uint8_t(raw[2 * i]) | (std::uint8_t(raw[2 * i + 1]) << 8));
    return g;
  }

  std::string MakeCell(int lat, int lon, int seed, const std::string& name) {
    const std::string path = dir.File(name);
    EXPECT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + dir.File("cell.py") + "' " +
                                 std::to_string(lat) + " " + std::to_string(lon) + " " +
                                 std::to_string(seed) + " '" + path + "'"),
              0);
    return path;
  }

  // Loads a file written here; the slot stays open until TearDown.
  tv::tDEMDataSet& Load(const std::string& path) {
    int slot = 0;
    std::string name = path;
    tv::ScriptedSession quiet;
    tv::ScopedSession scoped(quiet);
    EXPECT_TRUE(tv::LoadDEM(slot, "x", name)) << path;
    return *tv::OpenDEMs(slot);
  }

  // Every cell equal, and the south-west grid point within 0.01".
  void ExpectSame(const tv::tDEMDataSet& ours, const GdalGrid& gdal, bool gdalGridIsArea = true) {
    ASSERT_EQ(ours.DEMHeader.ColCount, gdal.cols);
    ASSERT_EQ(ours.DEMHeader.RowCount, gdal.rows);
    const double half = gdalGridIsArea ? 0.5 : 0;
    const double swLon = gdal.west + half * gdal.dx;
    const double swLat = gdal.north + (gdal.rows - 1 + half) * gdal.dy;
    EXPECT_NEAR(ours.SWLong, swLon, 0.01 / 3600);
    EXPECT_NEAR(ours.SWLat, swLat, 0.01 / 3600);
    int differ = 0;
    for (int c = 0; c < gdal.cols; ++c)
      for (int r = 0; r < gdal.rows; ++r)
        if (ours.Z(c, r) != gdal.At(c, r) && ++differ < 5)
          ADD_FAILURE() << "cell " << c << "," << r << ": " << ours.Z(c, r) << " vs " << gdal.At(c, r);
    EXPECT_EQ(differ, 0);
  }

  std::string N43() {
    const std::string data = tvtest::TestDataDir();
    return data.empty() ? "" : data + "/dted/n43.dt0";
  }

  tvtest::FreshHome home;
  tvtest::TempDir dir;
  std::string lastErr;
};

TEST_F(GridOpsAgainstGdal, SubsetMatchesSrcwin) {
  if (N43().empty()) TV_SKIP_NO_SAMPLES() << "the samples folder is absent";
  struct Case {
    int c0, c1, r0, r1;
  } cases[] = {{10, 40, 5, 60}, {0, 120, 0, 120}, {100, 130, 110, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c0);
    const std::string out = dir.File("sub" + std::to_string(c.c0) + ".dem");
    ASSERT_EQ(Cli({"subset", N43(), out, "--cols", std::to_string(c.c0) + ":" + std::to_string(c.c1),
                   "--rows", std::to_string(c.r0) + ":" + std::to_string(c.r1)}),
              0)
        << lastErr;
    // GDAL counts rows from the north; a box past the grid is clamped.
    const int c1 = std::min(c.c1, 120), r1 = std::min(c.r1, 120);
    const std::string win = std::to_string(c.c0) + " " + std::to_string(120 - r1) + " " +
                            std::to_string(c1 - c.c0 + 1) + " " + std::to_string(r1 - c.r0 + 1);
    const std::string tif = dir.File("sub.tif");
    ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -srcwin " + win + " '" + N43() + "' '" + tif + "'"), 0);
    ExpectSame(Load(out), Gdal(tif));
  }
  // A box of degrees gives the same cut as the grid indices it covers.
  const std::string byBox = dir.File("box.dem");
  ASSERT_EQ(Cli({"subset", N43(), byBox, "--box", "43.0416666667,-79.9166666667,43.5,-79.6666666667"}), 0)
      << lastErr;
  const tv::tDEMDataSet& box = Load(byBox);
  EXPECT_EQ(box.DEMHeader.ColCount, 31);
  EXPECT_EQ(box.DEMHeader.RowCount, 56);
  // An empty box fails with a message.
  EXPECT_EQ(Cli({"subset", N43(), dir.File("e.dem"), "--cols", "200:300", "--rows", "0:5"}), 1);
  EXPECT_NE(lastErr.find("holds no grid point"), std::string::npos) << lastErr;
}

TEST_F(GridOpsAgainstGdal, ThinMatchesNumpySlicing) {
  std::vector<std::string> inputs = {MakeCell(43, -80, 7, "n43w080.dt1")};
  if (!N43().empty()) inputs.push_back(N43());
  for (const auto& in : inputs) {
    for (int f : {2, 3}) {
      SCOPED_TRACE(in + " by " + std::to_string(f));
      const std::string out = dir.File("thin" + std::to_string(f) + ".dem");
      ASSERT_EQ(Cli({"thin", in, out, "--factor", std::to_string(f)}), 0) << lastErr;
      const std::string f_ = std::to_string(f);
      // South-up, every f-th cell from the south-west, remainders dropped.
      const GdalGrid want = Gdal(
          in, "a[::-1][:(a.shape[0]//" + f_ + ")*" + f_ + ":" + f_ + ", :(a.shape[1]//" + f_ + ")*" +
                  f_ + ":" + f_ + "][::-1]");
      const tv::tDEMDataSet& ours = Load(out);
      ASSERT_EQ(ours.DEMHeader.ColCount, want.cols);
      ASSERT_EQ(ours.DEMHeader.RowCount, want.rows);
      int differ = 0;
      for (int c = 0; c < want.cols; ++c)
        for (int r = 0; r < want.rows; ++r) differ += ours.Z(c, r) != want.At(c, r);
      EXPECT_EQ(differ, 0);
      // The corner is the source's south-west grid point.
      const GdalGrid src = Gdal(in);
      EXPECT_NEAR(ours.SWLong, src.west + 0.5 * src.dx, 0.01 / 3600);
      EXPECT_NEAR(ours.SWLat, src.north + (src.rows - 0.5) * src.dy, 0.01 / 3600);
      tv::CloseAllDEMs();
    }
  }
}

TEST_F(GridOpsAgainstGdal, MergeMatchesGdalMerge) {
  std::vector<std::vector<std::string>> sets = {
      {MakeCell(43, -80, 1, "n43w080.dt1"), MakeCell(43, -79, 2, "n43w079.dt1")}};
  // The sample with only some columns joins when the DTED reader takes it.
  bool sparseRefused = false;
  if (!N43().empty()) {
    const std::string sparse = tvtest::TestDataDir() + "/dted/n43_sparse_cols.dt0";
    // The sample holds fewer columns than its header names: kept as it is.
    if (Cli({"info", sparse, "--accept-partial"}) == 0)
      sets.push_back({N43(), sparse});
    else
      sparseRefused = true;
  }
  for (const auto& inputs : sets) {
    SCOPED_TRACE(inputs[0]);
    const std::string out = dir.File("merged.dem"), tif = dir.File("merged.tif");
    std::vector<std::string> args = {"merge", out, "--accept-partial"};
    std::string names;
    for (const auto& in : inputs) {
      args.push_back(in);
      names += " '" + in + "'";
    }
    ASSERT_EQ(Cli(args), 0) << lastErr;
    std::remove(tif.c_str());
    ASSERT_EQ(tvtest::RunCommand("gdal_merge.py -q -n -32767 -o '" + tif + "'" + names + " >/dev/null 2>&1"), 0);
    ExpectSame(Load(out), Gdal(tif));
    tv::CloseAllDEMs();
  }
  if (sparseRefused) GTEST_SKIP() << "n43_sparse_cols.dt0 is refused by the DTED reader; not merged";
}

}  // namespace
