// The Transverse Mercator series on any ellipsoid (meridian arc to third
// order in e^2, the sixth power of the longitude difference), with its
// origin, scale and false origin as parameters. UTM, the state-plane zones
// and the National Grid all go through it. Within about 3.5 degrees of the
// central meridian it agrees with an exact transverse Mercator to about a
// millimetre; it degrades quickly beyond that.
#pragma once

#include <cmath>

namespace tv {

struct tTMConstants {
  double a = 6378137.0;
  double e2 = 0;           // first eccentricity squared
  double ep2 = 0;          // second eccentricity squared
  double k0 = 0.9996;      // scale on the central meridian
  double phi0 = 0;         // latitude of origin, radians
  double lambda0 = 0;      // central meridian, radians
  double falseEasting = 0, falseNorthing = 0;  // metres
  double e0a = 0, e1a = 0, e2a = 0, e3a = 0;   // meridian-arc series times a
  double m0 = 0;           // meridian arc to phi0
};

// Derives the series coefficients from a and e^2.
tTMConstants MakeTMConstants(double a, double e2, double k0, double phi0, double lambda0,
                             double falseEasting, double falseNorthing);

// Meridian arc from the equator to phi with the constants' coefficients.
template <class Real>
Real TMMeridianArc(const tTMConstants& c, Real phi) {
  return Real(c.e0a) * phi - Real(c.e1a) * std::sin(2 * phi) + Real(c.e2a) * std::sin(4 * phi) -
         Real(c.e3a) * std::sin(6 * phi);
}

// phi in radians, dLambda the longitude difference from the central
// meridian already taken the short way round. Easting and northing include
// the false origin. Real is double for maps, long double where stored UTM
// values were computed that way.
template <class Real>
void TMForward(const tTMConstants& c, Real phi, Real dLambda, Real& easting, Real& northing) {
  const Real s = std::sin(phi), co = std::cos(phi);
  const Real e2 = c.e2, ep2 = c.ep2, k0 = c.k0;
  const Real N = Real(c.a) / std::sqrt(1 - e2 * s * s);
  // A tangent that stays finite at the poles.
  const Real t = std::fabs(co) < Real(1e-7) ? Real(99999999999.9L) : s / co;
  const Real T = t * t;
  const Real C = ep2 * co * co;
  const Real A = co * dLambda;
  const Real M = TMMeridianArc(c, phi);
  const Real A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
  easting = k0 * N * (A + (1 - T + C) * A3 / 6 + (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A5 / 120) +
            Real(c.falseEasting);
  northing = k0 * (M - Real(c.m0) +
                   N * t *
                       (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 +
                        (61 - 58 * T + T * T + 600 * C - 330 * ep2) * A6 / 720)) +
             Real(c.falseNorthing);
}

// Easting and northing (false origin included) to phi and the longitude
// difference from the central meridian, radians. False when the series gives
// no finite answer. Near and past the poles the latitude is not clamped here.
template <class Real>
bool TMInverse(const tTMConstants& c, Real easting, Real northing, Real& phi, Real& dLambda) {
  const Real e2 = c.e2, ep2 = c.ep2, k0 = c.k0, a = c.a;
  const Real root = std::sqrt(1 - e2);
  const Real e1 = (1 - root) / (1 + root);
  const Real e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
  const Real y = northing - Real(c.falseNorthing);
  const Real mu = (Real(c.m0) + y / k0) / (a * (1 - e2 / 4 - 3 * e2 * e2 / 64 - 5 * e2 * e2 * e2 / 256));
  const Real phi1 = mu + (3 * e1 / 2 - 27 * e1_3 / 32) * std::sin(2 * mu) +
                    (21 * e1_2 / 16 - 55 * e1_4 / 32) * std::sin(4 * mu) +
                    (151 * e1_3 / 96) * std::sin(6 * mu);
  const Real s1 = std::sin(phi1), c1 = std::cos(phi1);
  const Real w = 1 - e2 * s1 * s1;
  const Real N1 = a / std::sqrt(w);
  const Real R1 = a * (1 - e2) / (w * std::sqrt(w));
  const Real t1 = std::fabs(c1) < Real(1e-7) ? Real(99999999999.9L) : s1 / c1;
  const Real T1 = t1 * t1;
  const Real C1 = ep2 * c1 * c1;
  const Real D = (easting - Real(c.falseEasting)) / (k0 * N1);
  const Real D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
  phi = phi1 - (N1 * t1 / R1) *
                   (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                    (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D6 / 720);
  dLambda = 0;
  if (std::fabs(c1) > Real(1e-10)) {
    dLambda = (D - (1 + 2 * T1 + C1) * D3 / 6 +
               (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D5 / 120) /
              c1;
  }
  return std::isfinite(phi) && std::isfinite(dLambda);
}

// Point scale at phi for a point `dx` metres east of the central meridian
// (false easting removed).
double TMPointScale(const tTMConstants& c, double phi, double dx);

}  // namespace tv
