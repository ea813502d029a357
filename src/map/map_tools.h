// The computations of the map window's measuring tools, shared with the
// batch tool: distance and bearing, average slope, horizon search, the
// earth-curvature drop, quadrant bearings and point classes. Positions are
// grid positions (column, row) of one DEM.
#pragma once

#include <string>

namespace tv {

class tDEMDataSet;

// Lat/long DEMs at most this wide measure on UTM positions; wider ones on
// the sphere.
constexpr double kPlanarMeasureLongExtent = 5.2;
// Quadrant bearings are left empty on lat/long DEMs wider than this.
constexpr double kQuadrantBearingLongExtent = 2.5;

// Distance (km) and bearing (degrees clockwise from grid north, 0..360).
// On a UTM DEM or a lat/long DEM at most 5.2 degrees wide: the plane
// distance and bearing of the UTM positions. Wider lat/long DEMs: the
// great-circle angle in degrees times 111 km, and the great circle's
// starting azimuth (due north when the points coincide).
void DistanceAndBearing(const tDEMDataSet& dem, double c1, double r1, double c2, double r2,
                        double& km, double& bearing);

// "N45E", "S 5W", "N0E": an azimuth as a quadrant bearing.
std::string QuadrantBearing(double azimuth);

// Drop of the earth's surface (m) at `metres` from the viewer by the
// CurvatureMethod code (0 None, 1 TM5-441, 2 Radio with the refraction
// factor k, 3 Yoeli).
double CurvatureDrop(double metres, int method, double refractionK);
const char* CurvatureMethodName(int method);

// Average slope between two points: |z1 - z2| * 100 / d. False (and
// `reason` set) when the points coincide or an elevation is missing.
struct tAverageSlope {
  double percent = 0, degrees = 0, metres = 0, z1 = 0, z2 = 0;
};
bool AverageSlope(const tDEMDataSet& dem, double c1, double r1, double c2, double r2,
                  tAverageSlope& out, std::string& reason);

// Elevation at a grid position in the DEM's units times its factor; false
// off the grid or missing.
bool ElevationAt(const tDEMDataSet& dem, double col, double row, double& z);

// The highest angle seen from `col, row` along `azimuth` (degrees) out to
// `maxMetres`: steps of a quarter of the two spacings, interpolated
// elevations lowered by the curvature drop. The ray stops at the grid
// edge; missing points are passed over. `found` is false when no point
// along the ray had an elevation (or the viewpoint has none).
struct tHorizon {
  bool found = false;
  double angle = 0;     // degrees
  double distance = 0;  // metres to the blocking point
  double col = 0, row = 0;
};
tHorizon HorizonSearch(const tDEMDataSet& dem, double col, double row, double azimuth,
                       double maxMetres, int curvatureMethod, double refractionK);

// The table of the horizon blocking tool, one line per azimuth: false with
// `reason` for a step of 0 or less (or above 360) or a reach that is not a
// positive finite distance.
bool ValidHorizonRequest(double stepDegrees, double reachMetres, std::string& reason);

// "Missing", "Edge", "Flat", "Pit", "Peak", "Ridge", "Valley" or "Other"
// from the 3 x 3 neighbourhood of a grid point.
std::string PointClassName(const tDEMDataSet& dem, int col, int row);

}  // namespace tv

#include <vector>

namespace tv {

// The text of "Horizon Blocking Angles" for the point at (col, row):
// a heading line `pointText`, an empty line, the column heads and one line
// per azimuth 0, step, 2 step, ... below 360. The rays are handed back
// when `rays` is given.
std::vector<std::string> HorizonBlockingTable(const tDEMDataSet& dem, double col, double row,
                                              double step, double reachMetres,
                                              const std::string& pointText,
                                              std::vector<tHorizon>* rays = nullptr);

}  // namespace tv
