// The cylinders: equidistant (2), Mercator on the sphere (6) and the
// ellipsoid (7), Miller (16) and equal-area (17). For 2 and 17 the latitude
// of origin serves as the standard parallel.
#include <cmath>

#include "geodesy/projection_families.h"

namespace tv {
namespace {

// Mercator and Miller cannot show the poles; they stop a tenth of a degree
// short of them.
constexpr double kMercatorLimit = 1.5697963268;

bool InLongitude(double dLambda) { return std::fabs(dLambda) <= kPi + 1e-9; }

bool EquidistantForward(const tProjectionConstants& k, double phi, double dl, double& x,
                        double& y) {
  x = k.a * dl * k.cosPhi0;
  y = k.a * phi;
  return true;
}
bool EquidistantInverse(const tProjectionConstants& k, double x, double y, double& phi,
                        double& dl) {
  phi = y / k.a;
  dl = x / (k.a * k.cosPhi0);
  return std::fabs(phi) <= kHalfPi + 1e-9 && InLongitude(dl);
}

bool MercatorForward(const tProjectionConstants& k, double phi, double dl, double& x, double& y) {
  if (std::fabs(phi) > kMercatorLimit) return false;
  x = k.a * dl;
  y = k.a * std::atanh(std::sin(phi));  // = ln tan(pi/4 + phi/2)
  return true;
}
bool MercatorInverse(const tProjectionConstants& k, double x, double y, double& phi, double& dl) {
  phi = std::atan(std::sinh(y / k.a));
  dl = x / k.a;
  return InLongitude(dl);
}

bool EllipsoidalMercatorForward(const tProjectionConstants& k, double phi, double dl, double& x,
                                double& y) {
  if (std::fabs(phi) > kMercatorLimit) return false;
  const double s = std::sin(phi);
  x = k.a * dl;
  // (a/2) ln(((1 + s)/(1 - s)) ((1 - e s)/(1 + e s))^e), without the
  // cancellation near the equator.
  y = k.a * (std::atanh(s) - k.e * std::atanh(k.e * s));
  return true;
}
bool EllipsoidalMercatorInverse(const tProjectionConstants& k, double x, double y, double& phi,
                                double& dl) {
  dl = x / k.a;
  return InLongitude(dl) && LatitudeFromT(std::exp(-y / k.a), k.e, phi);
}

bool MillerForward(const tProjectionConstants& k, double phi, double dl, double& x, double& y) {
  if (std::fabs(phi) > kMercatorLimit) return false;
  x = k.a * dl;
  y = 1.25 * k.a * std::atanh(std::sin(0.8 * phi));  // = 1.25 ln tan(pi/4 + 0.4 phi)
  return true;
}
bool MillerInverse(const tProjectionConstants& k, double x, double y, double& phi, double& dl) {
  phi = 2.5 * std::atan(std::exp(0.8 * y / k.a)) - 0.625 * kPi;
  dl = x / k.a;
  return InLongitude(dl);
}

bool EqualAreaForward(const tProjectionConstants& k, double phi, double dl, double& x, double& y) {
  x = k.a * dl * k.cosPhi0;
  y = k.a * std::sin(phi) / k.cosPhi0;
  return true;
}
bool EqualAreaInverse(const tProjectionConstants& k, double x, double y, double& phi,
                      double& dl) {
  const double s = y * k.cosPhi0 / k.a;
  if (std::fabs(s) > 1 + 1e-12) return false;
  phi = std::asin(std::fmax(-1.0, std::fmin(1.0, s)));
  dl = x / (k.a * k.cosPhi0);
  return InLongitude(dl);
}

}  // namespace

bool SetUpCylindrical(tProjectionConstants& k, std::string& problem) {
  switch (k.type) {
    case kProjEquidistantCylindrical:
    case kProjCylindricalEqualArea:
      if (!(std::fabs(k.cosPhi0) > 1e-10)) {
        problem = "the standard parallel lies at a pole";
        return false;
      }
      k.forward = k.type == kProjEquidistantCylindrical ? EquidistantForward : EqualAreaForward;
      k.inverse = k.type == kProjEquidistantCylindrical ? EquidistantInverse : EqualAreaInverse;
      return true;
    case kProjMercator:
      k.forward = MercatorForward;
      k.inverse = MercatorInverse;
      return true;
    case kProjMercatorEllipsoidal:
      // On a sphere the ellipsoid formulas reduce to the spherical ones.
      k.forward = k.e > 0 ? EllipsoidalMercatorForward : MercatorForward;
      k.inverse = k.e > 0 ? EllipsoidalMercatorInverse : MercatorInverse;
      return true;
    default:
      k.forward = MillerForward;
      k.inverse = MillerInverse;
      return true;
  }
}

}  // namespace tv
