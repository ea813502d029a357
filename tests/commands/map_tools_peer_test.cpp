// The overlays and measuring tools against their peers: contours against
// gdal_contour, the UTM grid and MGRS letters against GeoConvert, the scale
// bar and wide-DEM distances against GeodSolve. Each skips (saying so)
// where its peer or the shared samples are missing.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "core/dem_dataset.h"
#include "map/contours.h"
#include "map/map_draw.h"
#include "map/map_info.h"
#include "map/map_tools.h"
#include "map/overlays.h"
#include "geodesy/grid_reference.h"
#include "map/map_test_support.h"
#include "support/oracle.h"

namespace {

// Puts the map and measuring code beside external programs on the same input and compares the
// results within stated tolerances. The fixture switches on the settings the drawing needs and
// loads the shared cell, while Trace collects contour pieces and ReadGdalLines parses the peer's
// contours. For the coordinate tools a test writes one text line per query, hands the batch to
// Peer, and pairs output line k with query k, so query order and line count must match. Settings
// and DEM slots are state shared with the code under test, so they are set before anything is
// drawn or measured.
class PeerTest : public tvtest::MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    // Settings are global, so they are written after the base set-up, which therefore cannot
    // override them.
    tv::Settings().MapGridKind = 3;
    tv::Settings().ColourLegend = false;
  }
  // The shared DTED cell in a slot; 0 (and the test skipped) without it.
  int LoadN43() {
    const std::string data = tvtest::TestDataDir();
    // Slot 0 stands for no DEM, whether the data folder is missing or the load fails, so callers
    // must test the result before using it as a slot.
    if (data.empty()) return 0;
    int slot = 0;
    std::string name = data + "dted/n43.dt0";
    return tv::LoadDEM(slot, "DEM", name) ? slot : 0;
  }
};

std::vector<tv::tContourPiece> Trace(const tv::tDEMDataSet& dem, int interval) {
  std::vector<tv::tContourPiece> out;
  // Both ranges are given as first and last post, so the whole grid is traced. The callback copies
  // each piece out, with its ends in column and row units.
  tv::TraceContours(dem, 0, dem.DEMHeader.ColCount - 1, 0, dem.DEMHeader.RowCount - 1, interval,
                    [&](const tv::tContourPiece& p) { out.push_back(p); });
  return out;
}

// Runs a peer command on `input`, returns its output lines.
std::vector<std::string> Peer(const std::string& command, const std::string& input) {
  // The temporary folder must outlive the command, which reads its input from there through the
  // shell's redirection. The exit status is not looked at; callers assert the number of lines
  // returned before they index into them.
  tvtest::TempDir tmp;
  tvtest::WriteFile(tmp.File("in.txt"), input);
  std::string out;
  tvtest::RunCommand(command + " < " + tmp.File("in.txt"), &out);
  std::vector<std::string> lines;
  std::istringstream s(out);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  return lines;
}

// ---- against gdal_contour -------------------------------------------------------------

struct Vertex {
  double x, y;
};

// gdal_contour's lines as (level, vertices) from its CSV with WKT.
std::vector<std::pair<int, std::vector<Vertex>>> ReadGdalLines(const std::string& path) {
  std::vector<std::pair<int, std::vector<Vertex>>> out;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    // The text between the first pair of parentheses is the vertex list and the text after the
    // last comma is the level. A row ending (1.5 2,2 2.5)",0,25 gives the vertices (1.5, 2) and
    // (2, 2.5) at level 25. Rows without parentheses carry no line and are passed over.
    auto open = line.find('('), close = line.find(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::vector<Vertex> v;
    std::string coords = line.substr(open + 1, close - open - 1);
    // Turning commas into white space lets one stream loop read the numbers in pairs, across
    // vertex boundaries.
    for (char& ch : coords)
      if (ch == ',') ch = '\n';
    std::istringstream cs(coords);
    Vertex p;
    while (cs >> p.x >> p.y) v.push_back(p);
    const int level = int(std::lround(std::stod(line.substr(line.rfind(',') + 1))));
    out.push_back({level, v});
  }
  return out;
}

TEST_F(PeerTest, DtedCellContoursAgreeWithGdalContour) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "the shared test data folder is absent";
  if (!tvtest::HaveCommand("gdal_contour")) TV_ORACLE_MISSING() << "gdal_contour is not installed";
  int slot = 0;
  std::string name = data + "dted/n43.dt0";
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name));
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  const int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount, w = 25;

  // The grid as an ASCII grid whose pixel centres are (column, row).
  {
    std::ofstream f(dir.File("in.asc"));
    // With the corner at -0.5 and a cell size of 1, the centre of pixel c falls exactly at x = c.
    // GDAL's vertices thus come back in the same column and row units as the traced pieces and
    // need no conversion.
    f << "ncols " << cols << "\nnrows " << rows
      << "\nxllcorner -0.5\nyllcorner -0.5\ncellsize 1\nNODATA_value 32767\n";
    // An ASCII grid lists its northernmost row first, while row 0 of the DEM is the southern one,
    // so rows are written from the last down.
    for (int r = rows - 1; r >= 0; --r)
      for (int c = 0; c < cols; ++c) f << dem.Z(c, r) << (c + 1 < cols ? " " : "\n");
  }
  ASSERT_EQ(tvtest::RunCommand("gdal_contour -q -a elev -i 25 -f CSV -lco GEOMETRY=AS_WKT " +
                               dir.File("in.asc") + " " + dir.File("out.csv")),
            0);
  auto gdal = ReadGdalLines(dir.File("out.csv"));
  ASSERT_FALSE(gdal.empty());

  // Division rounding down, because C++ rounds towards zero. For -30 and 25 the plain quotient is
  // -1, but this gives -((30 + 24) / 25) = -2, so level counts stay right below sea level.
  auto fd = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // Cells left out of the comparison: saddles (either pairing is right),
  // missing corners, and cells traced at a doubled interval.
  auto excluded = [&](int i, int j) {
    // Corners run round the cell, so neighbours in the array share an edge and entries 0 and 2,
    // like 1 and 3, are diagonal. Both the edge test and the saddle test depend on this order.
    const int z[4] = {dem.Z(i, j), dem.Z(i + 1, j), dem.Z(i + 1, j + 1), dem.Z(i, j + 1)};
    for (int v : z)
      if (v >= tv::kMissingThreshold) return true;
    // The difference of the rounded-down quotients is the number of levels an edge crosses:
    // heights 40 and 110 give 1 and 4, hence the three levels 50, 75 and 100.
    for (int e = 0; e < 4; ++e)
      if (std::abs(fd(z[(e + 1) % 4], w) - fd(z[e], w)) > tv::kMaxCrossingsPerEdge) return true;
    const int lo = std::min({z[0], z[1], z[2], z[3]}), hi = std::max({z[0], z[1], z[2], z[3]});
    // Starts at the first level strictly above the lowest corner: 40 starts at 50, and 50 starts
    // at 75. At or below the lowest corner all four corners count as high, so no line can split
    // them.
    for (int L = (fd(lo, w) + 1) * w; L <= hi; L += w) {
      const bool a = z[0] >= L, b = z[1] >= L, c = z[2] >= L, d = z[3] >= L;
      // A saddle has equal diagonals and unequal neighbours, as with corners 60, 40, 60, 40 at
      // level 50. Four edges are then crossed and the ends can be joined in two ways.
      if (a == c && b == d && a != b) return true;
    }
    return false;
  };

  std::map<int, double> oursLength, gdalLength;
  std::multimap<int, Vertex> gdalVertices;
  for (auto& [level, v] : gdal) {
    // Every vertex is kept here, even from excluded cells, since this map serves point lookups;
    // only the lengths below are limited to compared cells.
    for (auto& p : v) gdalVertices.insert({level, p});
    for (std::size_t k = 1; k < v.size(); ++k) {
      // A segment's ends lie on edges shared by two cells, so its midpoint decides which cell it
      // belongs to. A grid of cols posts has cols - 1 cells across, hence the upper limits.
      const double mx = (v[k - 1].x + v[k].x) / 2, my = (v[k - 1].y + v[k].y) / 2;
      const int i = int(std::floor(mx)), j = int(std::floor(my));
      if (i < 0 || j < 0 || i >= cols - 1 || j >= rows - 1 || excluded(i, j)) continue;
      gdalLength[level] += std::hypot(v[k].x - v[k - 1].x, v[k].y - v[k - 1].y);
    }
  }
  int compared = 0;
  auto near = [&](int level, double x, double y) {
    auto [a, b] = gdalVertices.equal_range(level);
    for (auto it = a; it != b; ++it)
      if (std::fabs(it->second.x - x) <= 1e-5 && std::fabs(it->second.y - y) <= 1e-5) return true;
    return false;
  };
  for (const auto& p : Trace(dem, w)) {
    // The smaller end coordinates name the cell: a piece from (3, 7.4) to (3.6, 8) is in cell (3,
    // 7). A piece lying along the last column or row would name a cell beyond the grid, so the
    // indices are clamped below.
    const int pi = int(std::floor(std::min(p.c0, p.c1))), pj = int(std::floor(std::min(p.r0, p.r1)));
    if (excluded(std::min(pi, cols - 2), std::min(pj, rows - 2))) continue;
    oursLength[p.level] += std::hypot(p.c1 - p.c0, p.r1 - p.r0);
    EXPECT_TRUE(near(p.level, p.c0, p.r0)) << "level " << p.level << " at " << p.c0 << "," << p.r0;
    EXPECT_TRUE(near(p.level, p.c1, p.r1)) << "level " << p.level << " at " << p.c1 << "," << p.r1;
    ++compared;
  }
  // Guards against passing because nearly everything was excluded.
  EXPECT_GT(compared, 1000);
  // Every GDAL crossing on an edge of a compared cell is one of ours.
  std::multimap<int, Vertex> ours;
  // Traced again without the exclusions, so a GDAL vertex is looked up among all the pieces.
  for (const auto& p : Trace(dem, w)) {
    ours.insert({p.level, Vertex{p.c0, p.r0}});
    ours.insert({p.level, Vertex{p.c1, p.r1}});
  }
  int gdalChecked = 0;
  for (auto& [level, v] : gdalVertices) {
    const bool onColumn = std::fabs(v.x - std::round(v.x)) < 1e-9;
    const bool onRow = std::fabs(v.y - std::round(v.y)) < 1e-9;
    // Only vertices on a grid line are crossings that can be matched; a vertex inside a cell is
    // passed over.
    if (!onColumn && !onRow) continue;
    const int i = int(std::floor(v.x)), j = int(std::floor(v.y));
    // The raster given to GDAL reaches half a cell beyond the outer posts, so vertices may lie
    // outside the area that is traced here.
    if (v.x < 0 || v.y < 0 || v.x > cols - 1 || v.y > rows - 1) continue;
    // An edge point belongs to two cells: both must be compared ones.
    const int ia = onColumn ? int(std::round(v.x)) - 1 : i, ib = onColumn ? int(std::round(v.x)) : i;
    const int ja = onRow ? int(std::round(v.y)) - 1 : j, jb = onRow ? int(std::round(v.y)) : j;
    bool skip = false;
    // A vertex at (5, 7.3) touches cells (4, 7) and (5, 7); one exactly on a post touches four. On
    // the outer border one neighbour does not exist, so such vertices are skipped too.
    for (int ci : {ia, ib})
      for (int rj : {ja, jb})
        if (ci < 0 || rj < 0 || ci >= cols - 1 || rj >= rows - 1 || excluded(ci, rj)) skip = true;
    if (skip) continue;
    bool found = false;
    auto [a, b] = ours.equal_range(level);
    for (auto it = a; it != b && !found; ++it)
      found = std::fabs(it->second.x - v.x) <= 1e-5 && std::fabs(it->second.y - v.y) <= 1e-5;
    EXPECT_TRUE(found) << "GDAL level " << level << " at " << v.x << "," << v.y;
    ++gdalChecked;
  }
  EXPECT_GT(gdalChecked, 1000);
  ASSERT_FALSE(oursLength.empty());
  // Indexing the map yields 0 for a level GDAL did not contribute, so a level found only by the
  // tracer fails the 0.1 % limit.
  for (auto& [level, len] : oursLength)
    EXPECT_NEAR(len, gdalLength[level], 0.001 * len) << "level " << level;
}


// The 10 km grid drawn on the DTED cell passes within a pixel of where
// GeoConvert puts its lines (zone 17), at the crossings and half-way
// between them.
TEST_F(PeerTest, UTMGridLinesLieWhereGeoConvertPutsThem) {
  if (!tvtest::HaveCommand("GeoConvert")) TV_ORACLE_MISSING() << "GeoConvert is not installed";
  const int slot = LoadN43();
  if (!slot) TV_SKIP_NO_SAMPLES() << "the shared sample dted/n43.dt0 is absent";
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  map.SetMapSize(600, 600);
  tv::tRGBImage bmp;
  std::string caption;
  ASSERT_TRUE(map.DrawMap(bmp, caption));
  bmp = tv::tRGBImage(bmp.Width(), bmp.Height());  // white: only the grid
  map.UTMGridSpacing = 10000;
  tv::tCanvas canvas(bmp);
  tv::tDatumRecord zone17 = map.DisplayDatum;
  tv::SetUTMZone(zone17, 17);
  tv::DrawUTMGrid(map, canvas, zone17, tv::kBlack, 1);

  std::string input;
  std::vector<std::pair<double, double>> points;
  // Whole multiples of 5000 are exact in a double, so both end values are reached and the
  // remainder test below is reliable.
  for (double e = 590000; e <= 680000; e += 5000)
    for (double n = 4770000; n <= 4870000; n += 5000) {
      // Keeps (595000, 4770000), which lies on a northing line, and drops (595000, 4775000), which
      // lies on neither.
      if (std::fmod(e, 10000) != 0 && std::fmod(n, 10000) != 0) continue;  // not on a line
      points.push_back({e, n});
      input += "17n " + std::to_string(long(e)) + " " + std::to_string(long(n)) + "\n";
    }
  auto lines = Peer("GeoConvert -g -p 6", input);
  ASSERT_EQ(lines.size(), points.size());
  int checked = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    double lat, lon;
    std::istringstream(lines[k]) >> lat >> lon;
    const std::optional<tv::tPoint> pixel = tv::LatLongToScreen(map, {lat, lon});
    ASSERT_TRUE(pixel.has_value());
    const int x = pixel->x, y = pixel->y;
    // Points off the map are ignored, and the two-pixel margin keeps the 3 by 3 search below
    // inside the map area.
    if (x < map.LeftMargin + 2 || x >= map.LeftMargin + map.MapWidth - 2 || y < 2 || y >= map.MapHeight - 2)
      continue;
    bool black = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) black = black || bmp.Get(x + dx, y + dy) == tv::kBlack;
    EXPECT_TRUE(black) << "E " << points[k].first << " N " << points[k].second << " at " << x << "," << y;
    ++checked;
  }
  EXPECT_GT(checked, 40);
}

// The bar's ground length, read through GeodSolve's distance across the
// map at its centre latitude, is the length it is labelled with.
TEST_F(PeerTest, ScaleBarLengthAgreesWithGeodSolve) {
  if (!tvtest::HaveCommand("GeodSolve")) TV_ORACLE_MISSING() << "GeodSolve is not installed";
  const int slot = LoadN43();
  if (!slot) TV_SKIP_NO_SAMPLES() << "the shared sample dted/n43.dt0 is absent";
  // Must be on before DrawMap, since the bar is later measured from the drawn pixels.
  tv::Settings().ScaleBar = true;
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  map.SetMapSize(600, 600);
  tv::tRGBImage bmp;
  std::string caption;
  ASSERT_TRUE(map.DrawMap(bmp, caption));
  const std::optional<tv::tLatLongDeg> west =
      map.ScreenToLatLong({double(map.LeftMargin), map.MapHeight / 2.0});
  const std::optional<tv::tLatLongDeg> east =
      map.ScreenToLatLong({double(map.LeftMargin + map.MapWidth), map.MapHeight / 2.0});
  ASSERT_TRUE(west.has_value());
  ASSERT_TRUE(east.has_value());
  const double latW = west->latDeg, lonW = west->lonDeg, latE = east->latDeg, lonE = east->lonDeg;
  auto out = Peer("GeodSolve -i", std::to_string(latW) + " " + std::to_string(lonW) + " " +
                                      std::to_string(latE) + " " + std::to_string(lonE) + "\n");
  ASSERT_EQ(out.size(), 1u);
  double az1, az2, metres;
  // The inverse solution prints both azimuths before the distance; only the distance is used.
  std::istringstream(out[0]) >> az1 >> az2 >> metres;
  tv::tScaleBar bar;
  ASSERT_TRUE(tv::ScaleBarFor(map.MapWidth * map.MetresPerPixel / 1000, map.MapWidth, bar));
  EXPECT_EQ(bar.label, "25 km");
  // The black blocks as drawn: row y + 18 crosses all five.
  const int y = map.ScaleBarAnchor.y + 18;
  int first = -1, last = -1;
  for (int x = 0; x < bmp.Width(); ++x)
    if (bmp.Get(x, y) == tv::kBlack && x > map.ScaleBarAnchor.x + map.LeftMargin + 5) {
      if (first < 0) first = x;
      // The label is black as well, so pixels count only up to five block widths, plus a few for
      // rounding, from the first black one.
      if (x < first + int(5 * bar.blockPixels) + 3) last = x;  // not the label
    }
  ASSERT_GT(first, 0);
  // Pixels are turned into metres by the geodesic width of the map: 150 pixels on a map 600 wide
  // and 100 km across would be 25 km.
  const double drawnMetres = (last - first + 1) * metres / map.MapWidth;
  EXPECT_NEAR(drawnMetres, bar.lengthKm * 1000, 0.01 * bar.lengthKm * 1000);
}

// Grid-zone labels and 100 km square letters as GeoConvert writes them.
TEST_F(PeerTest, MGRSLabelsEqualGeoConvert) {
  if (!tvtest::HaveCommand("GeoConvert")) TV_ORACLE_MISSING() << "GeoConvert is not installed";
  struct Cell { double lat, lon; };
  // South-west corners; adding half a degree moves each point inside its cell. The list takes in
  // the irregular zones: 56.5 N 3.5 E belongs to 32V rather than 31V, and 72.5 N 9.5 E to 33X.
  const Cell cells[] = {{40, -78}, {-40, 150}, {56, 0}, {56, 3}, {72, 9}, {72, 33}, {0, -180}, {-80, 174}, {48, 6}};
  std::string input;
  for (auto c : cells) input += std::to_string(c.lat + 0.5) + " " + std::to_string(c.lon + 0.5) + "\n";
  auto out = Peer("GeoConvert -m -p -5", input);
  ASSERT_EQ(out.size(), std::size(cells));
  for (std::size_t k = 0; k < out.size(); ++k) {
    // GeoConvert writes zones below 10 with a leading zero.
    if (out[k].size() > 2 && out[k][0] == '0') out[k].erase(0, 1);
    const std::string gzd = tv::GridZoneDesignator(cells[k].lat + 0.5, cells[k].lon + 0.5);
    EXPECT_EQ(out[k].substr(0, gzd.size()), gzd) << cells[k].lat << "," << cells[k].lon;
    // The square letters of the cell's 100 km square.
    tv::tDatumRecord d = tv::WGS84Datum;
    const double lon = cells[k].lon + 0.5, lat = cells[k].lat + 0.5;
    // Dropping the trailing band letter leaves the zone number, so 18T gives 18.
    tv::SetUTMZone(d, std::stoi(gzd.substr(0, gzd.size() - 1)));
    const auto [e, n] = tv::LatLongToUTM(d, {lat, lon});
    const std::string ref = tv::UTMToMGRS(lat < 0 ? 'S' : 'N', 2, d, {e, n});
    ASSERT_GE(ref.size(), 4u);
    // The reference ends in two square letters and two digits, so the letters start four
    // characters from its end. In GeoConvert's text they follow the zone designator directly.
    EXPECT_EQ(ref.substr(ref.size() - 4, 2), out[k].substr(gzd.size(), 2)) << out[k];
  }
}

// On a UTM DEM distance and bearing are those of GeoConvert's UTM
// positions to the millimetre.
TEST_F(PeerTest, MeasureOnUTMDEMMatchesGeoConvert) {
  if (!tvtest::HaveCommand("GeoConvert")) TV_ORACLE_MISSING() << "GeoConvert is not installed";
  const int slot = AddGrid(400, 400, [](int, int) { return 100; });
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  struct Pair { double lat1, lon1, lat2, lon2; };
  const Pair pairs[] = {{36.15, -116.95, 36.2, -116.9}, {36.2, -116.99, 36.13, -116.93}, {36.14, -116.92, 36.141, -116.92}};
  for (auto p : pairs) {
    // Zone 11 is forced so both positions share one grid and can be subtracted.
    auto out = Peer("GeoConvert -u -z 11 -p 6", std::to_string(p.lat1) + " " + std::to_string(p.lon1) + "\n" +
                                                   std::to_string(p.lat2) + " " + std::to_string(p.lon2) + "\n");
    ASSERT_EQ(out.size(), 2u);
    std::string z;
    double e1, n1, e2, n2;
    std::istringstream(out[0]) >> z >> e1 >> n1;
    std::istringstream(out[1]) >> z >> e2 >> n2;
    double km, bearing;
    const auto [c1, r1] = dem.LatLongToGrid({p.lat1, p.lon1});
    const auto [c2, r2] = dem.LatLongToGrid({p.lat2, p.lon2});
    tv::DistanceAndBearing(dem, c1, r1, c2, r2, km, bearing);
    EXPECT_NEAR(km * 1000, std::hypot(e2 - e1, n2 - n1), 0.001);
    double want = std::atan2(e2 - e1, n2 - n1) * 180 / M_PI;
    // Brings the angle into 0 to 360. The third pair runs north along a meridian east of the
    // zone's central one, so its easting shrinks a little and the bearing lands just under 360.
    if (want < 0) want += 360;
    EXPECT_NEAR(bearing, want, 1e-4);
  }
}

// A lat/long DEM 10 degrees wide: great-circle distance (111 km a degree)
// within 0.5 % and the starting azimuth within 0.5 degrees of GeodSolve.
TEST_F(PeerTest, MeasureOnWideLatLongDEMAgreesWithGeodSolve) {
  if (!tvtest::HaveCommand("GeodSolve")) TV_ORACLE_MISSING() << "GeodSolve is not installed";
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  dem.DEMHeader.ColCount = 11;
  dem.DEMHeader.RowCount = 11;
  dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 60;  // one degree in arc minutes
  dem.DEMHeader.XYUnits = 2;
  dem.DEMHeader.GridKind = tv::kLatLongBasedGrid;
  // The corner is in arc minutes like the spacing: -6000 is 100 W and 2100 is 35 N. Eleven posts
  // span ten one-degree steps, so the grid ends at 90 W and 45 N.
  dem.DEMHeader.SWCornerX = -100 * 60;
  dem.DEMHeader.SWCornerY = 35 * 60;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMName = "WIDE";
  // The counts must be in the header before the grid is allocated, and the heights set before the
  // extremes are computed.
  ASSERT_TRUE(dem.AllocateGrid());
  for (int c = 0; c < 11; ++c)
    for (int r = 0; r < 11; ++r) dem.SetZ(c, r, 500);
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  ASSERT_NEAR(dem.LongExtent, 10, 1e-9);
  struct Pair { double c1, r1, c2, r2; };
  const Pair pairs[] = {{0, 0, 10, 10}, {0, 5, 10, 5}, {2, 9, 8, 1}, {10, 0, 0, 3}};
  for (auto p : pairs) {
    const auto [lat1, lon1] = dem.GridToLatLong({p.c1, p.r1});
    const auto [lat2, lon2] = dem.GridToLatLong({p.c2, p.r2});
    auto out = Peer("GeodSolve -i", std::to_string(lat1) + " " + std::to_string(lon1) + " " +
                                        std::to_string(lat2) + " " + std::to_string(lon2) + "\n");
    ASSERT_EQ(out.size(), 1u);
    double az1, az2, metres;
    std::istringstream(out[0]) >> az1 >> az2 >> metres;
    // GeodSolve gives westward azimuths as negative, as for the last pair, while the bearing
    // compared with it runs from 0 to 360.
    if (az1 < 0) az1 += 360;
    double km, bearing;
    tv::DistanceAndBearing(dem, p.c1, p.r1, p.c2, p.r2, km, bearing);
    EXPECT_NEAR(km * 1000, metres, 0.005 * metres);
    EXPECT_NEAR(bearing, az1, 0.5);
  }
}

}  // namespace

namespace {

// The datum shift tool's second-datum position within 0.1 m of cs2cs's
// three-parameter shift of the same point.
TEST_F(PeerTest, DatumShiftAgreesWithCs2cs) {
  if (!tvtest::HaveCommand("cs2cs")) TV_ORACLE_MISSING() << "cs2cs is not installed";
  for (const char* code : {"NAS-C", "WGS72"}) {
    tv::tDatumRecord d;
    tv::DefineDatum(code, 11, d);
    char to[256];
    // The ellipsoid and the three shifts come from the program's own datum record, so the
    // comparison tests the shift calculation and not the table values.
    std::snprintf(to, sizeof to, "+proj=longlat +a=%.4f +rf=%.9f +towgs84=%d,%d,%d +no_defs", d.a, d.invFlattening,
                  d.dX, d.dY, d.dZ);
    struct P { double lat, lon; };
    const P points[] = {{36.1, -117.0}, {44.9, -93.2}, {30.3, -81.6}, {47.6, -122.3}};
    std::string input;
    // PROJ takes longitude first here, and its output is read back in that order.
    for (auto p : points) input += std::to_string(p.lon) + " " + std::to_string(p.lat) + "\n";
    auto out = Peer(std::string("cs2cs -f %.10f +proj=longlat +ellps=WGS84 +towgs84=0,0,0 +no_defs +to ") + to,
                    input);
    ASSERT_EQ(out.size(), std::size(points)) << code;
    for (std::size_t k = 0; k < out.size(); ++k) {
      double lon2, lat2;
      std::istringstream(out[k]) >> lon2 >> lat2;
      const tv::tDatumShift s = tv::DatumShiftAt("WGS84", code, points[k].lat, points[k].lon);
      // Degrees become metres at about 111320 to a degree, with longitude shrunk by the cosine of
      // the latitude. A latitude difference of 0.000001 degrees is about 0.11 m, already over the
      // limit.
      const double north = (s.lat2 - lat2) * 111320, east = (s.lon2 - lon2) * 111320 * std::cos(lat2 * M_PI / 180);
      EXPECT_LT(std::hypot(north, east), 0.1) << code << " at " << points[k].lat << "," << points[k].lon;
      EXPECT_EQ(s.lines.size(), 4u);
    }
  }
}

}  // namespace
