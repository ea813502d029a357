// Raw grids wider than a DEM holds (8500 columns), written by GDAL: a NED
// BIL and a NED GridFloat (EHdr, 1/3" on NAD83) and a fixed binary grid
// (raw little-endian floats, rows from the north), and an EEZ text grid
// written by numpy. Without a part the load
// asks "DEM too large to load"; a window and a thinning keep the cells
// GDAL's -srcwin and -outsize (or numpy's slices) keep, every one equal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "core/read_window.h"
#include "core/reader_registry.h"
#include "gis_peer_support.h"
#include "import/eez_reader.h"
#include "import/fixed_binary_reader.h"
#include "import/ned_grid_reader.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "support/test_env.h"

namespace {

using gistest::Answers;

constexpr int kCols = 8500, kRows = 50;

class LargeRawGrids : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!tvtest::HaveCommand("gdal_translate")) return;
    dir_ = new tvtest::TempDir;
    // Heights rise by 7 m a column and 13 m a row (modulo 5000); the NED
    // float grid's (modulo 300) carry a quarter metre besides.
    const std::string script =
        "import numpy as np, sys\nfrom osgeo import gdal, osr\n"
        "cols, rows = " + std::to_string(kCols) + ", " + std::to_string(kRows) + "\n"
        "y, x = np.mgrid[0:rows, 0:cols].astype(np.int64)\n"
        "z = (x * 7 + y * 13) % 5000 - 100\n"
        "def write(driver, path, dtype, values, srs):\n"
        "  ds = gdal.GetDriverByName(driver).Create(path, cols, rows, 1, dtype)\n"
        "  ds.SetGeoTransform((-100 - 6/10800.0, 1/10800.0, 0, 41 + 6/10800.0, 0, -1/10800.0))\n"
        "  if srs:\n"
        "    s = osr.SpatialReference(); s.ImportFromEPSG(srs); ds.SetProjection(s.ExportToWkt())\n"
        "  ds.GetRasterBand(1).WriteArray(values)\n"
        "  ds = None\n"
        "write('EHdr', sys.argv[1] + '/ned.bil', gdal.GDT_Int16, z.astype(np.int16), 4269)\n"
        "write('EHdr', sys.argv[1] + '/nedfloat.flt', gdal.GDT_Float32, (z % 300 + 0.25).astype(np.float32), 4269)\n"
        "write('ENVI', sys.argv[1] + '/fixed.bin', gdal.GDT_Float32, (z / 10.0).astype(np.float32), 0)\n"
        // An EEZ grid of the same heights (below the sea, 100 m spacing),
        // column after column, each from the north, and numpy's cuts of it.
        "b = -z[:12]\n"
        "with open(sys.argv[1] + '/eez.PRU', 'w') as f:\n"
        "  f.write('NOS EEZ bathymetry\\nremark\\n%-22d<IROW>\\n%d\\n-10\\n-250\\n-99999\\nx\\nx\\nx\\nx\\n'\n"
        "          '600000\\n4000000\\n100 100 19\\n' % (b.shape[0], b.shape[1]))\n"
        "np.savetxt(sys.argv[1] + '/eez.DAT', b.T.reshape(-1), fmt='%d')\n"
        "b[3:3 + 7, 317:317 + 4000].astype('<i8').tofile(sys.argv[1] + '/eez_window.i8')\n"
        "b[1::2, 1::2].astype('<i8').tofile(sys.argv[1] + '/eez_thin.i8')\n";
    std::ofstream(dir_->File("make.py")) << script;
    std::string out;
    ok_ = tvtest::RunCommand("/usr/bin/python3 '" + dir_->File("make.py") + "' '" + dir_->File("") + "' 2>&1",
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
    tv::Settings().PrimaryDatumCode = "NAR-C";
  }
  void TearDown() override { tv::SetSessionLogFile(""); }
  // GDAL's cut of `file` as 64-bit floats, rows from the north.
  std::vector<double> GdalCut(const std::string& file, const std::string& args, int& cols, int& rows) {
    const std::string raw = dir.File("cut.bin");
    std::string out;
    EXPECT_EQ(tvtest::RunCommand("gdal_translate -q -of ENVI -ot Float64 " + args + " '" + dir_->File(file) +
                                     "' '" + raw + "' 2>&1 && gdalinfo '" + raw + "' | grep 'Size is'",
                                 &out),
              0)
        << out;
    std::sscanf(out.c_str(), "Size is %d, %d", &cols, &rows);
    std::ifstream in(raw, std::ios::binary);
    std::vector<double> v(std::size_t(cols) * std::size_t(rows));
    in.read(reinterpret_cast<char*>(v.data()), std::streamsize(v.size() * 8));
    EXPECT_TRUE(in) << "cut of " << cols << " x " << rows;
    return v;
  }
  static void AnswerFixedLayout(Answers& a) {
    a.Set(tv::kVurezoPrompt, "no").Set(tv::kRoraredoPrompt, "yes");
    a.Set(tv::kPromptFixedGridCols, std::to_string(kCols)).Set(tv::kPromptFixedGridRows, std::to_string(kRows));
    a.Set(tv::kPromptFixedGridSpacingX, "2").Set(tv::kPromptFixedGridSpacingY, "2");
    a.Set(tv::kPromptFixedGridCornerX, "400000").Set(tv::kPromptFixedGridCornerY, "4500000");
    a.Set("Pick Projection Parameters", "ok");
  }
  static tvtest::TempDir* dir_;
  static bool ok_;
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

tvtest::TempDir* LargeRawGrids::dir_ = nullptr;
bool LargeRawGrids::ok_ = false;

enum class tSource { NEDBil, NEDFloat, Fixed };

struct Source {
  const char* file;
  tSource kind;
};
const Source kSources[] = {
    {"ned.bil", tSource::NEDBil},
    {"nedfloat.flt", tSource::NEDFloat},
    {"fixed.bin", tSource::Fixed},
};

tv::tReadResult Read(const Source& s, const std::string& path, tv::tDEMDataSet& dem) {
  if (s.kind == tSource::Fixed) return tv::ReadFixedBinaryGrid(dem, path);
  return tv::ReadNEDGrid(dem, path);
}

TEST_F(LargeRawGrids, WithoutAPartTheLoadAsks) {
  for (const Source& s : kSources) {
    SCOPED_TRACE(s.file);
    Answers a;
    if (s.kind == tSource::Fixed) AnswerFixedLayout(a);
    tv::tDEMDataSet dem;
    try {
      Read(s, dir_->File(s.file), dem);
      ADD_FAILURE() << "the load did not ask";
    } catch (const tv::UnansweredQuestion& q) {
      EXPECT_EQ(q.Prompt(), tv::kTooLargeDialog);
    }
  }
}

TEST_F(LargeRawGrids, WindowAndThinningKeepWhatGdalKeeps) {
  struct Case {
    const char* what;
    tv::tReadWindow window;
    const char* gdalArgs;
  };
  tv::tReadWindow cells;
  cells.part = tv::tReadWindow::tPart::Cells;
  cells.left = 317, cells.top = 9, cells.cols = 4000, cells.rows = 33;
  tv::tReadWindow thin;
  thin.thin = 2;
  const Case cases[] = {
      {"window", cells, "-srcwin 317 9 4000 33"},
      {"thinned by 2", thin, "-outsize 4250 25 -r nearest"},
  };
  for (const Source& s : kSources) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.file) + ", " + c.what);
      int cols = 0, rows = 0;
      const std::vector<double> peer = GdalCut(s.file, c.gdalArgs, cols, rows);
      Answers a;
      if (s.kind == tSource::Fixed) AnswerFixedLayout(a);
      tv::tDEMDataSet dem;
      dem.ReadWindow = c.window;
      const tv::tReadResult result = Read(s, dir_->File(s.file), dem);
      ASSERT_EQ(result.outcome, tv::tReadOutcome::Loaded) << result.reason;
      ASSERT_EQ(dem.DEMHeader.ColCount, cols);
      ASSERT_EQ(dem.DEMHeader.RowCount, rows);
      // Heights in the stored unit the reader chose (the float grids keep
      // their centimetres, the fixed grid its decimetres).
      const double perMetre = 1 / tv::ZUnitFactor(dem.DEMHeader.ZUnits);
      if (s.kind != tSource::NEDBil) {
        EXPECT_GT(perMetre, 5);
      }
      int bad = 0;
      for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
          const long expected = std::lround(peer[std::size_t(row) * std::size_t(cols) + std::size_t(col)] *
                                            perMetre);
          const long ours = dem.Z(col, rows - 1 - row);
          if (ours != expected && bad++ < 5)
            ADD_FAILURE() << "col " << col << " row " << row << ": ours " << ours << ", GDAL " << expected;
        }
    }
  }
}

// The EEZ grid is text; numpy's slices of the heights it wrote are the
// peer's cut: a window, and the middle cell of each 2 x 2 block.
TEST_F(LargeRawGrids, EEZWindowAndThinningKeepWhatNumpyKeeps) {
  {
    Answers a;
    tv::tDEMDataSet dem;
    try {
      tv::ReadEEZFile(dem, dir_->File("eez.PRU"));
      ADD_FAILURE() << "the load did not ask";
    } catch (const tv::UnansweredQuestion& q) {
      EXPECT_EQ(q.Prompt(), tv::kTooLargeDialog);
    }
  }
  tv::tReadWindow cells;
  cells.part = tv::tReadWindow::tPart::Cells;
  cells.left = 317, cells.top = 3, cells.cols = 4000, cells.rows = 7;
  tv::tReadWindow thin;
  thin.thin = 2;
  struct Case {
    const char* what;
    tv::tReadWindow window;
    const char* cut;
    int cols, rows;
    double westM, southM;  // the kept grid's south-west point
  } cases[] = {
      {"window", cells, "eez_window.i8", 4000, 7, 600000 + 317 * 100, 4000000 + 2 * 100},
      {"thinned by 2", thin, "eez_thin.i8", 4250, 6, 600000 + 100, 4000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ifstream in(dir_->File(c.cut), std::ios::binary);
    std::vector<std::int64_t> peer(std::size_t(c.cols) * std::size_t(c.rows));
    in.read(reinterpret_cast<char*>(peer.data()), std::streamsize(peer.size() * 8));
    ASSERT_TRUE(in);
    Answers a;
    tv::tDEMDataSet dem;
    dem.ReadWindow = c.window;
    const tv::tReadResult result = tv::ReadEEZFile(dem, dir_->File("eez.PRU"));
    ASSERT_EQ(result.outcome, tv::tReadOutcome::Loaded) << result.reason;
    ASSERT_EQ(dem.DEMHeader.ColCount, c.cols);
    ASSERT_EQ(dem.DEMHeader.RowCount, c.rows);
    EXPECT_DOUBLE_EQ(tv::CornerEastingM(dem.DEMHeader), c.westM);
    EXPECT_DOUBLE_EQ(tv::CornerNorthingM(dem.DEMHeader), c.southM);
    int bad = 0;
    for (int row = 0; row < c.rows; ++row)
      for (int col = 0; col < c.cols; ++col) {
        const long expected = long(peer[std::size_t(row) * std::size_t(c.cols) + std::size_t(col)]);
        const long ours = dem.Z(col, c.rows - 1 - row);
        if (ours != expected && bad++ < 5) {
          ADD_FAILURE() << "col " << col << " row " << row << ": ours " << ours << ", numpy " << expected;
        }
      }
  }
}

}  // namespace
