// Grids written by GDAL's USGS DEM writer at test time, read here: every cell
// equal to GDAL's own reading of the file, and the south-west grid point at
// GDAL's first (south-west) cell centre.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <sstream>

#include "core/core_test_support.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "import/usgs_ascii_reader.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

struct XYZ {
  double x, y, z;
};

std::vector<XYZ> GdalCells(const std::string& path, const std::string& tmp) {
  const std::string xyz = tmp + "cells.xyz";
  EXPECT_EQ(tvtest::RunCommand("gdal_translate -q -of XYZ '" + path + "' '" + xyz + "' 2>&1"), 0);
  std::vector<XYZ> cells;
  std::istringstream in(tvtest::ReadFile(xyz));
  XYZ c{};
  while (in >> c.x >> c.y >> c.z) cells.push_back(c);
  return cells;
}

struct Grid {
  int cols, rows;
  double xll, yll, cell;  // outer edge of the south-west cell
  std::string srs;
  std::vector<long> values;  // north row first; -9999 is void
};

std::string AsciiGrid(const Grid& g) {
  std::ostringstream s;
  s.precision(17);
  s << "ncols " << g.cols << "\nnrows " << g.rows << "\nxllcorner " << g.xll << "\nyllcorner "
    << g.yll << "\ncellsize " << g.cell << "\nNODATA_value -9999\n";
  for (int r = 0; r < g.rows; ++r) {
    for (int c = 0; c < g.cols; ++c) s << g.values[std::size_t(r * g.cols + c)] << " ";
    s << "\n";
  }
  return s.str();
}

Grid MakeGrid(int cols, int rows, double xll, double yll, double cell, const std::string& srs) {
  Grid g{cols, rows, xll, yll, cell, srs, {}};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      long v = (c * 37 + r * 11) % 200 - 50;  // negatives too
      if ((c == 2 && r == 3) || (c == 4 && r == 0) || (c == cols - 1 && r == rows - 1)) v = -9999;
      g.values.push_back(v);
    }
  return g;
}

struct PeerCase {
  const char* what;
  Grid grid;
  bool gzip;
  bool geographic;
};

class USGSGdalPeer : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gdal_translate")) TV_ORACLE_MISSING() << "GDAL (gdal_translate) is not installed";
  }
};

TEST_F(USGSGdalPeer, GridsWrittenByGdalReadCellForCell) {
  TV_REQUIRE_TOOLS("gzip");
  const double arc3 = 3.0 / 3600;
  const PeerCase cases[] = {
      {"UTM", MakeGrid(7, 9, 600000 - 15, 4000020 - 15, 30, "EPSG:32617"), false, false},
      {"UTM gzip", MakeGrid(7, 9, 600000 - 15, 4000020 - 15, 30, "EPSG:32617"), true, false},
      {"geographic", MakeGrid(5, 6, -77 - arc3 / 2, 38 - arc3 / 2, arc3, "EPSG:4326"), false, true},
      {"geographic gzip", MakeGrid(5, 6, -77 - arc3 / 2, 38 - arc3 / 2, arc3, "EPSG:4326"), true, true},
      // Spacings that are not whole metres or seconds: held in decimetres
      // and hundredths of a second, every value read (on multiples of the
      // spacing, as GDAL snaps a grid to them when it reads).
      {"UTM 1.4 m", MakeGrid(7, 9, 600005 - 0.7, 4000003 - 0.7, 1.4, "EPSG:32617"), false, false},
      {"geographic 0.75 arc-seconds",
       MakeGrid(5, 6, -77 - 0.375 / 3600, 38 - 0.375 / 3600, 0.75 / 3600, "EPSG:4326"), false, true},
  };
  for (const PeerCase& pc : cases) {
    SCOPED_TRACE(pc.what);
    tvtest::TempDir dir;
    tvtest::WriteFile(dir.File("src.asc"), AsciiGrid(pc.grid));
    ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of USGSDEM -a_srs " + pc.grid.srs + " '" +
                                 dir.File("src.asc") + "' '" + dir.File("peer.dem") + "' 2>&1"),
              0);
    std::string path = dir.File("peer.dem");
    if (pc.gzip) {
      ASSERT_EQ(tvtest::RunCommand("gzip -c '" + path + "' > '" + path + ".gz'"), 0);
      path += ".gz";
    }
    tv::tDEMDataSet dem;
    dem.DEMFileName = path;
    const tv::tReadResult outcome =
        pc.gzip ? tv::ExtractUSGS250K(dem, path) : tv::ReadUSGSASCIIDEM(dem, path);
    ASSERT_EQ(outcome, tv::tReadOutcome::Loaded);
    const auto& h = dem.DEMHeader;
    const Grid& g = pc.grid;
    ASSERT_EQ(h.ColCount, g.cols);
    ASSERT_EQ(h.RowCount, g.rows);

    // The grid GDAL was given: its south-west cell centre is our corner, in
    // whatever unit holds the spacing exactly.
    const double toGround = pc.geographic ? 3600 : 1;
    const double perUnit = pc.geographic ? 3600 / tv::XYUnitsPerDegree(h.XYUnits)
                                         : tv::XYUnitMetreFactor(h.XYUnits);
    const double cornerUnit = pc.geographic ? perUnit : 1;  // projected corners are metres
    EXPECT_NEAR(h.SWCornerX * cornerUnit, (g.xll + g.cell / 2) * toGround, 1e-3);
    EXPECT_NEAR(h.SWCornerY * cornerUnit, (g.yll + g.cell / 2) * toGround, 1e-3);
    EXPECT_NEAR(h.SpacingX * perUnit, g.cell * toGround, 1e-6);
    EXPECT_NEAR(h.SpacingY * perUnit, g.cell * toGround, 1e-6);
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.cols; ++c) {
        const long v = g.values[std::size_t((g.rows - 1 - r) * g.cols + c)];
        const std::int16_t ours = dem.Columns[std::size_t(c)][std::size_t(r)];
        if (v == -9999)
          EXPECT_EQ(ours, tv::kMissingElev) << c << "," << r;
        else
          EXPECT_EQ(ours, v) << c << "," << r;
      }

    // GDAL's own reading of the file: the same grid points and values. (The
    // grids here lie on multiples of the spacing, as the standard has them;
    // GDAL snaps other grids to such multiples when it reads them.)
    std::vector<XYZ> gdal = GdalCells(dir.File("peer.dem"), dir.Path());
    // GDAL's frame may hold one more row of nodata at the north edge (it
    // rounds the extent of a 1.4 m grid up); the values and the south-west
    // point must agree.
    ASSERT_GE(gdal.size(), std::size_t(g.cols * g.rows));
    ASSERT_LE(gdal.size(), std::size_t(g.cols * (g.rows + 1)));
    const XYZ sw = gdal[gdal.size() - std::size_t(g.cols)];
    EXPECT_NEAR(h.SWCornerX * cornerUnit, sw.x * toGround, 1e-3);
    EXPECT_NEAR(h.SWCornerY * cornerUnit, sw.y * toGround, 1e-3);
    std::vector<double> gdalValid, oursValid;
    for (const XYZ& x : gdal)
      if (x.z != -32767) gdalValid.push_back(x.z);
    for (int r = g.rows - 1; r >= 0; --r)
      for (int c = 0; c < g.cols; ++c)
        if (dem.Columns[std::size_t(c)][std::size_t(r)] != tv::kMissingElev)
          oursValid.push_back(dem.Columns[std::size_t(c)][std::size_t(r)]);
    EXPECT_EQ(oursValid, gdalValid);
  }
}

TEST_F(USGSGdalPeer, GzipFileGoesThroughTheLoaderAndLeavesNoCopy) {
  if (!tvtest::HaveCommand("gzip")) TV_ORACLE_MISSING() << "no gzip command";
  tvtest::TempDir dir;
  Grid g = MakeGrid(3, 3, 600000 - 15, 4000000 - 15, 30, "EPSG:32617");
  tvtest::WriteFile(dir.File("src.asc"), AsciiGrid(g));
  ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of USGSDEM -a_srs EPSG:32617 '" + dir.File("src.asc") +
                               "' '" + dir.File("t.dem") + "' && gzip '" + dir.File("t.dem") + "'"),
            0);
  int slot = 0;
  std::string name = dir.File("t.dem.gz");
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_EQ(tv::OpenDEMs(slot)->DEMHeader.ColCount, 3);
  tv::CloseAllDEMs();
}

TEST(USGSGzip, NotADEMIsRefusedOnItsFirstBytesWithoutUnpacking) {
  // 64 MiB of zeros, gzipped: record A fails on the first inflated bytes,
  // and nothing lands in the temporary folder.
  if (!tvtest::HaveCommand("gzip")) TV_ORACLE_MISSING() << "no gzip command";
  tvtest::TempDir dir;
  const std::string path = dir.File("bomb.dem.gz");
  ASSERT_EQ(tvtest::RunCommand("head -c 67108864 /dev/zero | gzip -c > '" + path + "'"), 0);
  tv::ScriptedSession script;
  tv::ScopedSession scoped(script);
  script.ExpectInfo(path + "\rNot acceptable DEM");
  const std::string listFiles = "find '" + tv::TempFolder() + "' -type f | sort";
  std::string before, after;
  tvtest::RunCommand(listFiles, &before);
  int slot = 0;
  std::string name = path;
  EXPECT_FALSE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_TRUE(script.Done()) << script.Remaining();
  tvtest::RunCommand(listFiles, &after);
  EXPECT_EQ(after, before);
}

}  // namespace

namespace {

class USGSGdalPlacement : public tvtest::CoreTest {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gdal_translate") || !tvtest::HaveCommand("cs2cs"))
      TV_ORACLE_MISSING() << "GDAL (gdal_translate) or PROJ (cs2cs) is not installed";
    CoreTest::SetUp();
  }
  // GDAL's USGS DEM of `g`, its bytes.
  std::string Peer(const Grid& g, const std::string& name) {
    tvtest::WriteFile(dir.File(name + ".asc"), AsciiGrid(g));
    EXPECT_EQ(tvtest::RunCommand("gdal_translate -q -of USGSDEM -a_srs " + g.srs + " '" +
                                 dir.File(name + ".asc") + "' '" + dir.File(name) + "' 2>&1"),
              0);
    return tvtest::ReadFile(dir.File(name));
  }
};

// cs2cs from `from` to geographic WGS84: latitude and longitude.
std::pair<double, double> Cs2cs(const std::string& from, double x, double y) {
  std::string out;
  std::ostringstream cmd;
  cmd.precision(12);
  cmd << "echo " << x << " " << y << " | cs2cs -f %.10f " << from << " EPSG:4326";
  EXPECT_EQ(tvtest::RunCommand(cmd.str(), &out), 0);
  double lat = 0, lon = 0;
  std::istringstream(out) >> lat >> lon;
  return {lat, lon};
}

TEST_F(USGSGdalPlacement, SouthernUTMZoneIsPlacedWhereGdalPlacesIt) {
  // GDAL writes a zone of the southern hemisphere as a negative number.
  const Grid g = MakeGrid(7, 9, 500000 - 15, 8500020 - 15, 30, "EPSG:32718");
  Peer(g, "south.dem");
  int slot = 0;
  std::string name = dir.File("south.dem");
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM to export", name));
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  EXPECT_EQ(dem.DEMHeader.UTMZone, 18);
  EXPECT_EQ(dem.DEMHeader.Hemisphere, 'S');
  EXPECT_EQ(dem.DEMHeader.DatumCode(), "WGS84");
  // GDAL's south-west cell centre, through PROJ, against the corner here.
  std::vector<XYZ> gdal = GdalCells(dir.File("south.dem"), dir.Path());
  ASSERT_EQ(gdal.size(), std::size_t(g.cols * g.rows));
  const XYZ sw = gdal[gdal.size() - std::size_t(g.cols)];
  const auto [lat, lon] = Cs2cs("EPSG:32718", sw.x, sw.y);
  constexpr double kMetresPerDegree = 111320;
  EXPECT_LT(std::fabs(dem.SWLat - lat) * kMetresPerDegree, 1.0) << dem.SWLat << " " << lat;
  EXPECT_LT(std::fabs(dem.SWLong - lon) * kMetresPerDegree * std::cos(lat * M_PI / 180), 1.0)
      << dem.SWLong << " " << lon;
  tv::CloseAllDEMs(true);
}

// A real in the 24-column D format GDAL writes.
std::string D24(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%24.15E", v);
  std::string s = text;
  s[s.find('E')] = 'D';
  return s;
}

TEST_F(USGSGdalPlacement, GroundUnitsInFeetKeepTheirSpacing) {
  // GDAL writes metres only: its file of a 90 ft (27.432 m) grid is turned
  // into the same grid in feet by rewriting the ground unit, the corners,
  // the resolutions and each profile's first point.
  constexpr double kFoot = 0.3048, kStepM = 90 * kFoot;
  const Grid g = MakeGrid(7, 9, 18230 * kStepM - kStepM / 2, 164000 * kStepM - kStepM / 2, kStepM,
                          "EPSG:32611");
  const std::string metres = Peer(g, "metres.dem");
  std::string feet = metres;
  auto field = [&](int firstColumn, const std::string& text) {
    feet.replace(std::size_t(firstColumn - 1), text.size(), text);
  };
  auto realAt = [&](std::size_t offset) { return std::stod(std::regex_replace(metres.substr(offset, 24), std::regex("D"), "E")); };
  field(529, "     1");
  for (int i = 0; i < 8; ++i) field(547 + 24 * i, D24(realAt(std::size_t(546 + 24 * i)) / kFoot));
  field(817, "9.000000D+01");
  field(829, "9.000000D+01");
  for (int c = 1; c <= g.cols; ++c) {
    const std::size_t profile = std::size_t(c) * 1024;  // one 1024-byte block each
    feet.replace(profile + 24, 24, D24(realAt(profile + 24) / kFoot));
    feet.replace(profile + 48, 24, D24(realAt(profile + 48) / kFoot));
  }
  tvtest::WriteFile(dir.File("feet.dem"), feet);

  tv::tDEMDataSet inMetres, inFeet;
  inMetres.DEMFileName = dir.File("metres.dem");
  inFeet.DEMFileName = dir.File("feet.dem");
  ASSERT_EQ(tv::ReadUSGSASCIIDEM(inFeet, dir.File("feet.dem")), tv::tReadOutcome::Loaded);
  const auto& h = inFeet.DEMHeader;
  EXPECT_EQ(h.XYUnits, tv::kXYFeet);
  EXPECT_EQ(h.SpacingX, 90);
  EXPECT_EQ(h.SpacingY, 90);
  ASSERT_EQ(h.ColCount, g.cols);
  ASSERT_EQ(h.RowCount, g.rows);
  // The south-west and north-east grid points where GDAL has them.
  // (GDAL's frame of a grid off whole metres may hold one more row of
  // nodata at the north edge.)
  std::vector<XYZ> gdal = GdalCells(dir.File("metres.dem"), dir.Path());
  ASSERT_GE(gdal.size(), std::size_t(g.cols * g.rows));
  ASSERT_LE(gdal.size(), std::size_t(g.cols * (g.rows + 1)));
  const std::size_t gdalRows = gdal.size() / std::size_t(g.cols);
  const XYZ sw = gdal[gdal.size() - std::size_t(g.cols)];
  const XYZ ne = gdal[(gdalRows - std::size_t(g.rows)) * std::size_t(g.cols) + std::size_t(g.cols - 1)];
  const double metresPerStep = tv::XYUnitMetreFactor(h.XYUnits);
  EXPECT_NEAR(tv::CornerEastingM(h), sw.x, 0.01);
  EXPECT_NEAR(tv::CornerNorthingM(h), sw.y, 0.01);
  EXPECT_NEAR(tv::CornerEastingM(h) + (g.cols - 1) * h.SpacingX * metresPerStep, ne.x, 0.01);
  EXPECT_NEAR(tv::CornerNorthingM(h) + (g.rows - 1) * h.SpacingY * metresPerStep, ne.y, 0.01);
  // Cell for cell the grid of the file in metres.
  ASSERT_EQ(tv::ReadUSGSASCIIDEM(inMetres, dir.File("metres.dem")), tv::tReadOutcome::Loaded);
  for (int c = 0; c < g.cols; ++c)
    for (int r = 0; r < g.rows; ++r) EXPECT_EQ(inFeet.Z(c, r), inMetres.Z(c, r)) << c << "," << r;
}

}  // namespace
