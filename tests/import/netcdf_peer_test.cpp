// netCDF grids written by GMT (classic and netCDF-4, float and scaled
// shorts, heights in km, NaN holes, both registrations) and by GDAL (rows
// from the north, a UTM grid mapping): every cell equals GDAL's reading of
// the same file (its scale and offset applied, its no-data value a hole),
// and the south-west cell centre lies where GDAL's geotransform puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "gis_peer_support.h"
#include "import/arc_grid_import.h"
#include "import/import_command_support.h"
#include "shell/prompts.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using gistest::Answers;

// GDAL's reading: the geotransform and every value in its own unit (scale
// and offset applied), NaN for no-data, rows from the north.
struct GdalGrid {
  int cols = 0, rows = 0;
  double gt[6] = {};
  std::vector<double> values;
  double At(int col, int row) const { return values[std::size_t(row) * std::size_t(cols) + std::size_t(col)]; }
};

GdalGrid GdalScaledRead(const std::string& path) {
  std::string out;
  const int rc = tvtest::RunCommand(
      "/usr/bin/python3 -c \"import sys, math\nfrom osgeo import gdal\nds=gdal.Open(sys.argv[1])\n"
      "b=ds.GetRasterBand(1)\na=b.ReadAsArray().astype(float)\nnd=b.GetNoDataValue()\n"
      "s=b.GetScale() or 1.0\no=b.GetOffset() or 0.0\n"
      "print(ds.RasterXSize, ds.RasterYSize, *ds.GetGeoTransform())\n"
      "print(' '.join('nan' if (math.isnan(v) or (nd is not None and v==nd)) else repr(v*s+o) "
      "for v in a.ravel()))\" '" + path + "' 2>&1",
      &out);
  GdalGrid g;
  EXPECT_EQ(rc, 0) << out;
  std::istringstream in(out);
  in >> g.cols >> g.rows;
  for (double& v : g.gt) in >> v;
  std::string token;
  while (in >> token) g.values.push_back(token == "nan" ? NAN : std::stod(token));
  EXPECT_EQ(g.values.size(), std::size_t(g.cols) * std::size_t(g.rows));
  return g;
}

class NetCDFPeer : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gmt") || !tvtest::HaveCommand("gdal_translate"))
      TV_ORACLE_MISSING() << "GMT (gmt) or GDAL (gdal_translate) is not installed";
    gistest::PrepareSettings(dir);
    tv::Settings().PrimaryDatumCode = "WGS84";
  }
  void TearDown() override {
    tv::CloseAllDEMs();
    tv::SetSessionLogFile("");
  }
  std::string Run(const std::string& command) {
    std::string out;
    EXPECT_EQ(tvtest::RunCommand("cd '" + dir.Path() + "' && GMT_SESSION_NAME=$$ " + command + " 2>&1", &out), 0)
        << command << "\n" << out;
    return out;
  }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

TEST_F(NetCDFPeer, EveryCellAndTheCornerAsGdalReadsThem) {
  // Heights 100 m to 1900 m rising north-east over a 3" grid.
  const std::string region = "-R-10/-9.9/40/40.05 -I3s";
  const std::string heights = "X 10 ADD 9000 MUL Y 40 SUB 18000 MUL ADD 100 ADD";
  const std::string holes = "X -9.95 GT Y 40.02 LT MUL 1 NAN 0 MUL ADD";  // NaN in one corner
  struct Case {
    const char* what;
    std::string make;       // commands writing g.nc from GMT's grid
    double peerToMetres;    // GDAL's values are in this many metres
    bool projected;
  };
  const std::string grdmath = "gmt grdmath " + region;
  const Case cases[] = {
      {"netCDF-3 grid lines", grdmath + " " + heights + " = g.nc=nf --IO_NC4_CHUNK_SIZE=classic", 1, false},
      {"netCDF-3 pixels", grdmath + " -r " + heights + " = g.nc=nf --IO_NC4_CHUNK_SIZE=classic", 1, false},
      {"netCDF-4 deflated",
       grdmath + " " + heights + " = s.nc && gmt grdconvert s.nc -Gg.nc=nf --IO_NC4_CHUNK_SIZE=16 "
                 "--IO_NC4_DEFLATION_LEVEL=3", 1, false},
      {"scaled shorts", grdmath + " -r " + heights + " = s.nc && gmt grdconvert s.nc -Gg.nc=ns+s0.5+o100", 1,
       false},
      {"heights in km",
       grdmath + " " + heights + " 1000 DIV = g.nc && gmt grdedit g.nc -D+z\"elevation [km]\"", 1000, false},
      {"NaN holes", grdmath + " " + heights + " " + holes + " = g.nc", 1, false},
      {"GDAL rows from the north",
       grdmath + " " + heights + " = s.nc && gdal_translate -q -of netCDF -co WRITE_BOTTOMUP=NO s.nc g.nc", 1,
       false},
      {"GDAL UTM grid mapping",
       "gmt grdmath -R400000/401000/4500000/4500600 -I20 X 400000 SUB Y 4500000 SUB ADD 0.5 MUL 10 ADD = s.nc "
       "&& gdal_translate -q -of netCDF -a_srs EPSG:32633 s.nc g.nc",
       1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("rm -f g.nc s.nc && " + c.make);
    const std::string path = dir.File("g.nc");
    const GdalGrid peer = GdalScaledRead(path);
    ASSERT_GT(peer.cols, 1);

    int slot = 0;
    std::string name = path;
    Answers a;
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
    const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    const tv::tDEMHeader& h = dem.DEMHeader;
    ASSERT_EQ(h.ColCount, peer.cols);
    ASSERT_EQ(h.RowCount, peer.rows);
    EXPECT_EQ(h.DatumCode(), "WGS84");

    // The south-west cell centre, within a tenth of a cell.
    const double west = peer.gt[0] + peer.gt[1] / 2;
    const double south = peer.gt[3] + peer.gt[5] * (peer.rows - 0.5);
    if (c.projected) {
      EXPECT_EQ(h.GridKind, tv::kUTMBasedGrid);
      EXPECT_EQ(h.UTMZone, 33);
      EXPECT_NEAR(tv::CornerEastingM(h), west, peer.gt[1] / 10);
      EXPECT_NEAR(tv::CornerNorthingM(h), south, -peer.gt[5] / 10);
    } else {
      EXPECT_NEAR(dem.SWLong, west, peer.gt[1] / 10);
      EXPECT_NEAR(dem.SWLat, south, -peer.gt[5] / 10);
    }

    // Every height, to half the stored unit.
    const double unit = tv::ZUnitFactor(h.ZUnits);
    int bad = 0, holesSeen = 0;
    for (int row = 0; row < peer.rows; ++row)
      for (int col = 0; col < peer.cols; ++col) {
        const double expected = peer.At(col, row) * c.peerToMetres;
        const std::int16_t stored = dem.Z(col, peer.rows - 1 - row);
        if (std::isnan(expected)) {
          ++holesSeen;
          if (stored != tv::kMissingElev && bad++ < 5)
            ADD_FAILURE() << "col " << col << " row " << row << ": a hole in GDAL, " << stored << " here";
          continue;
        }
        if ((stored == tv::kMissingElev || std::fabs(stored * unit - expected) > unit / 2 + 1e-6) &&
            bad++ < 5)
          ADD_FAILURE() << "col " << col << " row " << row << ": ours " << stored * unit << ", GDAL "
                        << expected;
      }
    if (std::string(c.what) == "NaN holes") { EXPECT_GT(holesSeen, 100); }
    tv::CloseDEM(slot);
  }
}

// The same grid as netCDF, as GRD98 (GMT's grdconvert), as BT and as an
// ARC ASCII grid (GDAL; the grid is imported, then its DEM loaded):
// a window of cells and a thinning by 2 keep what GDAL's -srcwin and
// -outsize keep of the netCDF file.
TEST_F(NetCDFPeer, EachLargeGridReaderKeepsTheNamedPart) {
  Run("gmt grdmath -R-10/-9.9/40/40.05 -I3s -r X 10 ADD 9000 MUL Y 40 SUB 18000 MUL ADD 100 ADD RINT = g.nc "
      "&& gmt grdconvert g.nc -Gg.g03=rf && gdal_translate -q -of BT -ot Float32 -a_srs EPSG:4326 g.nc g.bt "
      "&& gdal_translate -q -of AAIGrid -a_srs EPSG:4326 g.nc g.asc");
  struct Part {
    const char* what;
    tv::tReadWindow window;
    const char* gdalArgs;
  };
  tv::tReadWindow cells;
  cells.part = tv::tReadWindow::tPart::Cells;
  cells.left = 10, cells.top = 5, cells.cols = 40, cells.rows = 30;
  tv::tReadWindow thin;
  thin.thin = 2;
  const Part parts[] = {
      {"window of cells", cells, "-srcwin 10 5 40 30"},
      {"thinned by 2", thin, "-outsize 60 30 -r nearest"},
  };
  for (const char* file : {"g.nc", "g.g03", "g.bt", "g.asc"}) {
    for (const Part& c : parts) {
      SCOPED_TRACE(std::string(file) + ", " + c.what);
      Run(std::string("rm -f p.tif && gdal_translate -q ") + c.gdalArgs + " g.nc p.tif");
      const GdalGrid peer = GdalScaledRead(dir.File("p.tif"));
      int slot = 0;
      std::string name = dir.File(file);
      Answers a;
      a.Set("z Multiplier", "0").Set("Edit DEM Header", "ok").Set("Feet input", "no").Set(tv::kPromptOverwriteFile, "yes");
      tv::tReadWindow window = c.window;
      if (std::string(file) == "g.asc") {
        tv::tDEMDataSet arc;
        tv::tArcGridOptions arcOptions;
        arcOptions.window = c.window;
        ASSERT_TRUE(tv::ReadArcGrid(arc, name, arcOptions).IsLoaded());
        name = dir.File("asc.dem");
        ASSERT_TRUE(tv::WriteImportedDEM(arc, name));
        window = {};
      }
      ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name, 0, 255, window)) << tv::LoaderState().failureReason;
      const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
      ASSERT_EQ(dem.DEMHeader.ColCount, peer.cols);
      ASSERT_EQ(dem.DEMHeader.RowCount, peer.rows);
      // The kept south-west cell: GDAL's cut's own for a window; for the
      // thinning the second cell of the first pair, half a source cell
      // inside GDAL's coarser cell.
      const double shift = c.window.thin == 2 ? 0.25 : 0;
      EXPECT_NEAR(dem.SWLong, peer.gt[0] + peer.gt[1] * (0.5 + shift), 1 / 36000.0);
      EXPECT_NEAR(dem.SWLat, peer.gt[3] + peer.gt[5] * (peer.rows - 0.5 + shift), 1 / 36000.0);
      const double unit = tv::ZUnitFactor(dem.DEMHeader.ZUnits);
      int bad = 0;
      for (int row = 0; row < peer.rows; ++row)
        for (int col = 0; col < peer.cols; ++col) {
          const double ours = dem.Z(col, peer.rows - 1 - row) * unit;
          if (std::fabs(ours - peer.At(col, row)) > unit / 2 + 1e-6 && bad++ < 5)
            ADD_FAILURE() << "col " << col << " row " << row << ": ours " << ours << ", GDAL "
                          << peer.At(col, row);
        }
      tv::CloseDEM(slot);
    }
  }
}

}  // namespace
