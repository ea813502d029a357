// Ellipsoid terms shared by the conic, cylindrical and azimuthal families.
#include <cmath>

#include "geodesy/projection_families.h"

namespace tv {

double WrapPi(double angle) {
  if (!std::isfinite(angle) || (angle >= -kPi && angle <= kPi)) return angle;
  // fmod keeps the sign of its dividend, so a negative remainder needs a full turn added. In
  // degrees, 200 gives 380 mod 360 = 20 and then -160; -200 gives -20, then 340, then 160.
  double w = std::fmod(angle + kPi, 2 * kPi);
  if (w < 0) w += 2 * kPi;
  return w - kPi;
}

double ParallelRadius(double phi, double e2) {
  const double s = std::sin(phi);
  return std::cos(phi) / std::sqrt(1 - e2 * s * s);
}

double AuthalicQ(double phi, double e) {
  const double s = std::sin(phi);
  // The spherical limit of the ellipsoid formula (which divides by e).
  if (e < 1e-7) return 2 * s;
  const double e2 = e * e;
  return (1 - e2) * (s / (1 - e2 * s * s) - std::log((1 - e * s) / (1 + e * s)) / (2 * e));
}

double ConformalT(double phi, double e) {
  const double s = std::sin(phi);
  return std::tan(kPi / 4 - phi / 2) / std::pow((1 - e * s) / (1 + e * s), e / 2);
}

bool LatitudeFromT(double t, double e, double& phi) {
  // The negated test also rejects NaN; t = 0 passes and gives the north pole.
  if (!(t >= 0) || !std::isfinite(t)) return false;
  double p = kHalfPi - 2 * std::atan(t);
  // Each pass puts the last latitude into the ellipsoid factor. With e = 0 that factor is 1 and
  // the first pass already ends the loop.
  for (int i = 0; i < 30; ++i) {
    const double s = std::sin(p);
    const double next = kHalfPi - 2 * std::atan(t * std::pow((1 - e * s) / (1 + e * s), e / 2));
    if (std::isnan(next)) return false;
    const double change = std::fabs(next - p);
    p = next;
    if (change < 1e-14) break;
  }
  phi = p;
  return true;
}

}  // namespace tv
