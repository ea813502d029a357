// Albers equal-area (0) and Lambert conformal (18) conics on the ellipsoid
// (the sphere as the limit e = 0). A cone whose parallels lie symmetric about
// the equator degenerates into a cylinder and is refused.
#include <cmath>

#include "geodesy/projection_families.h"

namespace tv {
namespace {

double ConeSign(const tProjectionConstants& k) { return k.n < 0 ? -1.0 : 1.0; }

// Polar radius and angle of a map point about the cone's apex; rho carries
// the sign of n so that southern cones invert like northern ones.
void ApexPolar(const tProjectionConstants& k, double x, double y, double& rho, double& theta) {
  const double s = ConeSign(k);
  rho = s * std::hypot(x, k.rho0 - y);
  // For n below zero, rho0 - y is negative on the central meridian, so without s on both arguments
  // the angle there would come out as pi instead of 0.
  theta = std::atan2(s * x, s * (k.rho0 - y));
}

bool AlbersForward(const tProjectionConstants& k, double phi, double dLambda, double& x,
                   double& y) {
  // From set-up, inner equals m1 squared at phi1, so rho there is a * m1 / n and that parallel
  // keeps its true length. Dividing by n gives rho the sign that ApexPolar restores.
  const double inner = k.C - k.n * AuthalicQ(phi, k.e);
  if (inner < 0) return false;
  const double rho = k.a * std::sqrt(inner) / k.n;
  const double theta = k.n * dLambda;
  x = rho * std::sin(theta);
  y = k.rho0 - rho * std::cos(theta);
  return true;
}

bool AlbersInverse(const tProjectionConstants& k, double x, double y, double& phi,
                   double& dLambda) {
  double rho, theta;
  ApexPolar(k, x, y, rho, theta);
  dLambda = theta / k.n;
  // The unrolled cone fills only n of a full turn; the rest of the plane is a gap. With n = 0.6
  // the map ends at theta = 108 degrees, so a point at 120 degrees would need dLambda = 200 and is
  // refused.
  if (std::fabs(dLambda) > kPi + 1e-9) return false;
  const double q = (k.C - rho * rho * k.n * k.n / (k.a * k.a)) / k.n;
  const double qPole = AuthalicQ(kHalfPi, k.e);
  // The poles map to arcs, not to the apex, so points between the pole's arc and the apex belong
  // to no latitude. On a sphere with parallels 29.5 and 45.5 the apex gives q = 2.24, above the
  // limit of 2.
  if (std::fabs(q) > qPole * (1 + 1e-12)) return false;
  // Settled here because the iteration below divides by cos(p), which vanishes at the pole.
  if (std::fabs(q) >= qPole * (1 - 1e-15)) {
    phi = std::copysign(kHalfPi, q);
    return true;
  }
  double p = std::asin(q / 2);
  // The series of steps divides by 2e; on a sphere q is 2 sin(phi), so the arcsine is already
  // exact.
  if (k.e < 1e-7) {
    phi = p;
    return true;
  }
  const double e2 = k.e2;
  for (int i = 0; i < 30; ++i) {
    const double s = std::sin(p), c = std::cos(p);
    const double w = 1 - e2 * s * s;
    // Newton step: the remaining error in q over its derivative by latitude.
    const double step = w * w / (2 * c) *
                        (q / (1 - e2) - s / w + std::log((1 - k.e * s) / (1 + k.e * s)) / (2 * k.e));
    if (std::isnan(step)) return false;
    p += step;
    if (std::fabs(step) < 1e-14) break;
  }
  phi = p;
  return true;
}

bool LambertForward(const tProjectionConstants& k, double phi, double dLambda, double& x,
                    double& y) {
  // The pole the cone opens towards lies at infinity.
  if (std::fabs(phi) > kHalfPi - 1e-10 && phi * k.n <= 0) return false;
  const double rho = k.a * k.F * std::pow(ConformalT(phi, k.e), k.n);
  const double theta = k.n * dLambda;
  x = rho * std::sin(theta);
  y = k.rho0 - rho * std::cos(theta);
  return true;
}

bool LambertInverse(const tProjectionConstants& k, double x, double y, double& phi,
                    double& dLambda) {
  double rho, theta;
  ApexPolar(k, x, y, rho, theta);
  dLambda = theta / k.n;
  if (std::fabs(dLambda) > kPi + 1e-9) return false;
  // The apex is the pole on the side of n. For negative n the power below would turn zero into
  // infinity.
  if (rho == 0) {
    phi = std::copysign(kHalfPi, k.n);
    return true;
  }
  // rho and F both carry the sign of n, so the base is positive.
  const double t = std::pow(rho / (k.a * k.F), 1 / k.n);
  return LatitudeFromT(t, k.e, phi);
}

}  // namespace

bool SetUpConic(tProjectionConstants& k, std::string& problem) {
  // Written as a negated test so that NaN is refused too.
  if (!(std::fabs(k.phi1) < kHalfPi - 1e-10 && std::fabs(k.phi2) < kHalfPi - 1e-10)) {
    problem = "a standard parallel lies at a pole";
    return false;
  }
  // Equal parallels would make both formulas for n zero over zero.
  const bool tangent = std::fabs(k.phi1 - k.phi2) < 1e-10;
  const double m1 = ParallelRadius(k.phi1, k.e2), m2 = ParallelRadius(k.phi2, k.e2);
  k.m1 = m1;
  if (k.type == kProjAlbers) {
    const double q1 = AuthalicQ(k.phi1, k.e), q2 = AuthalicQ(k.phi2, k.e);
    // One standard parallel: the limit of the secant formula is sin(phi1).
    k.n = tangent ? std::sin(k.phi1) : (m1 * m1 - m2 * m2) / (q2 - q1);
    if (!(std::fabs(k.n) > 1e-10)) {
      problem = "the standard parallels lie symmetric about the equator";
      return false;
    }
    k.C = m1 * m1 + k.n * q1;
    const double inner = k.C - k.n * AuthalicQ(k.phi0, k.e);
    if (inner < 0) {
      problem = "the origin lies beyond the cone";
      return false;
    }
    k.rho0 = k.a * std::sqrt(inner) / k.n;
    k.forward = AlbersForward;
    k.inverse = AlbersInverse;
  } else {
    const double t1 = ConformalT(k.phi1, k.e), t2 = ConformalT(k.phi2, k.e);
    k.n = tangent ? std::sin(k.phi1) : std::log(m1 / m2) / std::log(t1 / t2);
    if (!(std::fabs(k.n) > 1e-10)) {
      problem = "the standard parallels lie symmetric about the equator";
      return false;
    }
    k.t1 = t1;
    // Chosen so that rho at phi1 is a * m1 / n, the true length of that parallel.
    k.F = m1 / (k.n * std::pow(t1, k.n));
    if (std::fabs(k.phi0) > kHalfPi - 1e-10 && k.phi0 * k.n <= 0) {
      problem = "the origin lies at the pole the cone opens towards";
      return false;
    }
    // Puts y = 0 at phi0 on the central meridian.
    k.rho0 = k.a * k.F * std::pow(ConformalT(k.phi0, k.e), k.n);
    k.forward = LambertForward;
    k.inverse = LambertInverse;
  }
  return std::isfinite(k.n) && std::isfinite(k.rho0);
}

}  // namespace tv
