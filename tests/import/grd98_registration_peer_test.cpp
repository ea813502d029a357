// GRD98 grids that GMT writes (grdconvert to its "rf" format, GMT's GRD98
// writer), grid-line and pixel-registered, at 3" and 30": every grid point
// where GMT's grd2xyz puts it (the south-west and north-east points, taken
// by cs2cs from the NAD83 the grid is labelled with to the working WGS84),
// every height as GMT reads it, and the header extremes those of the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "gis_peer_support.h"
#include "import/grd98_reader.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using gistest::Answers;

struct GmtNode {
  double lon, lat, z;
};

class GRD98Registration : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gmt") || !tvtest::HaveCommand("cs2cs"))
      TV_ORACLE_MISSING() << "GMT (gmt) or PROJ (cs2cs) is not installed";
    gistest::PrepareSettings(dir);
    tv::Settings().PrimaryDatumCode = "WGS84";
  }
  void TearDown() override {
    tv::CloseAllDEMs();
    tv::SetSessionLogFile("");
  }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

// Longitude, latitude (WGS84) of a NAD83 point, by cs2cs.
void NAD83ToWGS84(double& lon, double& lat) {
  std::ostringstream cmd;
  cmd.precision(15);
  cmd << "echo " << lon << " " << lat
      << " | cs2cs -f %.10f +proj=longlat +ellps=GRS80 +towgs84=0,0,0 +to +proj=longlat +datum=WGS84";
  std::string out;
  EXPECT_EQ(tvtest::RunCommand(cmd.str(), &out), 0) << out;
  std::istringstream in(out);
  in >> lon >> lat;
}

double MetresBetween(double lat1, double lon1, double lat2, double lon2) {
  const double k = 3.14159265358979 / 180;
  return std::hypot((lat1 - lat2) * 111320, (lon1 - lon2) * 111320 * std::cos(lat1 * k));
}

TEST_F(GRD98Registration, GridPointsWhereGmtPutsThem) {
  struct Case {
    const char* what;
    const char* increment;
    const char* region;
    bool pixel;
  };
  const Case cases[] = {
      {"3s grid lines", "3s", "-117/-116.95/36/36.03", false},
      {"3s pixels", "3s", "-117/-116.95/36/36.03", true},
      {"30s grid lines", "30s", "-117/-116.8/36/36.1", false},
      {"30s pixels", "30s", "-117/-116.8/36/36.1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string nc = dir.File("t.nc"), g03 = dir.File("t.g03");
    // Heights from 1524 m to 2478 m over the area.
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(std::string("cd '") + dir.Path() + "' && gmt grdmath -R" + c.region + " -I" +
                                     c.increment + (c.pixel ? " -r" : "") +
                                     " X 117 ADD 4000 MUL Y 36 SUB 3000 MUL ADD 1524 ADD 2478 MIN = '" + nc +
                                     "' && gmt grdconvert '" + nc + "' -G'" + g03 + "=rf' 2>&1",
                                 &out),
              0)
        << out;
    ASSERT_EQ(tvtest::RunCommand("gmt grd2xyz '" + g03 + "=rf' 2>&1", &out), 0) << out;
    std::vector<GmtNode> nodes;
    std::istringstream in(out);
    for (GmtNode n; in >> n.lon >> n.lat >> n.z;) nodes.push_back(n);
    ASSERT_FALSE(nodes.empty()) << out;
    double west = 1e9, south = 1e9, east = -1e9, north = -1e9;
    for (const GmtNode& n : nodes) {
      west = std::min(west, n.lon), east = std::max(east, n.lon);
      south = std::min(south, n.lat), north = std::max(north, n.lat);
    }

    int slot = 0;
    std::string name = g03;
    Answers a;
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    const tv::tDEMHeader& h = dem.DEMHeader;
    const int cols = h.ColCount, rows = h.RowCount;
    ASSERT_EQ(std::size_t(cols) * std::size_t(rows), nodes.size());
    EXPECT_EQ(dem.HeaderAsRead.DatumIndex, tv::kDatumNAD83);

    // Corners: within a metre and a tenth of a cell.
    const double tolerance = std::min(1.0, std::min(dem.XSpacingM, dem.YSpacingM) / 10);
    double swLon = west, swLat = south, neLon = east, neLat = north;
    NAD83ToWGS84(swLon, swLat);
    NAD83ToWGS84(neLon, neLat);
    EXPECT_LT(MetresBetween(dem.SWLat, dem.SWLong, swLat, swLon), tolerance);
    const auto [lat, lon] = dem.GridToLatLong({double(cols - 1), double(rows - 1)});
    EXPECT_LT(MetresBetween(lat, lon, neLat, neLon), tolerance);

    // Heights cell by cell (grd2xyz lists rows from the north).
    int bad = 0;
    for (const GmtNode& n : nodes) {
      const int col = int(std::lround((n.lon - west) / (east - west) * (cols - 1)));
      const int row = int(std::lround((n.lat - south) / (north - south) * (rows - 1)));
      const double ours = dem.Z(col, row) * tv::ZUnitFactor(h.ZUnits);
      if (std::fabs(ours - n.z) > 0.051 && bad++ < 5)
        ADD_FAILURE() << "col " << col << " row " << row << ": ours " << ours << ", GMT " << n.z;
    }
    double low = 1e9, high = -1e9;
    for (const GmtNode& n : nodes) low = std::min(low, n.z), high = std::max(high, n.z);
    EXPECT_NEAR(h.ElevMin * tv::ZUnitFactor(h.ZUnits), low, 0.051);
    EXPECT_NEAR(h.ElevMax * tv::ZUnitFactor(h.ZUnits), high, 0.051);
    tv::CloseDEM(slot);
  }
}

}  // namespace
