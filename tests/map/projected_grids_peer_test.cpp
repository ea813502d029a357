// Grids drawn on a DEM held in a Lambert conformal conic projection of its
// own, against PROJ: the UTM lines, the lat/long crosses and the MGRS
// zone boundary are projected by cs2cs into the DEM's plane and placed on
// the map by the grid's own affine rule (not by this program's
// projection), and must lie within a pixel of what was drawn.
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/map_projection_seam.h"
#include "map/canvas.h"
#include "map/map_draw.h"
#include "map/overlays.h"
#include "map/map_test_support.h"
#include "shell/text.h"
#include "support/oracle.h"

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr int kSWX = 310000, kSWY = 105000, kPoints = 401;
const std::string kLambert = "+proj=lcc +lat_0=40 +lon_0=-100 +lat_1=33 +lat_2=45";

class ProjectedGrids : public tvtest::MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    if (!tvtest::HaveCommand("cs2cs")) TV_ORACLE_MISSING() << "cs2cs (PROJ) is not installed";
    tv::Settings().MapGridKind = 3;
    tv::Settings().ColourLegend = false;
    Build(100, tv::kDatumWGS84, 3, " +a=6378137 +es=0.00669438");
  }

  // The DEM: `spacing` metres, in a datum and on the projection's ellipsoid
  // (`figure` says the same to PROJ).
  void Build(int spacing, int datumIndex, int ellipsoid, const std::string& figure) {
    spacing_ = spacing;
    plane_ = kLambert + figure;
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    dem.DEMHeader.ColCount = dem.DEMHeader.RowCount = kPoints;
    dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = std::uint8_t(spacing);
    dem.DEMHeader.SWCornerX = kSWX;
    dem.DEMHeader.SWCornerY = kSWY;
    dem.DEMHeader.UTMZone = 14;
    dem.DEMHeader.DatumIndex = std::uint8_t(datumIndex);
    dem.DEMName = "LAMBERT";
    tv::tMapProjection p;
    p.rec.type = tv::kProjLambertConformal;
    p.rec.ellipsoid = std::uint8_t(ellipsoid);
    p.rec.phi0 = 40 * kDeg;
    p.rec.lambda0 = -100 * kDeg;
    p.rec.phi1 = 33 * kDeg;
    p.rec.phi2 = 45 * kDeg;
    p.SetUp(640, 480);
    ASSERT_TRUE(p.Usable()) << p.Problem();
    dem.DEMProjection = std::make_unique<tv::tMapProjectionSeam>(p);
    ASSERT_TRUE(dem.AllocateGrid());
    for (int c = 0; c < kPoints; ++c)
      for (int r = 0; r < kPoints; ++r) dem.SetZ(c, r, std::int16_t(200 + c + r));
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
    map = tv::tMapDraw();
    map.SetDEMOnMap(slot, tv::kMapElevChroma);
    map.SetMapSize(600, 600);
    tv::tRGBImage painted;
    std::string caption;
    ASSERT_TRUE(map.DrawMap(painted, caption));
    white = tv::tRGBImage(painted.Width(), painted.Height());
  }

  // cs2cs from `from` into the DEM's plane, then to the map's pixels.
  std::vector<tv::tPoint> ToPixels(const std::string& from, const std::vector<std::pair<double, double>>& xy) {
    std::string input;
    for (auto [a, b] : xy) input += tv::RealToText(a, -1, 9) + " " + tv::RealToText(b, -1, 9) + "\n";
    tvtest::WriteFile(dir.File("cs2cs.in"), input);
    std::string out;
    EXPECT_EQ(tvtest::RunCommand("cs2cs -f %.4f " + from + " +to " + plane_ + " < " + dir.File("cs2cs.in"), &out), 0);
    std::vector<tv::tPoint> px;
    std::istringstream s(out);
    double e, n, z;
    while (s >> e >> n >> z) {
      px.push_back(map.GridToScreen({(e - kSWX) / spacing_, (n - kSWY) / spacing_}));
    }
    EXPECT_EQ(px.size(), xy.size());
    return px;
  }

  bool Inside(tv::tPoint p) const {
    return p.x >= map.LeftMargin + 2 && p.x < map.LeftMargin + map.MapWidth - 2 && p.y >= 2 &&
           p.y < map.MapHeight - 2;
  }
  // The colour within one pixel of p.
  bool Near(tv::tPoint p, tv::tRGB colour) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (white.Get(p.x + dx, p.y + dy) == colour) return true;
    return false;
  }

  tv::tMapDraw map;
  tv::tRGBImage white;
  int spacing_ = 100;
  std::string plane_;
};

TEST_F(ProjectedGrids, UTMLinesLieWhereProjPutsThem) {
  map.UTMGridSpacing = 5000;
  tv::tCanvas canvas(white);
  tv::tDatumRecord zone14 = map.DisplayDatum;
  tv::SetUTMZone(zone14, 14);
  tv::DrawUTMGrid(map, canvas, zone14, tv::kBlack, 1);
  std::vector<std::pair<double, double>> points;
  for (double e = 730000; e <= 800000; e += 1250)
    for (double n = 4520000; n <= 4600000; n += 1250)
      if (std::fmod(e, 5000) == 0 || std::fmod(n, 5000) == 0) points.push_back({e, n});
  const auto px = ToPixels("+proj=utm +zone=14 +ellps=WGS84", points);
  int checked = 0;
  for (std::size_t k = 0; k < px.size(); ++k) {
    if (!Inside(px[k])) continue;
    EXPECT_TRUE(Near(px[k], tv::kBlack)) << "E " << points[k].first << " N " << points[k].second;
    ++checked;
  }
  EXPECT_GT(checked, 200);
  // The lines lean on this plane: the UTM zone's grid north is not the
  // Lambert grid's north.
  const auto ends = ToPixels("+proj=utm +zone=14 +ellps=WGS84", {{760000, 4530000}, {760000, 4570000}});
  EXPECT_GT(std::abs(ends[0].x - ends[1].x), 5);
}

TEST_F(ProjectedGrids, LatLongCrossesAndZoneBoundaryLieWhereProjPutsThem) {
  map.LatLongGridSpacing = 0.05;
  tv::tCanvas canvas(white);
  tv::DrawLatLongGrid(map, canvas);
  std::vector<std::pair<double, double>> crosses;
  for (double lon = -96.5; lon <= -95.5; lon += 0.05)
    for (double lat = 40.8; lat <= 41.4; lat += 0.05) crosses.push_back({lon, lat});
  const auto px = ToPixels("+proj=longlat +ellps=WGS84", crosses);
  int checked = 0;
  for (std::size_t k = 0; k < px.size(); ++k) {
    // The centre and both arms of a cross.
    const tv::tPoint p = px[k], east{p.x + 4, p.y}, north{p.x, p.y - 4};
    if (!Inside(p) || !Inside(east) || !Inside(north)) continue;
    EXPECT_TRUE(Near(p, tv::kBlack) && Near(east, tv::kBlack) && Near(north, tv::kBlack))
        << crosses[k].second << ", " << crosses[k].first;
    ++checked;
  }
  EXPECT_GT(checked, 20);

  // The boundary of zones 14 and 15 (96 W) crosses the map.
  white = tv::tRGBImage(white.Width(), white.Height());
  tv::tCanvas zones(white);
  tv::DrawMGRSZones(map, zones);
  std::vector<std::pair<double, double>> meridian;
  for (double lat = 40.85; lat <= 41.35; lat += 0.01) meridian.push_back({-96, lat});
  const auto mp = ToPixels("+proj=longlat +ellps=WGS84", meridian);
  checked = 0;
  for (std::size_t k = 0; k < mp.size(); ++k) {
    if (!Inside(mp[k])) continue;
    EXPECT_TRUE(Near(mp[k], tv::tRGB{128, 0, 128})) << "96 W at " << meridian[k].second;
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

// A NAD27 DEM on Clarke 1866 under a WGS84 display: the WGS84 UTM grid is
// shifted onto the DEM's datum (tens of metres, several pixels at 10 m).
TEST_F(ProjectedGrids, GridOfTheDisplayDatumIsShiftedOntoTheDEMDatum) {
  tv::CloseAllDEMs(true);
  Build(10, tv::kDatumNAD27, 0, " +a=6378206.4 +es=0.006768658 +towgs84=-8,160,176");
  map.UTMGridSpacing = 500;
  tv::tCanvas canvas(white);
  tv::tDatumRecord zone14 = map.DisplayDatum;
  tv::SetUTMZone(zone14, 14);
  ASSERT_EQ(zone14.datumCode, "WGS84");
  tv::DrawUTMGrid(map, canvas, zone14, tv::kBlack, 1);
  std::vector<std::pair<double, double>> points;
  for (double e = 726000; e <= 733000; e += 50)
    for (double n = 4529000; n <= 4536000; n += 50)
      if (std::fmod(e, 500) == 0 || std::fmod(n, 500) == 0) points.push_back({e, n});
  const auto px = ToPixels("+proj=utm +zone=14 +datum=WGS84", points);
  // The same UTM positions read as NAD27, where an unshifted grid would be.
  const auto unshifted = ToPixels("+proj=utm +zone=14 +a=6378206.4 +es=0.006768658 +towgs84=-8,160,176", points);
  int checked = 0, apart = 0;
  for (std::size_t k = 0; k < px.size(); ++k) {
    if (!Inside(px[k])) continue;
    EXPECT_TRUE(Near(px[k], tv::kBlack)) << "E " << points[k].first << " N " << points[k].second;
    apart += std::abs(px[k].x - unshifted[k].x) + std::abs(px[k].y - unshifted[k].y) > 2;
    ++checked;
  }
  EXPECT_GT(checked, 100);
  EXPECT_GT(apart, checked / 2);
}

}  // namespace
