/*
 * Converts between latitude and longitude in degrees and grid metres, using sphere formulas for
 * both Mercator kinds and an ellipsoid with iteration for the polar inverse. No state is kept; a
 * forward function and its inverse agree because they use the same radius and origin. Datum record
 * angles are in radians, so each function converts at its borders.
 */
#include "core/spherical_grids.h"

#include <cmath>

namespace tv {

namespace {
constexpr double kHalfPi = 90.0 * kDegToRad;
}

bool SphericalTMForward(const tDatumRecord& r, double lat, double lon, double& x, double& y) {
  const double ak0 = r.a * r.k0;
  if (!(ak0 > 0)) return false;
  const double phi = lat * kDegToRad;
  const double dLambda = lon * kDegToRad - r.centralMeridian;
  const double b = std::cos(phi) * std::sin(dLambda);
  if (!(std::fabs(b) < 1.0)) return false;  // on the edge: not projectable
  const double c = std::cos(dLambda);
  const double t = std::tan(phi);
  // Where the cosine is zero the quotient has no value, so its limit is used: a quarter turn with
  // the sign of the latitude.
  const double along = c == 0 ? std::copysign(kHalfPi, t) : std::atan(t / c);
  // This is the inverse hyperbolic tangent of b, which runs to infinity at b = ±1; hence the
  // earlier refusal.
  x = 0.5 * ak0 * std::log((1 + b) / (1 - b));
  y = ak0 * (along - r.lat0);
  return true;
}

bool SphericalTMInverse(const tDatumRecord& r, double x, double y, double& lat, double& lon) {
  const double ak0 = r.a * r.k0;
  if (!(ak0 > 0)) return false;
  const double d = y / ak0 + r.lat0;
  const double cd = std::cos(d);
  const double sh = std::sinh(x / ak0);
  double s = std::sin(d) / std::cosh(x / ak0);
  // Rounding can push s slightly past ±1, where asin would return NaN.
  if (s > 1) s = 1;
  if (s < -1) s = -1;
  lat = std::asin(s) / kDegToRad;
  const double dl = cd == 0 ? std::copysign(kHalfPi, sh) : std::atan(sh / cd);
  lon = (r.centralMeridian + dl) / kDegToRad;
  return true;
}

bool SphericalMercatorForward(double lat, double lon, double& x, double& y) {
  const double t = std::tan((45.0 + lat / 2) * kDegToRad);
  if (!(t > 0) || !std::isfinite(t)) return false;
  // Puts western longitudes after 180, so x runs on without a break there: -10 is projected as
  // 350. The inverse does not undo this and returns 350.
  if (lon < 0) lon += 360;
  x = lon * kDegToRad * kMercatorGridRadius;
  y = kMercatorGridRadius * std::log(t);
  return true;
}

void SphericalMercatorInverse(double x, double y, double& lat, double& lon) {
  lat = std::atan(std::sinh(y / kMercatorGridRadius)) / kDegToRad;
  lon = x / kMercatorGridRadius / kDegToRad;
}

void PolarStereoInverse(double x, double y, double& lat, double& lon) {
  const double a = 6378137.0;
  const double e2 = 0.00669438;
  const double e = std::sqrt(e2);
  const double phiC = 75.0 * kDegToRad;
  const double sinC = std::sin(phiC);
  const double mc = std::cos(phiC) / std::sqrt(1 - e2 * sinC * sinC);
  // 37.5 is half the standard parallel of 75 degrees. The ratio of mc to tc sets the scale so that
  // it is true on that parallel.
  const double tc = std::tan((45.0 - 37.5) * kDegToRad) /
                    std::pow((1 - e * sinC) / (1 + e * sinC), e / 2);
  const double rho = std::sqrt(x * x + y * y);
  const double t = rho * tc / (a * mc);
  // The first value ignores the eccentricity. The exact formula has the latitude on both sides, so
  // the loop feeds each result back until it changes by less than 1e-6 radians. At the pole t is 0
  // and the latitude is 90 at once.
  double phi = kHalfPi - 2 * std::atan(t);
  for (int i = 0; i < kPolarStereoMaxIterations; ++i) {
    const double s = e * std::sin(phi);
    const double next = kHalfPi - 2 * std::atan(t * std::pow((1 - s) / (1 + s), e / 2));
    const bool settled = std::fabs(next - phi) < 1e-6;
    phi = next;
    if (settled || !std::isfinite(phi)) break;
  }
  lat = phi / kDegToRad;
  // Near y = 0 the quotient -x / y is unusable, so the sign of x decides. The pole itself, x = y =
  // 0, gets longitude -90.
  if (std::fabs(y) <= 0.0001) {
    lon = x > 0 ? 90.0 : -90.0;
  } else {
    // atan covers only half a turn, so the sign of y selects the other half. For x = 1, y = -1 it
    // gives 45 + 180 + 180 = 405, brought back to 45; x = 0, y = 1 gives 180.
    lon = std::atan(-x / y) / kDegToRad + 180.0;
    if (y < 0) lon += 180.0;
    if (lon > 180.0) lon -= 360.0;
  }
}

}  // namespace tv
