#include "import/tiff_projection.h"

#include <cmath>

#include "geodesy/transverse_mercator.h"

namespace tv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRadExact = kPi / 180;

// The shared transverse Mercator core on the parameters' ellipsoid.
class tTransverseMercatorProjection : public tDEMProjectionBase {
public:
  explicit tTransverseMercatorProjection(const tTransverseMercatorParameters& p) {
    const double f = p.inverseFlattening > 0 ? 1 / p.inverseFlattening : 0;
    tm_ = MakeTMConstants(p.semiMajorM, f * (2 - f), p.scaleAtOrigin,
                          p.originLatDeg * kDegToRadExact, p.centralMeridianDeg * kDegToRadExact,
                          p.falseEastingM, p.falseNorthingM);
  }
  bool Forward(double latRad, double lonRad, double& x, double& y) const override {
    // The series hold within a few degrees of the central meridian; far
    // beyond it there is no point on such a grid.
    double dLambda = std::remainder(lonRad - tm_.lambda0, 2 * kPi);
    if (std::fabs(latRad) > kPi / 2 || std::fabs(dLambda) > 0.5) return false;
    TMForward<double>(tm_, latRad, dLambda, x, y);
    return std::isfinite(x) && std::isfinite(y);
  }
  bool Inverse(double x, double y, double& latRad, double& lonRad) const override {
    double dLambda = 0;
    if (!TMInverse<double>(tm_, x, y, latRad, dLambda)) return false;
    lonRad = tm_.lambda0 + dLambda;
    return std::isfinite(latRad) && std::isfinite(lonRad);
  }

private:
  tTMConstants tm_;
};

// x = a lambda, y = a ln tan(pi/4 + phi/2), on the WGS84 axis.
class tWebMercatorProjection : public tDEMProjectionBase {
public:
  bool Forward(double latRad, double lonRad, double& x, double& y) const override {
    // The map stops short of the poles, as web maps do.
    constexpr double kLatLimitRad = 85.06 * kDegToRadExact;
    if (!(std::fabs(latRad) <= kLatLimitRad)) return false;
    x = kA * std::remainder(lonRad, 2 * kPi);
    y = kA * std::log(std::tan(kPi / 4 + latRad / 2));
    return std::isfinite(x) && std::isfinite(y);
  }
  bool Inverse(double x, double y, double& latRad, double& lonRad) const override {
    if (!(std::fabs(x) <= kPi * kA * 1.01 && std::fabs(y) <= 4 * kPi * kA)) return false;
    lonRad = x / kA;
    latRad = kPi / 2 - 2 * std::atan(std::exp(-y / kA));
    return std::isfinite(latRad) && std::isfinite(lonRad);
  }

private:
  static constexpr double kA = 6378137.0;
};

}  // namespace

std::unique_ptr<tDEMProjectionBase> MakeWebMercatorProjection() {
  return std::make_unique<tWebMercatorProjection>();
}

bool TransverseMercatorOfCode(int epsgCode, tTransverseMercatorParameters& p,
                              std::string& geographicName) {
  constexpr double kGRS80A = 6378137.0, kGRS80InvF = 298.257222101;
  switch (epsgCode) {
    case 2193:  // NZGD2000 / New Zealand Transverse Mercator 2000
      p = {kGRS80A, kGRS80InvF, 0, 173, 0.9996, 1600000, 10000000};
      geographicName = "NZGD2000";
      return true;
    case 3006:  // SWEREF99 TM
      p = {kGRS80A, kGRS80InvF, 0, 15, 0.9996, 500000, 0};
      geographicName = "SWEREF99";
      return true;
    case 2180:  // ETRS89 / Poland CS92
      p = {kGRS80A, kGRS80InvF, 0, 19, 0.9993, 500000, -5300000};
      geographicName = "ETRS89";
      return true;
    default: return false;
  }
}

bool CheckTransverseMercator(const tTransverseMercatorParameters& p, std::string& why) {
  if (!(p.semiMajorM > 6e6 && p.semiMajorM < 7e6)) return why = "the ellipsoid's semi-major axis is not an Earth's", false;
  if (!(p.inverseFlattening == 0 || (p.inverseFlattening > 100 && p.inverseFlattening < 1000)))
    return why = "the ellipsoid's flattening is not an Earth's", false;
  if (!(std::fabs(p.originLatDeg) < 90 && std::fabs(p.centralMeridianDeg) <= 360))
    return why = "the projection's origin is not on the globe", false;
  if (!(p.scaleAtOrigin > 0.5 && p.scaleAtOrigin < 2)) return why = "the projection's scale is not usable", false;
  if (!(std::isfinite(p.falseEastingM) && std::isfinite(p.falseNorthingM) &&
        std::fabs(p.falseEastingM) < 1e8 && std::fabs(p.falseNorthingM) < 1e8))
    return why = "the projection's false origin is not usable", false;
  return true;
}

std::unique_ptr<tDEMProjectionBase> MakeTransverseMercatorProjection(
    const tTransverseMercatorParameters& p) {
  return std::make_unique<tTransverseMercatorProjection>(p);
}

}  // namespace tv
