#include "geodesy/transverse_mercator.h"

namespace tv {

tTMConstants MakeTMConstants(const tKrugerSeries& series, double a, double e2, double k0,
                             double phi0, double lambda0, double falseEasting,
                             double falseNorthing) {
  tTMConstants c;
  c.a = a;
  c.e2 = e2;
  c.ep2 = e2 / (1 - e2);
  c.k0 = k0;
  c.phi0 = phi0;
  c.lambda0 = lambda0;
  c.falseEasting = falseEasting;
  c.falseNorthing = falseNorthing;
  const long double E2 = e2, e4 = E2 * E2, e6 = e4 * E2, A = a;
  c.e0a = double(A * (1 - 0.25L * E2 - 0.046875L * e4 - 0.01953125L * e6));
  c.e1a = double(A * (0.375L * E2 + 0.09375L * e4 + 0.0439453125L * e6));
  c.e2a = double(A * (0.05859375L * e4 + 0.0439453125L * e6));
  c.e3a = double(A * (0.011393229166666666667L * e6));
  c.series = KrugerSeriesFits(series, a, e2) ? series : MakeKrugerSeries(a, e2);
  c.m0 = 0;
  if (phi0 != 0) {
    // The northing of the origin on the central meridian at unit scale and
    // without false origin is its meridian arc.
    tTMConstants unit = c;
    unit.k0 = 1;
    unit.falseEasting = unit.falseNorthing = 0;
    long double x = 0, y = 0;
    TMForward<long double>(unit, phi0, 0, x, y);
    c.m0 = double(y);
  }
  return c;
}

tTMConstants MakeTMConstants(double a, double e2, double k0, double phi0, double lambda0,
                             double falseEasting, double falseNorthing) {
  return MakeTMConstants(MakeKrugerSeries(a, e2), a, e2, k0, phi0, lambda0, falseEasting,
                         falseNorthing);
}

void TMScaleAndConvergence(const tTMConstants& c, double phi, double dLambda, double& scale,
                           double& convergenceRad) {
  const tKrugerSeries& s = c.series;
  // At a pole the scale and convergence are their limits from nearby.
  const double nearPole = 1.5707963267948966 - 1e-12;
  phi = std::fmax(-nearPole, std::fmin(nearPole, phi));
  double xip = 0, etap = 0, exp2Etap = 1;
  tm_series::ConformalPlane(s, phi, dLambda, xip, etap, exp2Etap);
  // d zeta / d zeta' = p - i q for zeta = zeta' + sum alpha_j sin(2 j zeta').
  double p = 1, q = 0;
  for (int j = 1; j <= kKrugerOrder; ++j) {
    const double w = 2 * j * s.alpha[j - 1];
    p += w * std::cos(2 * j * xip) * std::cosh(2 * j * etap);
    q += w * std::sin(2 * j * xip) * std::sinh(2 * j * etap);
  }
  const double sp = std::sin(phi), cp = std::cos(phi);
  const double cl = std::cos(dLambda), sl = std::sin(dLambda);
  // The conformal sphere's scale and convergence, with t the tangent of the
  // conformal latitude.
  const double t = tm_series::ConformalTangent(s.e, sp / cp);
  const double sec = std::sqrt(1 + t * t);
  const double sphereScale = std::sqrt(1 - c.e2 * sp * sp) / (cp * std::sqrt(t * t + cl * cl));
  scale = c.k0 * s.A / s.a * sphereScale * std::hypot(p, q);
  convergenceRad = std::atan2(t * sl, sec * cl) + std::atan2(q, p);
}

double TMPointScale(const tTMConstants& c, double phi, double dx) {
  // Find the longitude difference whose easting at phi is dx (Newton's
  // method along the parallel, where the easting grows by
  // scale * N cos(phi) cos(convergence) per radian), then take its scale.
  const double sp = std::sin(phi), cp = std::cos(phi);
  const double N = c.a / std::sqrt(1 - c.e2 * sp * sp);
  if (!(cp > 1e-12) || !(N > 0)) return c.k0;
  const double limit = 1.5707963267948966 - 1e-9;
  double dl = std::fmax(-limit, std::fmin(limit, dx / (c.k0 * N * cp)));
  double scale = c.k0, gamma = 0;
  for (int i = 0; i < 30; ++i) {
    TMScaleAndConvergence(c, phi, dl, scale, gamma);
    double x = 0, y = 0;
    TMForward<double>(c, phi, dl, x, y);
    const double step = (dx - (x - c.falseEasting)) / (scale * N * cp * std::cos(gamma));
    if (!std::isfinite(step)) break;
    dl = std::fmax(-limit, std::fmin(limit, dl + step));
    if (std::fabs(step) < 1e-13) break;
  }
  TMScaleAndConvergence(c, phi, dl, scale, gamma);
  return scale;
}

}  // namespace tv
