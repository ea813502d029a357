// The global grids: the GTOPO30 sample tile cut as GDAL cuts it, an
// all-NODATA window, ETOPO5 with both answers to its questions, and NED
// grids made with numpy in both byte orders read as GDAL reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "commands/global_grid_imports.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/datum_tables.h"
#include "geodesy/latlong_entry.h"
#include "import/global_tile_extract.h"
#include "import/global_tile_header.h"
#include "import/ned_grid_reader.h"
#include "import/one_degree_tiles.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Tries the imports in the same /usr/bin/python3 that runs the test scripts, so a true result
// means those scripts will find numpy and GDAL there. The cheaper command lookup comes first and
// short-circuits the interpreter start.
bool HaveGdalPython() {
  return tvtest::HaveCommand("gdal_translate") &&
         tvtest::RunCommand("/usr/bin/python3 -c 'import numpy; from osgeo import gdal' 2>/dev/null") == 0;
}

// GDAL's reading of `path` (or of its -projwin window) as float64 cells,
// north row first, with the geotransform.
struct GdalGrid {
  // Cell (c, r) sits at cells[r * cols + c], with r counted from the north.
  int cols = 0, rows = 0;
  std::vector<double> cells;
  // GDAL's order: gt[0] and gt[3] are the outer north-west corner, gt[1] the cell width and gt[5]
  // the negative cell height. A cell centre therefore needs half a cell added, as in gt[0] + gt[1]
  // / 2.
  double gt[6] = {};
};

// Runs a Python script that leaves two files, the raw cells and a text line with size and
// geotransform, and loads both into `g`. `projwin` goes unquoted into the command so that the
// shell splits it into west, north, east and south; without it the whole grid is read. `tmp` is
// joined directly to the file names, so it must end in a slash. Each call overwrites the files of
// the one before.
bool GdalRead(const std::string& path, const std::string& projwin, const std::string& tmp, GdalGrid& g) {
  const std::string script = tmp + "read.py";
  tvtest::WriteFile(script, R"PY(
import sys
from osgeo import gdal
gdal.UseExceptions()
src, out, win = sys.argv[1], sys.argv[2], sys.argv[3:]
ds = gdal.Open(src)
if win:
    ds = gdal.Translate('/vsimem/w.tif', ds, projWin=[float(v) for v in win])
a = ds.GetRasterBand(1).ReadAsArray().astype('<f8')
a.tofile(out)
with open(out + '.txt', 'w') as f:
    f.write('%d %d ' % (ds.RasterXSize, ds.RasterYSize) + ' '.join(repr(v) for v in ds.GetGeoTransform()) + '\n')
)PY");
  const std::string out = tmp + "gdal.bin";
  std::string output;
  if (tvtest::RunCommand("/usr/bin/python3 '" + script + "' '" + path + "' '" + out + "' " + projwin + " 2>&1",
                         &output) != 0) {
    ADD_FAILURE() << output;
    return false;
  }
  // Python's repr prints enough digits for each geotransform value to read back as the identical
  // double.
  std::istringstream txt(tvtest::ReadFile(out + ".txt"));
  txt >> g.cols >> g.rows;
  for (double& v : g.gt) txt >> v;
  const std::string bin = tvtest::ReadFile(out);
  // The cell count comes from the file size, 8 bytes for each '<f8' value, and the memcpy expects
  // a little-endian host.
  g.cells.resize(bin.size() / 8);
  std::memcpy(g.cells.data(), bin.data(), g.cells.size() * 8);
  return true;
}

class GlobalGrids : public ::testing::Test {
protected:
  // The reset comes before the datum is chosen, because the other way round it could undo that
  // choice.
  void SetUp() override {
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::LoadDatumTables("", "");
  }
  // Runs even when an ASSERT has left the test body early, so a DEM still open then cannot reach
  // the next test through the global list.
  void TearDown() override { tv::CloseAllDEMs(true); }
  tvtest::TempDir tmp_;
  tvtest::FreshHome home_;
  tv::ScriptedSession session_;
  // Declared after session_ because it holds on to it: members are built in order and destroyed in
  // reverse, so the session outlives this scope.
  tv::ScopedSession scoped_{session_};
};

// `factor` turns GDAL's value into stored units, and `missing` is the source's own no-data value.
// A size mismatch returns from this helper only, and the caller goes on. Reporting stops after
// five bad cells.
void ExpectSameCells(const tv::tDEMDataSet& dem, const GdalGrid& g, double missing, double factor) {
  ASSERT_EQ(dem.DEMHeader.ColCount, g.cols);
  ASSERT_EQ(dem.DEMHeader.RowCount, g.rows);
  int bad = 0;
  for (int r = 0; r < g.rows && bad < 5; ++r)
    for (int c = 0; c < g.cols && bad < 5; ++c) {
      const double e = g.cells[std::size_t(r) * std::size_t(g.cols) + std::size_t(c)];
      // The no-data test comes before scaling, or -9999 would be multiplied like a height. With
      // factor 100, a cell of 181.37 has to be stored as 18137.
      const long want = e == missing ? tv::kMissingElev : std::lround(e * factor);
      // DEM rows count from the south and GDAL's from the north: in a grid of 33 rows, GDAL's row
      // 0 is DEM row 32.
      if (dem.Z(c, g.rows - 1 - r) != want) {
        ++bad;
        ADD_FAILURE() << "row " << r << " col " << c << ": " << dem.Z(c, g.rows - 1 - r) << " vs " << want;
      }
    }
}

TEST_F(GlobalGrids, GTOPO30TileWholeAndWindowEqualGdal) {
  const std::string dir = tvtest::TestDataDir();
  if (dir.empty()) TV_SKIP_NO_SAMPLES() << "the shared test data folder is absent";
  if (!HaveGdalPython()) TV_ORACLE_MISSING() << "GDAL's Python bindings are not installed";
  const std::string hdr = dir + "gtopo30_globe/W002N52/W002N52.HDR";
  tv::tGlobalGridHeader h;
  std::string why;
  ASSERT_TRUE(tv::ReadGlobalGridHeader(hdr, false, h, why)) << why;
  EXPECT_EQ(h.rows, 240);
  EXPECT_EQ(h.cols, 240);
  const std::string data = tv::GlobalGridDataFile(hdr, false);
  ASSERT_FALSE(data.empty());
  const double d = h.xdim;
  // First and last indices are both included, so the second window has 114 columns and 62 rows.
  // Its unequal offsets and sides would expose swapped axes.
  struct Window {
    int firstCol, firstRow, lastCol, lastRow;
  } windows[] = {{0, 0, 239, 239}, {17, 40, 130, 101}};
  for (const Window& w : windows) {
    SCOPED_TRACE(w.firstCol);
    tv::tDEMDataSet dem;
    // The corners are cell centres, given as north latitude, west longitude, south latitude, east
    // longitude.
    const tv::tReadResult cut =
        tv::ExtractGlobalTile(dem, data, h, {h.uly - w.firstRow * d, h.ulx + w.firstCol * d,
                                             h.uly - w.lastRow * d, h.ulx + w.lastCol * d, "W"});
    ASSERT_TRUE(cut.IsLoaded()) << cut.reason;
    GdalGrid g;
    std::ostringstream win;
    // The stream's default of six significant digits would round the window's edges.
    win.precision(15);
    // GDAL's window is given by outer edges, x before y, so each side lies half a cell outside the
    // centres passed to the extraction above.
    win << h.ulx - d / 2 + w.firstCol * d << " " << h.uly + d / 2 - w.firstRow * d << " "
        << h.ulx + d / 2 + w.lastCol * d << " " << h.uly - d / 2 - w.lastRow * d;
    ASSERT_TRUE(GdalRead(data, win.str(), tmp_.Path(), g));
    ExpectSameCells(dem, g, -9999, 1);
    EXPECT_EQ(dem.DEMHeader.XYUnits, tv::kXYArcSeconds);
    EXPECT_EQ(dem.DEMHeader.SpacingX, 30);
    EXPECT_EQ(dem.DEMHeader.DatumIndex, tv::kDatumSphere);
    // The header holds the centre of the south-west cell in arc seconds. For a north edge at 54
    // degrees and 240 rows of 30 seconds, the southern row is centred at 194400 - 239.5 * 30 =
    // 187215, which is 52 degrees and 15 seconds.
    EXPECT_EQ(dem.DEMHeader.SWCornerX, std::lround((g.gt[0] + g.gt[1] / 2) * 3600));
    EXPECT_EQ(dem.DEMHeader.SWCornerY, std::lround((g.gt[3] + (g.rows - 0.5) * g.gt[5]) * 3600));
  }
}

// The sample tile covers 52..54 N, 2 W..0: each of its four degrees
// becomes a DEM equal to GDAL's reading of that degree.
TEST_F(GlobalGrids, SampleTileIntoOneDegreeDEMsEqualGdalPerDegree) {
  const std::string dir = tvtest::TestDataDir();
  if (dir.empty()) TV_SKIP_NO_SAMPLES() << "the shared test data folder is absent";
  if (!HaveGdalPython()) TV_ORACLE_MISSING() << "GDAL's Python bindings are not installed";
  const std::string hdr = dir + "gtopo30_globe/W002N52/W002N52.HDR";
  // The data root is global state. It is put back straight after the conversion, before any
  // assertion that could leave the test early.
  const std::string oldRoot = tv::Paths().mapDataRoot;
  tv::Paths().mapDataRoot = tmp_.File("MapData/");
  tv::MakeFolder(tv::Paths().mapDataRoot);
  tv::ConvertGlobalTilesToDegrees(false, {hdr});
  tv::Paths().mapDataRoot = oldRoot;
  int written = 0;
  for (int lat : {52, 53})
    for (int lon : {-2, -1}) {
      SCOPED_TRACE(tv::OneDegreeTileName(false, lat, lon));
      GdalGrid g;
      std::ostringstream win;
      // For latitude 52 and longitude -2 this gives "-2 53 -1 52": west, north, east, south. Whole
      // degrees are cell edges here, hence 120 cells of 30 seconds a side.
      win << lon << " " << lat + 1 << " " << lon + 1 << " " << lat;
      ASSERT_TRUE(GdalRead(tv::GlobalGridDataFile(hdr, false), win.str(), tmp_.Path(), g));
      ASSERT_EQ(g.cols, 120);
      const std::string tile = tmp_.File("MapData/gtopo30/") + tv::OneDegreeTileFolder(lon) + "/" +
                               tv::OneDegreeTileName(false, lat, lon);
      // A degree with no data at all must not produce a file, so there is nothing to load or
      // compare.
      if (std::all_of(g.cells.begin(), g.cells.end(), [](double v) { return v == -9999; })) {
        EXPECT_FALSE(tv::FileExists(tile));
        continue;
      }
      int slot = 0;
      std::string name = tile;
      ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name));
      const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
      ExpectSameCells(dem, g, -9999, 1);
      EXPECT_EQ(dem.DEMHeader.SWCornerX, std::lround((g.gt[0] + g.gt[1] / 2) * 3600));
      EXPECT_EQ(dem.DEMHeader.SWCornerY, std::lround((g.gt[3] + (g.rows - 0.5) * g.gt[5]) * 3600));
      // `dem` refers to the DEM in this slot, so the checks on it have to come before the close.
      tv::CloseDEM(slot);
      ++written;
    }
  // Without this the test would pass with nothing compared if GDAL found every degree empty.
  EXPECT_GT(written, 0);
  EXPECT_TRUE(session_.Done()) << session_.Remaining();
}

// A 4 x 4 GTOPO30 tile of NODATA with the given rows and columns.
std::string WriteTile(const tvtest::TempDir& dir, int rows, int cols, std::size_t dataBytes) {
  // The rows and columns go into the header only, while dataBytes alone sets the size of the data
  // file. A 4 x 4 tile needs 32 bytes, and a smaller number makes a truncated one. ULXMAP and
  // ULYMAP are cell centres, 15 seconds inside the edges at 10 E and 41 N.
  std::ostringstream hdr;
  hdr << "BYTEORDER M\r\nNROWS " << rows << "\r\nNCOLS " << cols
      << "\r\nNODATA -9999\r\nULXMAP 10.004166666666667\r\nULYMAP 40.99583333333333\r\n"
         "XDIM 0.008333333333333333\r\nYDIM 0.008333333333333333\r\n";
  tvtest::WriteFile(dir.File("E010N40.HDR"), hdr.str());
  std::string data;
  for (std::size_t i = 0; i < dataBytes / 2; ++i) data += "\xD8\xF1";  // -9999 big-endian
  tvtest::WriteFile(dir.File("E010N40.DEM"), data);
  return dir.File("E010N40.HDR");
}

TEST_F(GlobalGrids, AllNoDataWindowSaysAllWaterAndWritesNothing) {
  const std::string hdr = WriteTile(tmp_, 4, 4, 32);
  const std::string out = tmp_.File("out.DEM");
  // The script has to be queued before the import runs, in the order of the prompts: the file, the
  // two corner dialogs, then the message.
  session_.ExpectOpenFile("Open GTOPO30 file", hdr)
      .ExpectDialog(tv::kLatLongDialog, {})
      .ExpectDialog(tv::kLatLongDialog, {})
      .ExpectInfo("Problem extracting from " + hdr + "; \rAll water region");
  EXPECT_FALSE(tv::ImportGlobalGridWindow(false, out));
  EXPECT_FALSE(tv::FileExists(out));
  EXPECT_TRUE(session_.Done()) << session_.Remaining();
}

TEST_F(GlobalGrids, ShortDataFilesAndOutsideCornersAreRefused) {
  // 30 bytes hold 15 of the 16 cells. The header alone still reads without error, so the shortage
  // has to be found by the extraction.
  const std::string hdr = WriteTile(tmp_, 4, 4, 30);
  tv::tGlobalGridHeader h;
  std::string why;
  ASSERT_TRUE(tv::ReadGlobalGridHeader(hdr, false, h, why)) << why;
  tv::tDEMDataSet shortData, outside;
  const tv::tReadResult cut = tv::ExtractGlobalTile(shortData, tmp_.File("E010N40.DEM"), h, {41, 10, 40, 11, "X"});
  EXPECT_FALSE(cut.IsLoaded());
  EXPECT_NE(cut.reason.find("holds 30 of 32 bytes"), std::string::npos) << cut.reason;
  // This uses the same short file, yet the reason expected is the corner: that refusal takes
  // precedence over the one about size.
  const tv::tReadResult away = tv::ExtractGlobalTile(outside, tmp_.File("E010N40.DEM"), h, {50, 20, 49, 21, "X"});
  EXPECT_FALSE(away.IsLoaded());
  EXPECT_EQ(away.reason, "Corner outside this data file");
  // The extraction works on the caller's data set and must not register anything among the open
  // DEMs.
  EXPECT_EQ(tv::OpenDEMCount(), 0);
}

TEST_F(GlobalGrids, ETOPO5RowsFromTheNorthAndColumnsRotatedWithTheCorner) {
  // Five-minute cells: 360 * 12 columns and 180 * 12 rows.
  const int cols = 4320, rows = 2160;
  // Values run from -1000 to 999, so both bytes and the sign matter. Neighbours differ by 3 along
  // a row and 7 down a column, and a half turn of 2160 columns changes the value too, so a wrong
  // rotation shows.
  auto value = [](int r, int c) { return std::int16_t((r * 7 + c * 3) % 2000 - 1000); };
  for (bool swap : {false, true}) {
    std::string file(std::size_t(cols) * rows * 2, '\0');
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const std::uint16_t v = std::uint16_t(value(r, c));
        const std::size_t at = 2 * (std::size_t(r) * cols + std::size_t(c));
        // Without swapping the low byte comes first. The first cell, -1000 or 0xFC18, is written
        // as 18 FC, and as FC 18 when the import has to swap.
        file[at + (swap ? 1 : 0)] = char(v & 255);
        file[at + (swap ? 0 : 1)] = char(v >> 8);
      }
    const std::string path = tmp_.File("ETOPO5.DOS");
    tvtest::WriteFile(path, file);
    for (bool primeLeft : {true, false}) {
      SCOPED_TRACE(std::to_string(swap) + std::to_string(primeLeft));
      const std::string out = tmp_.File("ETOPO5.DEM");
      session_.ExpectOpenFile("Open ETOPO5", path)
          .ExpectYesNo("Must data be byte swapped for \"wrong-endian\" file", swap)
          .ExpectYesNo("Prime meridian left side of map", primeLeft);
      ASSERT_TRUE(tv::ImportETOPO5(out));
      int slot = 0;
      std::string name = out;
      ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name));
      const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
      EXPECT_EQ(dem.DEMHeader.XYUnits, tv::kXYArcMinutes);
      // The file's first row is centred on the north pole, at 5400 minutes, so the last of the
      // 2160 rows lies at 5400 - 2159 * 5 = -5395.
      EXPECT_EQ(dem.DEMHeader.SWCornerY, -5395);
      EXPECT_EQ(dem.DEMHeader.SWCornerX, primeLeft ? 0 : 10800);
      // When the prime meridian is not at the left, the DEM starts at 180 E (10800 minutes), which
      // is file column 2160. DEM column 2160 then wraps round to file column 0.
      const int shift = primeLeft ? 0 : cols / 2;
      // The columns tested are both ends of a row and the two sides of the seam where the halves
      // meet.
      for (int x : {0, 1, 2159, 2160, 4319})
        for (int y : {0, 1, 2159}) {
          EXPECT_EQ(dem.Z(x, y), value(rows - 1 - y, (x + shift) % cols)) << x << "," << y;
        }
      tv::CloseAllDEMs(true);
    }
  }
  EXPECT_TRUE(session_.Done());
}

TEST_F(GlobalGrids, NEDGridsInBothByteOrdersEqualGdal) {
  if (!HaveGdalPython()) TV_ORACLE_MISSING() << "GDAL's Python bindings are not installed";
  const std::string script = tmp_.File("ned.py");
  // GridFloat: xll/yll are the outer edges of the south-west cell; BIL: the
  // header's ULXMAP/ULYMAP are the north-west cell centre.
  tvtest::WriteFile(script, R"PY(
import sys, numpy as np
base, kind, order = sys.argv[1], sys.argv[2], sys.argv[3]
cols, rows, step = 41, 33, 1.0 / 3600
y, x = np.mgrid[0:rows, 0:cols].astype(float)
z = 180 + 1.37 * x + 0.29 * y
z[2, 3] = -9999
bo = '>' if order == 'M' else '<'
if kind == 'float':
    z.astype(bo + 'f4').tofile(base + '.flt')
    with open(base + '.hdr', 'w') as f:
        f.write('ncols %d\r\nnrows %d\r\nxllcorner %.15f\r\nyllcorner %.15f\r\ncellsize %.15f\r\nNODATA_value -9999\r\nbyteorder %s\r\n'
                % (cols, rows, -105 - step / 2, 39 - step / 2, step, 'MSBFIRST' if order == 'M' else 'LSBFIRST'))
else:
    np.round(z * 10).astype(bo + 'i2').tofile(base + '.bil')
    with open(base + '.hdr', 'w') as f:
        f.write('BYTEORDER %s\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\nNODATA -9999\nULXMAP %.15f\nULYMAP %.15f\nXDIM %.15f\nYDIM %.15f\n'
                % (order, rows, cols, -105, 39 + (rows - 1) * step, step, step))
)PY");
  for (const char* kind : {"float", "bil"})
    for (const char* order : {"M", "I"}) {
      SCOPED_TRACE(std::string(kind) + order);
      // Each combination gets its own base name, such as ned_floatM, so no grid can pick up the
      // header of another.
      const std::string base = tmp_.File(std::string("ned_") + kind + order);
      ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + script + "' '" + base + "' " + kind + " " + order), 0);
      const std::string path = base + (std::string(kind) == "float" ? ".flt" : ".bil");
      tv::tDEMDataSet dem;
      const tv::tReadResult read = tv::ReadNEDGrid(dem, path);
      ASSERT_TRUE(read.IsLoaded()) << read.reason;
      GdalGrid g;
      ASSERT_TRUE(GdalRead(path, "", tmp_.Path(), g));
      const bool isFloat = std::string(kind) == "float";
      // Largest value about 243: floats keep centimetres.
      EXPECT_EQ(dem.DEMHeader.ZUnits, isFloat ? tv::kZCentimetres : tv::kZMetres);
      // The float grid is stored in centimetres, hence 100. The BIL integers are expected to be
      // stored just as they stand in the file.
      ExpectSameCells(dem, g, -9999, isFloat ? 100 : 1);
      EXPECT_EQ(dem.DEMHeader.XYUnits, tv::kXYArcSeconds);
      EXPECT_EQ(dem.DEMHeader.SpacingX, 1);
      // The two headers state the position differently, one by the south-west outer edge and one
      // by the north-west centre, but both must come out at the same south-west cell centre.
      EXPECT_EQ(dem.DEMHeader.SWCornerX, -105 * 3600);
      EXPECT_EQ(dem.DEMHeader.SWCornerY, 39 * 3600);
      EXPECT_EQ(dem.DEMHeader.SWCornerX, std::lround((g.gt[0] + g.gt[1] / 2) * 3600));
    }
  // Without its header a grid is incomplete.
  tvtest::WriteFile(tmp_.File("lonely.bil"), std::string(8, '\0'));
  tv::tDEMDataSet lonely;
  const tv::tReadResult refused = tv::ReadNEDGrid(lonely, tmp_.File("lonely.bil"));
  EXPECT_FALSE(refused.IsLoaded());
  EXPECT_EQ(refused.reason, "NED files incomplete");
}

TEST_F(GlobalGrids, GLOBETileHeaderOfKeywordsAndLittleEndianData) {
  tvtest::WriteFile(tmp_.File("a10g.hdr"),
                    "number_of_rows   = 3\r\nnumber_of_columns = 4\r\nleft_map_x = 10.004166666666667\r\n"
                    "upper_map_y = 49.99583333333333\r\ngrid_size = 0.008333333333333333\r\n"
                    "elev_m_missing_flag = -500\r\n");
  std::string data;
  // Low byte first. Masking a negative int keeps its two's complement bits, so -500 becomes 0C FE;
  // 300 becomes 2C 01 and would read wrongly if the bytes were swapped.
  for (int v : {1, 2, 3, 4, 5, -500, 7, 8, 9, 10, 11, 300}) data += char(v & 255), data += char((v >> 8) & 255);
  tvtest::WriteFile(tmp_.File("a10g"), data);
  tv::tGlobalGridHeader h;
  std::string why;
  ASSERT_TRUE(tv::ReadGlobalGridHeader(tmp_.File("a10g.hdr"), true, h, why)) << why;
  // The data file is the header's path without its extension.
  ASSERT_EQ(tv::GlobalGridDataFile(tmp_.File("a10g.hdr"), true), tmp_.File("a10g"));
  tv::tDEMDataSet dem;
  // The window asked for is a full degree, far more than the tile holds, so the result is cut down
  // to the tile's 4 x 3 cells.
  const tv::tReadResult cut = tv::ExtractGlobalTile(dem, tmp_.File("a10g"), h, {50, 10, 49, 11, "G"});
  ASSERT_TRUE(cut.IsLoaded()) << cut.reason;
  EXPECT_EQ(dem.DEMHeader.ColCount, 4);
  EXPECT_EQ(dem.DEMHeader.RowCount, 3);
  EXPECT_EQ(dem.Z(0, 2), 1);   // north-west
  // Column 1 in the middle row is the sixth value, -500, which this header names as its missing
  // flag in place of -9999.
  EXPECT_EQ(dem.Z(1, 1), tv::kMissingElev);
  EXPECT_EQ(dem.Z(3, 0), 300);  // south-east
  EXPECT_EQ(dem.DEMHeader.SWCornerX, 10 * 3600 + 15);
  // The northern row is centred 15 seconds below 50 N, and the southern one lies two rows of 30
  // seconds further down.
  EXPECT_EQ(dem.DEMHeader.SWCornerY, 50 * 3600 - 15 - 2 * 30);
}

TEST_F(GlobalGrids, TileConversionWritesOneDegreeDEMsAndTheirIndex) {
  // 121 x 121 cells of 30 seconds: exactly the degree 40..41 N, 10..11 E.
  std::ostringstream hdr;
  hdr << "BYTEORDER M\nNROWS 121\nNCOLS 121\nNODATA -9999\nULXMAP 10.004166666666667\n"
         "ULYMAP 40.99583333333333\nXDIM 0.008333333333333333\nYDIM 0.008333333333333333\n";
  tvtest::WriteFile(tmp_.File("E010N41.HDR"), hdr.str());
  std::string data;
  // High byte first, as BYTEORDER M says. The values stay between 0 and 99, so no cell is missing.
  for (int i = 0; i < 121 * 121; ++i) data += char(0), data += char(i % 100);
  tvtest::WriteFile(tmp_.File("E010N41.DEM"), data);
  const std::string oldRoot = tv::Paths().mapDataRoot;
  tv::Paths().mapDataRoot = tmp_.File("MapData/");
  tv::MakeFolder(tv::Paths().mapDataRoot);
  // Two answers are queued because the conversion asks for another file after the first tile; the
  // second one ends it.
  session_.ExpectOpenFile("Open GTOPO30 file", tmp_.File("E010N41.HDR"))
      .ExpectOpenFile("Open GTOPO30 file", "");
  tv::ConvertGlobalTilesToDegrees(false);
  // Folder and file are named after the degree's south-west corner, whereas the source's own name
  // carries its north edge, 41.
  const std::string tile = tmp_.File("MapData/gtopo30/E010/GT30-N40E010.DEM");
  ASSERT_TRUE(tv::FileExists(tile));
  int slot = 0;
  std::string name = tile;
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name));
  EXPECT_EQ(tv::OpenDEMs(slot)->DEMHeader.SWCornerX, 10 * 3600 + 15);
  tv::CloseAllDEMs(true);

  // Indexing has to follow the conversion, since it records the tiles found on disk. The index
  // file goes into the data root, one level above the folder given here.
  session_.ExpectFolder("GTOPO30 base directory", tmp_.File("MapData/gtopo30/"));
  tv::IndexOneDegreeTiles(false);
  const std::string index = tvtest::ReadFile(tmp_.File("MapData/GTOPO30 index.DIX"));
  // One byte per degree: 180 latitudes by 361 longitudes.
  ASSERT_EQ(index.size(), 64980u);
  // Rows start at 90 S and columns at 180 W, so 40 N 10 E is byte 130 * 361 + 190 = 47120.
  EXPECT_EQ(index[std::size_t(40 + 90) * 361 + std::size_t(10 + 180)], 1);
  // A single entry also means that the 121st row and column, which reach past the degree, get no
  // tile of their own.
  EXPECT_EQ(std::count(index.begin(), index.end(), 1), 1);
  EXPECT_TRUE(session_.Done()) << session_.Remaining();
  tv::Paths().mapDataRoot = oldRoot;
}

TEST(OneDegreeTiles, NamesAndIndex) {
  // The sign becomes a letter, and the numbers are padded to two digits of latitude and three of
  // longitude.
  EXPECT_EQ(tv::OneDegreeTileName(false, 38, -77), "GT30-N38W077.DEM");
  EXPECT_EQ(tv::OneDegreeTileName(true, -5, 7), "GLOBE-S05E007.DEM");
  tvtest::TempDir dir;
  const std::string base = dir.File("gtopo30/");
  tv::MakeFolder(base);
  tv::MakeFolder(base + "W077");
  tv::MakeFolder(base + "E007");
  tvtest::WriteFile(base + "W077/GT30-N38W077.DEM", "x");
  tvtest::WriteFile(base + "E007/GT30-S05E007.DEM", "x");
  // A file that is not a tile must not be counted, so the result below stays at 2.
  tvtest::WriteFile(base + "E007/notes.txt", "x");
  std::vector<std::uint8_t> table;
  EXPECT_EQ(tv::BuildOneDegreeIndex(base, false, table), 2);
  ASSERT_EQ(table.size(), 64980u);
  EXPECT_EQ(table[std::size_t(38 + 90) * 361 + std::size_t(-77 + 180)], 1);
  // Southern latitudes fall in the first 90 rows: 5 S 7 E is byte 85 * 361 + 187 = 30872.
  EXPECT_EQ(table[std::size_t(-5 + 90) * 361 + std::size_t(7 + 180)], 1);
}

}  // namespace
