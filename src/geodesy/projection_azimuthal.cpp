// The azimuthal projections on the sphere (gnomonic 3, Lambert equal-area 5,
// orthographic 9, stereographic 13) and the inverse of the polar
// stereographic on the ellipsoid (10), whose forward shows nothing.
#include <cmath>

#include "geodesy/projection_families.h"

namespace tv {
namespace {

double CosC(const tProjectionConstants& k, double phi, double cosPhi, double cosDl) {
  return k.sinPhi0 * std::sin(phi) + k.cosPhi0 * cosPhi * cosDl;
}

// x, y of an azimuthal projection with radial factor kp.
void Place(const tProjectionConstants& k, double kp, double phi, double cosPhi, double dl,
           double cosDl, double& x, double& y) {
  x = kp * cosPhi * std::sin(dl);
  y = kp * (k.cosPhi0 * std::sin(phi) - k.sinPhi0 * cosPhi * cosDl);
}

bool GnomonicForward(const tProjectionConstants& k, double phi, double dl, double& x, double& y) {
  const double cp = std::cos(phi), cd = std::cos(dl), cc = CosC(k, phi, cp, cd);
  if (cc <= 0.0001) return false;  // the horizon lies at infinity
  Place(k, k.R / cc, phi, cp, dl, cd, x, y);
  return true;
}

bool LambertAzimuthalForward(const tProjectionConstants& k, double phi, double dl, double& x,
                             double& y) {
  const double cp = std::cos(phi), cd = std::cos(dl), cc = CosC(k, phi, cp, cd);
  if (cc < -0.001) return false;  // close to the antipode the map tears
  Place(k, k.R * std::sqrt(2 / (1 + cc)), phi, cp, dl, cd, x, y);
  return true;
}

bool OrthographicForward(const tProjectionConstants& k, double phi, double dl, double& x,
                         double& y) {
  const double cp = std::cos(phi), cd = std::cos(dl), cc = CosC(k, phi, cp, cd);
  if (cc < 0) return false;  // the far side of the globe
  Place(k, k.R, phi, cp, dl, cd, x, y);
  return true;
}

bool StereographicForward(const tProjectionConstants& k, double phi, double dl, double& x,
                          double& y) {
  const double cp = std::cos(phi), cd = std::cos(dl), cc = CosC(k, phi, cp, cd);
  if (cc < 0) return false;
  Place(k, 2 * k.R / (1 + cc), phi, cp, dl, cd, x, y);
  return true;
}

// The shared inverse once the angular distance c from the centre is known.
bool FromCentreDistance(const tProjectionConstants& k, double x, double y, double rho, double c,
                        double& phi, double& dl) {
  if (rho == 0) {
    phi = k.phi0;
    dl = 0;
    return true;
  }
  const double sc = std::sin(c), cc = std::cos(c);
  const double s = cc * k.sinPhi0 + y * sc * k.cosPhi0 / rho;
  phi = std::asin(std::fmax(-1.0, std::fmin(1.0, s)));
  dl = std::atan2(x * sc, rho * k.cosPhi0 * cc - y * k.sinPhi0 * sc);
  return true;
}

bool GnomonicInverse(const tProjectionConstants& k, double x, double y, double& phi, double& dl) {
  const double rho = std::hypot(x, y);
  return FromCentreDistance(k, x, y, rho, std::atan(rho / k.R), phi, dl);
}

bool LambertAzimuthalInverse(const tProjectionConstants& k, double x, double y, double& phi,
                             double& dl) {
  const double rho = std::hypot(x, y), s = rho / (2 * k.R);
  if (s > 1 + 1e-12) return false;
  return FromCentreDistance(k, x, y, rho, 2 * std::asin(std::fmin(1.0, s)), phi, dl);
}

bool OrthographicInverse(const tProjectionConstants& k, double x, double y, double& phi,
                         double& dl) {
  const double rho = std::hypot(x, y), s = rho / k.R;
  if (s > 1 + 1e-12) return false;
  return FromCentreDistance(k, x, y, rho, std::asin(std::fmin(1.0, s)), phi, dl);
}

bool StereographicInverse(const tProjectionConstants& k, double x, double y, double& phi,
                          double& dl) {
  const double rho = std::hypot(x, y);
  return FromCentreDistance(k, x, y, rho, 2 * std::atan(rho / (2 * k.R)), phi, dl);
}

bool PolarForward(const tProjectionConstants&, double, double, double&, double&) { return false; }

// Polar stereographic on the ellipsoid with phi0 as the latitude of true
// scale; its sign chooses the pole. The central meridian points down from
// the north pole and up from the south pole.
bool PolarInverse(const tProjectionConstants& k, double x, double y, double& phi, double& dl) {
  const double s = k.polarSign;
  const double rho = std::hypot(x, y);
  double p = 0;
  if (!LatitudeFromT(rho / k.polarFactor, k.e, p)) return false;
  phi = s * p;
  dl = rho == 0 ? 0 : (s > 0 ? std::atan2(x, -y) : std::atan2(x, y));
  return true;
}

}  // namespace

bool SetUpAzimuthal(tProjectionConstants& k, std::string& problem) {
  switch (k.type) {
    case kProjGnomonic:
      k.forward = GnomonicForward;
      k.inverse = GnomonicInverse;
      break;
    case kProjLambertAzimuthal:
      k.forward = LambertAzimuthalForward;
      k.inverse = LambertAzimuthalInverse;
      break;
    case kProjOrthographic:
      k.forward = OrthographicForward;
      k.inverse = OrthographicInverse;
      break;
    case kProjStereographic:
      k.forward = StereographicForward;
      k.inverse = StereographicInverse;
      break;
    default: {
      k.polarSign = k.phi0 >= 0 ? 1 : -1;
      const double phiC = std::fabs(k.phi0), e = k.e;
      // At the pole itself t and m both vanish; the limit of their ratio
      // gives the scale-one-at-the-pole factor.
      const double poleRatio =
          2 * k.a / std::sqrt(std::pow(1 + e, 1 + e) * std::pow(1 - e, 1 - e));
      if (phiC > kHalfPi - 1e-10)
        k.polarFactor = poleRatio;
      else
        k.polarFactor = k.a * ParallelRadius(phiC, k.e2) / ConformalT(phiC, e);
      k.m1 = poleRatio;  // for the point scale at the pole
      k.forward = PolarForward;
      k.inverse = PolarInverse;
      break;
    }
  }
  if (!(k.R > 0)) {
    problem = "the globe scale is not positive";
    return false;
  }
  return true;
}

}  // namespace tv
