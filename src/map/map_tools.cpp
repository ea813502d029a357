/*
 * Measures distances, slopes, horizons and terrain shape on one DEM. Positions arrive as columns
 * and rows and become projected metres, or latitude and longitude, before a distance is taken. The
 * average slope builds on the distance routine; the horizon table runs one ray search per azimuth,
 * which lowers the terrain by the curvature drop. Both read elevations through one function that
 * treats off-grid and missing points alike. Only the table reads the program settings, for the
 * curvature method and refraction factor, and hands them down as arguments.
 */
#include "map/map_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/dem_dataset.h"
#include "geodesy/datum.h"

namespace tv {

namespace {

// With dx as the first argument, atan2 measures clockwise from north: (1, 0) gives 90, and (-1, 0)
// gives -90, which becomes 270.
double CompassBearing(double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  double b = std::atan2(dx, dy) / kDegToRad;
  if (b < 0) b += 360;
  // A tiny negative angle plus 360 can round to exactly 360, which is turned into 0 here.
  if (b >= 360) b -= 360;
  return b;
}

// Grids not based on latitude and longitude are measured on the plane whatever their width.
bool PlanarMeasure(const tDEMDataSet& dem) {
  return !dem.DEMHeader.IsLatLongBased() || dem.LongExtent <= kPlanarMeasureLongExtent;
}

}  // namespace

void DistanceAndBearing(const tDEMDataSet& dem, double c1, double r1, double c2, double r2,
                        double& km, double& bearing) {
  if (PlanarMeasure(dem)) {
    const auto [e1, n1] = dem.GridToProjected({c1, r1});
    const auto [e2, n2] = dem.GridToProjected({c2, r2});
    km = std::hypot(e2 - e1, n2 - n1) / 1000;
    bearing = CompassBearing(e2 - e1, n2 - n1);
    return;
  }
  const auto [lat1, lon1] = dem.GridToLatLong({c1, r1});
  const auto [lat2, lon2] = dem.GridToLatLong({c2, r2});
  const double p1 = lat1 * kDegToRad, p2 = lat2 * kDegToRad, dl = (lon2 - lon1) * kDegToRad;
  const double dot = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
  // Rounding can push the cosine just past 1 for points close together, and acos would then return
  // NaN.
  km = std::acos(std::clamp(dot, -1.0, 1.0)) / kDegToRad * 111;
  // The starting azimuth of the great circle: a bearing of 0 for every
  // pair of points would send the user the wrong way.
  const double y = std::sin(dl) * std::cos(p2);
  const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
  // y is the eastward part and x the northward part, so they take the places of dx and dy.
  bearing = CompassBearing(y, x);
}

std::string QuadrantBearing(double a) {
  // lround rounds halves away from zero; the added 90 makes small negative angles round upwards
  // too, so -0.5 becomes 0 and not -1.
  long b = std::lround(a + 90) - 90;
  // The remainder keeps the sign in C++, so -30 needs the added 360 to become 330, written N30W.
  b %= 360;
  if (b < 0) b += 360;
  if (b == 0 || b == 360) return "N0E";
  char buf[16];
  // Due east and due west belong to the northern half, as N90E and N90W; 180 falls to the next
  // branch as S 0W.
  if (b <= 90 || b >= 270) {
    if (b >= 270)
      std::snprintf(buf, sizeof buf, "N%2ldW", std::lround(360.0 - b));
    else
      std::snprintf(buf, sizeof buf, "N%2ldE", b);
  } else if (b >= 180) {
    std::snprintf(buf, sizeof buf, "S%2ldW", b - 180);
  } else {
    std::snprintf(buf, sizeof buf, "S%2ldE", 180 - b);
  }
  return buf;
}

// The drop grows with the square of the distance: at 10 km, method 1 gives 6.76 m and method 3
// about 6.83 m. Method 2 returns 0 for a k of 0 or less, which avoids a division by zero.
double CurvatureDrop(double metres, int method, double k) {
  const double d = metres / 1000;
  switch (method) {
    case 1: return 0.0676 * d * d;
    case 2: return k > 0 ? d * d / (k * 12.75) : 0;
    case 3: return 0.87 * 1000 * d * d / 12740;
    default: return 0;
  }
}

const char* CurvatureMethodName(int method) {
  switch (method) {
    case 1: return "TM5-441";
    case 2: return "Radio";
    case 3: return "Yoeli";
    default: return "None";
  }
}

// On false, z may hold the missing value and must not be used.
bool ElevationAt(const tDEMDataSet& dem, double col, double row, double& z) {
  if (!dem.ElevAtPosition(col, row, z)) return false;
  return z < kMissingThreshold;
}

bool AverageSlope(const tDEMDataSet& dem, double c1, double r1, double c2, double r2,
                  tAverageSlope& out, std::string& reason) {
  double km, bearing;
  DistanceAndBearing(dem, c1, r1, c2, r2, km, bearing);
  out.metres = km * 1000;
  // Written as a negation so that a NaN distance is refused as well. It also protects the division
  // below.
  if (!(out.metres > 0)) {
    reason = "The two points are the same: no slope";
    return false;
  }
  if (!ElevationAt(dem, c1, r1, out.z1) || !ElevationAt(dem, c2, r2, out.z2)) {
    reason = "No elevation at one of the points: no slope";
    return false;
  }
  // The sign is dropped, so uphill and downhill read alike: 30 m over 600 m is 5 percent, or about
  // 2.86 degrees.
  out.percent = std::fabs(out.z1 - out.z2) * 100 / out.metres;
  out.degrees = std::atan(out.percent / 100) / kDegToRad;
  return true;
}

tHorizon HorizonSearch(const tDEMDataSet& dem, double col, double row, double azimuth,
                       double maxMetres, int method, double k) {
  tHorizon h;
  double z0;
  if (!ElevationAt(dem, col, row, z0)) return h;
  const auto [e0, n0] = dem.GridToProjected({col, row});
  // Half the mean spacing: 30 m by 30 m cells are sampled every 15 m.
  const double step = (dem.XSpacingM + dem.YSpacingM) / 4;
  // A step of 0 would keep the loop at the viewpoint forever, and an infinite reach would leave
  // only the grid edge to end it.
  if (!(step > 0) || !(maxMetres > 0) || !std::isfinite(maxMetres)) return h;
  const double s = std::sin(azimuth * kDegToRad), c = std::cos(azimuth * kDegToRad);
  // Low enough that the first point with an elevation replaces it, so a view that only falls away
  // still gets a negative angle.
  double best = -1000;
  for (long i = 1; i * step < maxMetres; ++i) {
    // Multiplied afresh rather than summed, so rounding errors do not build up along the ray.
    const double r = i * step;
    double z;
    // The ray ends where the grid ends.
    const auto [x, y] = dem.ProjectedToGrid({e0 + r * s, n0 + r * c});
    if (!dem.InsideGrid(x, y)) break;
    if (!ElevationAt(dem, x, y, z)) continue;
    // Compares tangents, which rise with the angle, so one arctangent at the end is enough. From
    // 100 m, a point at 150 m and 1000 m away gives 0.05 without a drop.
    const double t = (z - CurvatureDrop(r, method, k) - z0) / r;
    // The strict comparison keeps the nearest of equally high points.
    if (t > best) {
      best = t;
      h.found = true;
      h.distance = r;
      h.col = x;
      h.row = y;
    }
  }
  if (h.found) h.angle = std::atan(best) / kDegToRad;
  return h;
}

// The negated tests also refuse NaN. A step of 360 is allowed and gives the single azimuth 0.
bool ValidHorizonRequest(double step, double reach, std::string& reason) {
  if (!(step > 0) || !(step <= 360)) {
    reason = "The azimuth increment must be above 0 and at most 360 degrees";
    return false;
  }
  if (!(reach > 0) || !std::isfinite(reach)) {
    reason = "The distance to go out must be a positive distance";
    return false;
  }
  return true;
}

std::string PointClassName(const tDEMDataSet& dem, int col, int row) {
  const int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount;
  if (col < 0 || row < 0 || col >= cols || row >= rows) return "Edge";
  // Tested before the border, so a missing point on the outer row or column is Missing and not
  // Edge.
  if (dem.Z(col, row) >= kMissingThreshold) return "Missing";
  if (col == 0 || row == 0 || col == cols - 1 || row == rows - 1) return "Edge";
  int v[3][3];  // v[dy + 1][dx + 1], dy growing north
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int z = dem.Z(col + dx, row + dy);
      if (z >= kMissingThreshold) return "Edge";
      v[dy + 1][dx + 1] = z;
    }
  const int C = v[1][1];
  const int NW = v[2][0], N = v[2][1], NE = v[2][2], W = v[1][0], E = v[1][2], SW = v[0][0],
            S = v[0][1], SE = v[0][2];
  bool flat = true, pit = true, peak = true;
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx) {
      // The centre is skipped because it can be neither above nor below itself, which would rule
      // out every pit and peak.
      if (dx == 1 && dy == 1) continue;
      flat = flat && v[dy][dx] == C;
      pit = pit && C < v[dy][dx];
      peak = peak && C > v[dy][dx];
    }
  if (flat) return "Flat";
  if (pit) return "Pit";
  if (peak) return "Peak";
  auto above = [](int a, int m, int b) { return a < m && m > b; };
  auto below = [](int a, int m, int b) { return a > m && m < b; };
  // The first group finds a crest running north to south, the second one west to east. Rows of 1,
  // 5, 2 three times over are a ridge; no peak, since the centre only equals its north and south
  // neighbours. A diagonal crest fails both groups.
  if ((above(NW, N, NE) && above(W, C, E) && above(SW, S, SE)) ||
      (above(NW, W, SW) && above(N, C, S) && above(NE, E, SE)))
    return "Ridge";
  if ((below(NW, N, NE) && below(W, C, E) && below(SW, S, SE)) ||
      (below(NW, W, SW) && below(N, C, S) && below(NE, E, SE)))
    return "Valley";
  return "Other";
}

}  // namespace tv

#include "shell/settings.h"

namespace tv {

// The step must be above 0, which ValidHorizonRequest checks: with 0 the azimuth would never reach
// 360 and the loop would not end.
std::vector<std::string> HorizonBlockingTable(const tDEMDataSet& dem, double col, double row,
                                              double step, double reach,
                                              const std::string& pointText,
                                              std::vector<tHorizon>* rays) {
  const ProgramSettings& s = Settings();
  std::vector<std::string> lines = {pointText, "", " Azimuth  Horizon Angle  Blocking Distance",
                                    "  (\xB0)          (\xB0)             (m)", std::string(43, '-')};
  if (rays) rays->clear();
  const bool whole = step == std::floor(step);
  for (long i = 0;; ++i) {
    const double az = i * step;
    if (az >= 360) break;
    const tHorizon h = HorizonSearch(dem, col, row, az, reach, s.CurvatureMethod, s.RefractionK);
    // Rays without a blocking point are kept too, so entry i belongs to azimuth i times step.
    if (rays) rays->push_back(h);
    char buf[96];
    if (whole)
      std::snprintf(buf, sizeof buf, "%3.0f", az);
    else
      std::snprintf(buf, sizeof buf, "%7.3f", az);
    // The azimuth is copied out before buf is used again for the second half of the line.
    std::string line = buf;
    if (h.found)
      std::snprintf(buf, sizeof buf, "%16.2f%16.0f", h.angle, h.distance);
    else
      std::snprintf(buf, sizeof buf, "%s", "    no point found");
    lines.push_back(line + buf);
  }
  return lines;
}

}  // namespace tv
