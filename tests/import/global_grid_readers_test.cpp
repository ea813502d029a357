// The global grid readers fill a dataset from a file and an options value
// alone: the session here fails the test on any question. numpy writes
// each file at test time from one formula the cells are checked against.
#include <gtest/gtest.h>

#include <string>

#include "core/dem_dataset.h"
#include "core/dem_header.h"
#include "import/etopo5_reader.h"
#include "import/global_tile_extract.h"
#include "import/global_tile_header.h"
#include "import/ned_grid_reader.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Every test has numpy write a small raster, reads it back and compares cells. The Python ranges
// and the NROWS and NCOLS header texts repeat these two sizes as literals, so a change here must
// be made there too.
constexpr int kCols = 5, kRows = 4;

// The height of the small test grids, column from the west, row from the
// north; the Python scripts write the same.
int Height(int col, int rowFromNorth) { return 100 + 7 * col - 3 * rowFromNorth; }
// The array has numpy's default integer type, so each script casts z to a 16-bit type with an
// explicit byte order before writing it.
const char* const kPythonHeights =
    "import numpy as np\n"
    "z = np.array([[100 + 7 * c - 3 * r for c in range(5)] for r in range(4)])\n";

bool HaveNumpy() { return tvtest::RunCommand("/usr/bin/python3 -c 'import numpy' 2>/dev/null") == 0; }

// Runs body with z and d already defined and returns the exit status, 0 on success. Scripts write
// to d + 'name' with no separator while the tests open dir.File("name"), so both must give the
// same path. The path sits in single quotes in Python and in the shell, so it must not contain
// one.
int RunPython(const tvtest::TempDir& dir, const std::string& body) {
  const std::string script = dir.File("write.py");
  tvtest::WriteFile(script, std::string(kPythonHeights) + "d = '" + dir.Path() + "'\n" + body);
  return tvtest::RunCommand("/usr/bin/python3 '" + script + "'");
}

// File rows run from the north but Z counts them from the south, hence the flip: Height(0, 0) =
// 100 is expected at Z(0, 3). Stored values are compared without a unit factor. A failed ASSERT
// leaves only this helper, and the calling test carries on.
void ExpectHeights(const tv::tDEMDataSet& dem) {
  ASSERT_EQ(dem.DEMHeader.ColCount, kCols);
  ASSERT_EQ(dem.DEMHeader.RowCount, kRows);
  ASSERT_TRUE(dem.HasGrid());
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) EXPECT_EQ(dem.Z(c, kRows - 1 - r), Height(c, r)) << "col " << c << " row " << r;
}

class GlobalGridReaders : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HaveNumpy()) GTEST_SKIP() << "numpy is not installed";
  }
  void TearDown() override { EXPECT_TRUE(session_.Done()) << session_.Remaining(); }
  tvtest::FreshHome home_;
  tvtest::TempDir dir_;
  tv::ScriptedSession session_;  // nothing scripted: any question fails the test
  // Declared after session_ because it is built from it, and members are destroyed in reverse
  // order, so session_ outlives it.
  tv::ScopedSession scoped_{session_};
};

TEST_F(GlobalGridReaders, GTOPO30TileWindowOfEitherByteOrder) {
  // 30" cells whose north-west centre is at 40 N 10 E (plus half a cell).
  for (const char* order : {"M", "I"}) {
    SCOPED_TRACE(order);
    const std::string name = std::string("T") + order;
    ASSERT_EQ(RunPython(dir_, std::string("o = '") + order + "'\n" +
                                  "z.astype(('>' if o == 'M' else '<') + 'i2').tofile(d + '" + name + ".DEM')\n"
                                  "open(d + '" + name + ".HDR', 'w').write('BYTEORDER %s\\nNROWS 4\\nNCOLS 5\\n"
                                  "NODATA -9999\\nULXMAP 10.004166666666667\\nULYMAP 39.99583333333333\\n"
                                  "XDIM 0.008333333333333333\\nYDIM 0.008333333333333333\\n' % o)\n"),
              0);
    tv::tGlobalGridHeader header;
    std::string why;
    ASSERT_TRUE(tv::ReadGlobalGridHeader(dir_.File(name + ".HDR"), false, header, why)) << why;
    const std::string data = tv::GlobalGridDataFile(dir_.File(name + ".HDR"), false);
    ASSERT_EQ(data, dir_.File(name + ".DEM"));
    tv::tDEMDataSet dem;
    // The one-degree window is far larger than the file's 150" by 120" of cells, so the result
    // must be cut down to the 5 x 4 cells that exist.
    const tv::tReadResult cut = tv::ExtractGlobalTile(dem, data, header, {40, 10, 39, 11, "TILE"});
    ASSERT_TRUE(cut.IsLoaded()) << cut.reason;
    ExpectHeights(dem);
    EXPECT_EQ(dem.DEMName, "TILE");
    EXPECT_EQ(dem.DEMHeader.XYUnits, tv::kXYArcSeconds);
    EXPECT_EQ(dem.DEMHeader.SWCornerX, 10 * 3600 + 15);
    // The corner is the centre of the south-west cell: half a cell below 40 N for the north row,
    // then three 30" rows down, 144000 - 15 - 90 = 143895.
    EXPECT_EQ(dem.DEMHeader.SWCornerY, 40 * 3600 - 15 - 3 * 30);
  }
}

TEST_F(GlobalGridReaders, NEDBILGridWithItsHeader) {
  // 1" cells, the north-west cell centre at 39 N + 3", 105 W.
  ASSERT_EQ(RunPython(dir_, "z.astype('<i2').tofile(d + 'ned.bil')\n"
                            "step = 1 / 3600\n"
                            "open(d + 'ned.hdr', 'w').write('BYTEORDER I\\nLAYOUT BIL\\nNROWS 4\\nNCOLS 5\\nNBANDS 1\\n"
                            "NBITS 16\\nNODATA -9999\\nULXMAP %.15f\\nULYMAP %.15f\\nXDIM %.15f\\nYDIM %.15f\\n'"
                            " % (-105, 39 + 3 * step, step, step))\n"),
            0);
  tv::tDEMDataSet dem;
  // Only the .bil is named; its georeferencing comes from ned.hdr, which shares the stem.
  const tv::tReadResult read = tv::ReadNEDGrid(dem, dir_.File("ned.bil"));
  ASSERT_TRUE(read.IsLoaded()) << read.reason;
  ExpectHeights(dem);
  EXPECT_EQ(dem.DEMHeader.ZUnits, 0);
  // The header holds 1/3600 rounded to 15 decimals, yet the comparisons have no tolerance, so
  // spacing and corners must come out as exact arc seconds.
  EXPECT_EQ(dem.DEMHeader.SpacingX, 1);
  EXPECT_EQ(dem.DEMHeader.SWCornerX, -105 * 3600);
  EXPECT_EQ(dem.DEMHeader.SWCornerY, 39 * 3600);
}

TEST_F(GlobalGridReaders, ETOPO5InEitherByteOrderAsTheOptionsSay) {
  // The whole 4320 x 2160 grid, sparse but for three cells: the north-west
  // corner, one inside and the south-east corner.
  struct Case {
    const char* order;
    bool byteSwap;
  } cases[] = {{"<", false}, {">", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    const std::string file = dir_.File(std::string("etopo5") + (c.byteSwap ? "be" : "le"));
    // truncate extends the empty file to its full 18662400 bytes, which read as zeros, so only
    // three cells need writing. Row 100, column 200 lands at byte (100 * 4320 + 200) * 2 = 864400.
    ASSERT_EQ(RunPython(dir_, std::string("f = open('") + file + "', 'wb')\n" +
                                  "f.truncate(4320 * 2160 * 2)\n"
                                  "for row, col, v in ((0, 0, 1234), (100, 200, -5432), (2159, 4319, 77)):\n"
                                  "    f.seek((row * 4320 + col) * 2)\n"
                                  "    f.write(np.array([v], dtype='" + c.order + "i2').tobytes())\n"
                                  "f.close()\n"),
              0);
    tv::tDEMDataSet dem;
    tv::tETOPO5Options options;
    options.byteSwap = c.byteSwap;
    const tv::tReadResult read = tv::ReadETOPO5(dem, file, options);
    ASSERT_TRUE(read.IsLoaded()) << read.reason;
    ASSERT_EQ(dem.DEMHeader.ColCount, 4320);
    ASSERT_EQ(dem.DEMHeader.RowCount, 2160);
    EXPECT_EQ(dem.DEMHeader.XYUnits, tv::kXYArcMinutes);
    EXPECT_EQ(dem.Z(0, 2159), 1234);
    EXPECT_EQ(dem.Z(200, 2159 - 100), -5432);
    EXPECT_EQ(dem.Z(4319, 0), 77);
    // A cell the script never wrote: zero has to come through as a height of 0.
    EXPECT_EQ(dem.Z(1, 1), 0);
    EXPECT_EQ(dem.DEMHeader.SWCornerX, 0);
    // In arc minutes, with the north row at 90 N and 5' rows: 5400 - 2159 * 5 = -5395, one cell
    // short of the south pole.
    EXPECT_EQ(dem.DEMHeader.SWCornerY, -5395);
  }
}

TEST_F(GlobalGridReaders, RefusalsCarryTheirReason) {
  ASSERT_EQ(RunPython(dir_, "np.zeros(3, dtype='<i2').tofile(d + 'short')\n"), 0);
  tv::tDEMDataSet etopo, ned;
  const tv::tReadResult shortETOPO5 = tv::ReadETOPO5(etopo, dir_.File("short"), {});
  EXPECT_EQ(shortETOPO5, tv::tReadOutcome::Failed);
  EXPECT_EQ(shortETOPO5.reason, "The ETOPO5 file holds 6 of 18662400 bytes");
  EXPECT_FALSE(etopo.HasGrid());
  // The same file serves again because it has no header beside it, which must be reported before
  // its length matters.
  const tv::tReadResult lonely = tv::ReadNEDGrid(ned, dir_.File("short"));
  EXPECT_EQ(lonely, tv::tReadOutcome::Failed);
  EXPECT_EQ(lonely.reason, "NED files incomplete");

  // Tile windows a header puts outside its file, one by a cell size so small
  // that the window lies more cells off than a long counts.
  struct WindowCase {
    // Pasted into the header as text, so the header parser meets 1e-300 in exactly this form.
    const char* dim;
    tv::tGlobalTileWindow window;
    const char* reason;
  };
  // The grid's north-west cell is at 40 N 10 E. FAR starts 20 / 0.00833 = 2400 rows north of it.
  // The first TINY starts 0.5 / 1e-300 = 5e299 columns east; the second starts 1e300 cells north
  // and west, so its offsets are negative. C++ leaves converting such doubles to an integer
  // undefined, so the range has to be tested while they are still floating point.
  const WindowCase windows[] = {
      {"0.008333333333333333", {60, 50, 59, 51, "FAR"}, "Corner outside this data file"},
      {"1e-300", {40, 10.5, 39.99, 11, "TINY"}, "Corner outside this data file"},
      {"1e-300", {41, 9, 39, 11, "TINY"}, "Corner outside this data file"},
  };
  for (const WindowCase& w : windows) {
    SCOPED_TRACE(std::string(w.dim) + " " + w.window.demName);
    ASSERT_EQ(RunPython(dir_, std::string("z.astype('>i2').tofile(d + 'W.DEM')\n"
                                          "open(d + 'W.HDR', 'w').write('BYTEORDER M\\nNROWS 4\\nNCOLS 5\\n"
                                          "ULXMAP 10\\nULYMAP 40\\nXDIM ") +
                                  w.dim + "\\nYDIM " + w.dim + "\\n')\n"),
              0);
    tv::tGlobalGridHeader header;
    std::string why;
    // The header must be accepted even with the tiny cell size, so that the refusal under test
    // comes from the extraction.
    ASSERT_TRUE(tv::ReadGlobalGridHeader(dir_.File("W.HDR"), false, header, why)) << why;
    tv::tDEMDataSet dem;
    const tv::tReadResult cut = tv::ExtractGlobalTile(dem, dir_.File("W.DEM"), header, w.window);
    EXPECT_EQ(cut, tv::tReadOutcome::Failed);
    EXPECT_EQ(cut.reason, w.reason);
    EXPECT_FALSE(dem.HasGrid());
  }
}

}  // namespace
