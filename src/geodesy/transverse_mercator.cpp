/*
 * Prepares the constants of a Transverse Mercator projection, among them the meridian arc
 * coefficients already multiplied by a, and gives the point scale at a distance dx from the
 * central meridian.
 */
#include "geodesy/transverse_mercator.h"

namespace tv {

tTMConstants MakeTMConstants(double a, double e2, double k0, double phi0, double lambda0,
                             double falseEasting, double falseNorthing) {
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
  // Must come last: the arc function receives c itself, with the coefficients set above.
  c.m0 = double(TMMeridianArc<long double>(c, phi0));
  return c;
}

double TMPointScale(const tTMConstants& c, double phi, double dx) {
  const double s = std::sin(phi), co = std::cos(phi);
  const double N = c.a / std::sqrt(1 - c.e2 * s * s);
  return c.k0 * (1 + dx * dx * (1 + c.ep2 * co * co) / (2 * c.k0 * c.k0 * N * N));
}

}  // namespace tv
