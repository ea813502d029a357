// The GIS grid readers fill a dataset from a file and an options value
// alone: the session here fails the test on any question. Each file is
// written at test time (GDAL writes the ARC ASCII grids, numpy the ERDAS
// LAN and E00 files) from one formula the cells are checked against.
#include <gtest/gtest.h>

#include <string>

#include "core/dem_dataset.h"
#include "core/dem_header.h"
#include "import/arc_grid_import.h"
#include "import/e00_grid_import.h"
#include "import/erdas_lan_import.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

constexpr int kCols = 5, kRows = 4;

// The height of every test grid, column from the west, row from the north.
double Height(int col, int rowFromNorth) { return 100 + 7 * col - 3 * rowFromNorth; }
// The same formula as the Python scripts write it.
const char* const kPythonHeights =
    "import numpy as np\n"
    "z = np.array([[100 + 7 * c - 3 * r for c in range(5)] for r in range(4)], dtype='float64')\n";

bool HavePython(const std::string& modules) {
  return tvtest::RunCommand("/usr/bin/python3 -c 'import " + modules + "' 2>/dev/null") == 0;
}

int RunPython(const tvtest::TempDir& dir, const std::string& body) {
  const std::string script = dir.File("write.py");
  tvtest::WriteFile(script, std::string(kPythonHeights) + "d = '" + dir.Path() + "'\n" + body);
  return tvtest::RunCommand("/usr/bin/python3 '" + script + "'");
}

// Every cell of `dem` holds Height() in the dataset's stored unit.
void ExpectHeights(const tv::tDEMDataSet& dem) {
  ASSERT_EQ(dem.DEMHeader.ColCount, kCols);
  ASSERT_EQ(dem.DEMHeader.RowCount, kRows);
  ASSERT_TRUE(dem.HasGrid());
  const double unit = tv::ZUnitFactor(dem.DEMHeader.ZUnits);
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r)
      EXPECT_DOUBLE_EQ(dem.Z(c, kRows - 1 - r) * unit, Height(c, r)) << "col " << c << " row " << r;
}

class GISGridReaders : public ::testing::Test {
protected:
  void TearDown() override { EXPECT_TRUE(session_.Done()) << session_.Remaining(); }
  tvtest::FreshHome home_;
  tvtest::TempDir dir_;
  tv::ScriptedSession session_;  // nothing scripted: any question fails the test
  tv::ScopedSession scoped_{session_};
};

TEST_F(GISGridReaders, ArcASCIIGridTakesItsProjectionFromThePrjOrTheOptions) {
  if (!tvtest::HaveCommand("gdal_translate") || !HavePython("numpy; from osgeo import gdal"))
    GTEST_SKIP() << "GDAL's Python bindings are not installed";
  struct Case {
    const char* name;
    const char* srs;  // written as the .prj; empty for none
    double west, north, cell;
    bool utmOption;
    int zoneOption;
    std::uint8_t gridKind;
    int zone;
  } cases[] = {
      {"utm", "EPSG:32633", 500000, 4000120, 30, false, 0, tv::kUTMBasedGrid, 33},
      {"bare", "", 300000, 4500120, 30, true, 17, tv::kUTMBasedGrid, 17},
      {"geo", "EPSG:4326", 10, 45.1, 0.025, false, 0, tv::kLatLongBasedGrid, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string asc = dir_.File(std::string(c.name) + ".asc");
    ASSERT_EQ(RunPython(dir_, "from osgeo import gdal, osr\n"
                              "m = gdal.GetDriverByName('MEM').Create('', 5, 4, 1, gdal.GDT_Float32)\n"
                              "m.SetGeoTransform((" + std::to_string(c.west) + ", " + std::to_string(c.cell) +
                                  ", 0, " + std::to_string(c.north) + ", 0, -" + std::to_string(c.cell) + "))\n"
                              "srs = '" + c.srs + "'\n"
                              "if srs:\n"
                              "    s = osr.SpatialReference(); s.SetFromUserInput(srs); m.SetProjection(s.ExportToWkt())\n"
                              "m.GetRasterBand(1).WriteArray(z)\n"
                              "gdal.GetDriverByName('AAIGrid').CreateCopy('" + asc + "', m)\n"),
              0);
    tv::tDEMDataSet dem;
    tv::tArcGridOptions options;
    options.utm = c.utmOption;
    options.utmZone = std::uint8_t(c.zoneOption);
    const tv::tReadResult read = tv::ReadArcGrid(dem, asc, options);
    ASSERT_TRUE(read.IsLoaded()) << read.reason;
    ExpectHeights(dem);
    EXPECT_EQ(dem.DEMHeader.GridKind, c.gridKind);
    if (c.zone > 0) {
      EXPECT_EQ(dem.DEMHeader.UTMZone, c.zone);
      // The corner is the south-west cell's centre.
      EXPECT_DOUBLE_EQ(tv::CornerEastingM(dem.DEMHeader), c.west + c.cell / 2);
      EXPECT_DOUBLE_EQ(tv::CornerNorthingM(dem.DEMHeader), c.north - (kRows - 0.5) * c.cell);
    }
  }
}

TEST_F(GISGridReaders, ErdasLANTakesItsProjectionAndWindowFromTheOptions) {
  if (!HavePython("numpy")) GTEST_SKIP() << "numpy is not installed";
  // A 16-bit single-channel UTM image whose north-west cell centre is at
  // (300015, 4500105), cells 30 m; the header as ERDAS 7.4 lays it out.
  ASSERT_EQ(RunPython(dir_, "h = bytearray(128)\n"
                            "h[0:6] = b'HEAD74'\n"
                            "h[6:8] = np.int16(2).tobytes()\n"
                            "h[8:10] = np.int16(1).tobytes()\n"
                            "h[16:20] = np.int32(5).tobytes()\n"
                            "h[20:24] = np.int32(4).tobytes()\n"
                            "h[88:90] = np.int16(1).tobytes()\n"
                            "h[112:128] = np.array([300015, 4500105, 30, 30], dtype='<f4').tobytes()\n"
                            "open(d + 'small.lan', 'wb').write(bytes(h) + z.astype('<i2').tobytes())\n"),
            0);
  tv::tLANHeader lan;
  ASSERT_TRUE(tv::ReadLANHeader(dir_.File("small.lan"), lan).IsLoaded());
  EXPECT_FALSE(lan.Geographic());
  tv::tLANOptions options = tv::SuggestedLANOptions(lan);
  options.utmZone = 11;
  options.hemisphere = 'N';
  options.datum = "NAR-C";
  tv::tDEMDataSet dem;
  const tv::tReadResult read = tv::ReadERDASLAN(dem, dir_.File("small.lan"), options);
  ASSERT_TRUE(read.IsLoaded()) << read.reason;
  ExpectHeights(dem);
  EXPECT_EQ(dem.DEMHeader.UTMZone, 11);
  EXPECT_EQ(dem.DEMHeader.Hemisphere, 'N');
  EXPECT_EQ(dem.DEMHeader.DatumCode(), "NAR-C");
  EXPECT_DOUBLE_EQ(tv::CornerEastingM(dem.DEMHeader), 300015);
  EXPECT_DOUBLE_EQ(tv::CornerNorthingM(dem.DEMHeader), 4500105 - 3 * 30);

  // A window of the options: columns 1..3 of rows 1..2 from the north.
  options.windowed = true;
  options.left = 1, options.top = 1, options.cols = 3, options.rows = 2;
  tv::tDEMDataSet part;
  ASSERT_TRUE(tv::ReadERDASLAN(part, dir_.File("small.lan"), options).IsLoaded());
  ASSERT_EQ(part.DEMHeader.ColCount, 3);
  ASSERT_EQ(part.DEMHeader.RowCount, 2);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) EXPECT_EQ(part.Z(c, 1 - r), Height(c + 1, r + 1)) << c << "," << r;
  EXPECT_DOUBLE_EQ(tv::CornerEastingM(part.DEMHeader), 300015 + 30);
  EXPECT_DOUBLE_EQ(tv::CornerNorthingM(part.DEMHeader), 4500105 - 2 * 30);
}

TEST_F(GISGridReaders, E00GridTakesItsZoneAndUnitsFromTheOptions) {
  if (!HavePython("numpy")) GTEST_SKIP() << "numpy is not installed";
  // Single precision: five 14-wide reals a line, each row on new lines; the
  // third header line is the outer south-west corner of the 25 m cells.
  ASSERT_EQ(RunPython(dir_, "lines = ['EXP  0 /tmp/t.e00', 'GRD  2',\n"
                            "         '%10d%10d%2d%21.14E' % (5, 4, 1, -2147483647),\n"
                            "         '%21.14E%21.14E' % (25, 25), '%21.14E%21.14E' % (350000, 5000000),\n"
                            "         '%21.14E%21.14E' % (350125, 5000100)]\n"
                            "for row in z:\n"
                            "    for k in range(0, 5, 5):\n"
                            "        lines.append(''.join('%14.7E' % v for v in row[k:k + 5]))\n"
                            "open(d + 'g.e00', 'w').write('\\n'.join(lines + ['EOG', 'EOS']) + '\\n')\n"),
            0);
  struct Case {
    bool feet;
    double metresPerValue;
  } cases[] = {{false, 1}, {true, 0.3048}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feet ? "feet" : "metres");
    tv::tE00GridOptions options;
    options.utmZone = 12;
    options.feet = c.feet;
    tv::tDEMDataSet dem;
    const tv::tReadResult read = tv::ReadE00Grid(dem, dir_.File("g.e00"), options);
    ASSERT_TRUE(read.IsLoaded()) << read.reason;
    EXPECT_EQ(dem.DEMHeader.GridKind, tv::kUTMBasedGrid);
    EXPECT_EQ(dem.DEMHeader.UTMZone, 12);
    EXPECT_DOUBLE_EQ(tv::CornerEastingM(dem.DEMHeader), 350012.5);
    EXPECT_DOUBLE_EQ(tv::CornerNorthingM(dem.DEMHeader), 5000012.5);
    ASSERT_EQ(dem.DEMHeader.ColCount, kCols);
    ASSERT_EQ(dem.DEMHeader.RowCount, kRows);
    const double unit = tv::ZUnitFactor(dem.DEMHeader.ZUnits);
    for (int col = 0; col < kCols; ++col)
      for (int r = 0; r < kRows; ++r)
        EXPECT_NEAR(dem.Z(col, kRows - 1 - r) * unit, Height(col, r) * c.metresPerValue, unit / 2 + 1e-9)
            << "col " << col << " row " << r;
  }
}

}  // namespace
