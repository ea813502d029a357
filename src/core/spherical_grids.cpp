/*
 * Converts between latitude and longitude in degrees and plane metres, with closed formulas on a
 * sphere and, for polar stereographic grids, an iteration on an ellipsoid. Each forward and
 * inverse pair shares its constants, from the datum record or a fixed radius, so a point must go
 * back through the same ones. Nothing is kept between calls.
 */
#include "core/spherical_grids.h"

#include <cmath>

namespace tv {

namespace {
constexpr double kHalfPi = 90.0 * kDegToRad;
}

std::optional<tEastNorthM> SphericalTMForward(const tDatumRecord& r, tLatLongDeg position) {
  const double ak0 = r.a * r.k0;
  if (!(ak0 > 0)) return std::nullopt;
  const double phi = position.latDeg * kDegToRad;
  const double dLambda = position.lonDeg * kDegToRad - r.centralMeridian;
  const double b = std::cos(phi) * std::sin(dLambda);
  if (!(std::fabs(b) < 1.0)) return std::nullopt;  // on the edge: not projectable
  const double c = std::cos(dLambda);
  const double t = std::tan(phi);
  // A quarter turn from the central meridian the quotient t / c does not exist, so its limit is
  // used: 90 degrees with the sign of the latitude.
  const double along = c == 0 ? std::copysign(kHalfPi, t) : std::atan(t / c);
  return tEastNorthM{0.5 * ak0 * std::log((1 + b) / (1 - b)), ak0 * (along - r.lat0)};
}

std::optional<tLatLongDeg> SphericalTMInverse(const tDatumRecord& r, tEastNorthM plane) {
  const double x = plane.eastingM, y = plane.northingM;
  const double ak0 = r.a * r.k0;
  if (!(ak0 > 0)) return std::nullopt;
  const double d = y / ak0 + r.lat0;
  const double cd = std::cos(d);
  const double sh = std::sinh(x / ak0);
  double s = std::sin(d) / std::cosh(x / ak0);
  if (s > 1) s = 1;
  if (s < -1) s = -1;
  const double latDeg = std::asin(s) / kDegToRad;
  const double dl = cd == 0 ? std::copysign(kHalfPi, sh) : std::atan(sh / cd);
  return tLatLongDeg{latDeg, (r.centralMeridian + dl) / kDegToRad};
}

std::optional<tEastNorthM> SphericalMercatorForward(tLatLongDeg position) {
  const double t = std::tan((45.0 + position.latDeg / 2) * kDegToRad);
  if (!(t > 0) || !std::isfinite(t)) return std::nullopt;
  double lon = position.lonDeg;
  // -10 becomes 350, so eastings start at 0 and grow eastward; the inverse does not fold them back
  // and returns 350.
  if (lon < 0) lon += 360;
  return tEastNorthM{lon * kDegToRad * kMercatorGridRadius, kMercatorGridRadius * std::log(t)};
}

tLatLongDeg SphericalMercatorInverse(tEastNorthM plane) {
  return {std::atan(std::sinh(plane.northingM / kMercatorGridRadius)) / kDegToRad,
          plane.eastingM / kMercatorGridRadius / kDegToRad};
}

tLatLongDeg PolarStereoInverse(tEastNorthM plane) {
  const double x = plane.eastingM, y = plane.northingM;
  const double a = 6378137.0;
  const double e2 = 0.00669438;
  const double e = std::sqrt(e2);
  const double phiC = 75.0 * kDegToRad;
  const double sinC = std::sin(phiC);
  const double mc = std::cos(phiC) / std::sqrt(1 - e2 * sinC * sinC);
  // 37.5 is half the standard parallel above and must change with it.
  const double tc = std::tan((45.0 - 37.5) * kDegToRad) /
                    std::pow((1 - e * sinC) / (1 + e * sinC), e / 2);
  const double rho = std::sqrt(x * x + y * y);
  const double t = rho * tc / (a * mc);
  // The first guess treats the earth as a sphere; each pass then puts the ellipsoid's correction
  // in.
  double phi = kHalfPi - 2 * std::atan(t);
  for (int i = 0; i < kPolarStereoMaxIterations; ++i) {
    const double s = e * std::sin(phi);
    const double next = kHalfPi - 2 * std::atan(t * std::pow((1 - s) / (1 + s), e / 2));
    const bool settled = std::fabs(next - phi) < 1e-6;
    phi = next;
    if (settled || !std::isfinite(phi)) break;
  }
  const double lat = phi / kDegToRad;
  double lon;
  if (std::fabs(y) <= 0.0001) {
    lon = x > 0 ? 90.0 : -90.0;
  } else {
    // Longitude 0 points along negative y: x = 1, y = -1 gives 45 + 180 + 180 = 405, folded to 45.
    lon = std::atan(-x / y) / kDegToRad + 180.0;
    if (y < 0) lon += 180.0;
    if (lon > 180.0) lon -= 360.0;
  }
  return {lat, lon};
}

}  // namespace tv
