// The transverse Mercator projection on any ellipsoid through Krueger's
// series to the sixth order in the third flattening, with its origin, scale
// and false origin as parameters. UTM, the state-plane zones and the
// National Grid all go through it. Within 30 degrees of the central meridian
// it agrees with an exact transverse Mercator to a few nanometres; on a
// sphere (n = 0) the series vanishes and the formulas are exact.
//
// The forward way maps the latitude to the conformal sphere and that onto
// the plane of a spherical transverse Mercator (xi', eta'), then adds the
// alpha series; the inverse removes the beta series, leaves the plane for
// the conformal sphere and turns the conformal latitude into the geodetic
// one with the delta series.
#pragma once

#include <cmath>
#include <limits>

#include "geodesy/kruger_series.h"

namespace tv {

struct tTMConstants {
  double a = 6378137.0;
  double e2 = 0;           // first eccentricity squared
  double ep2 = 0;          // second eccentricity squared
  double k0 = 0.9996;      // scale on the central meridian
  double phi0 = 0;         // latitude of origin, radians
  double lambda0 = 0;      // central meridian, radians
  double falseEasting = 0, falseNorthing = 0;  // metres
  // Meridian-arc series times a (third order in e^2), for the callers that
  // want a quick meridian arc of their own.
  double e0a = 0, e1a = 0, e2a = 0, e3a = 0;
  double m0 = 0;           // meridian arc from the equator to phi0, m (scale 1)
  tKrugerSeries series;    // Krueger's coefficients for a and e2
};

// Derives the series coefficients from a and e^2.
tTMConstants MakeTMConstants(double a, double e2, double k0, double phi0, double lambda0,
                             double falseEasting, double falseNorthing);

// The same from coefficients already worked out for the ellipsoid (they must
// fit `a` and `e2`; when they don't they are made afresh).
tTMConstants MakeTMConstants(const tKrugerSeries& series, double a, double e2, double k0,
                             double phi0, double lambda0, double falseEasting,
                             double falseNorthing);

// Meridian arc from the equator to phi with the constants' third-order
// coefficients (not used by the projection itself).
template <class Real>
Real TMMeridianArc(const tTMConstants& c, Real phi) {
  return Real(c.e0a) * phi - Real(c.e1a) * std::sin(2 * phi) + Real(c.e2a) * std::sin(4 * phi) -
         Real(c.e3a) * std::sin(6 * phi);
}

namespace tm_series {

// Tangent of the conformal latitude from the tangent of the geodetic one.
template <class Real>
Real ConformalTangent(Real e, Real tau) {
  if (e == 0 || !std::isfinite(tau)) return tau;
  const Real sec = std::sqrt(1 + tau * tau);
  // sinh and cosh of e atanh(e sin(phi)) from one exponential.
  const Real g = std::exp(e * std::atanh(e * tau / sec));
  const Real sinhG = (g - 1 / g) / 2, coshG = (g + 1 / g) / 2;
  return tau * coshG - sinhG * sec;
}

// The sum over j = 1..6 of coef[j] sin(2 j x), by Clenshaw's recurrence.
template <class Real>
Real SineSeries(const std::array<double, kKrugerOrder>& coef, Real x) {
  const Real s2 = std::sin(2 * x), twoCos = 2 * std::cos(2 * x);
  Real b1 = 0, b2 = 0;
  for (int j = kKrugerOrder - 1; j >= 0; --j) {
    const Real b = Real(coef[j]) + twoCos * b1 - b2;
    b2 = b1;
    b1 = b;
  }
  return b1 * s2;
}

// The same sum at the complex argument xi + i eta, by the recurrence in
// complex arithmetic: (sumXi, sumEta) are its real and imaginary parts.
// exp2Eta is exp(2 eta), which callers often have at hand.
template <class Real>
void SineSeries(const std::array<double, kKrugerOrder>& coef, Real xi, Real exp2Eta,
                Real& sumXi, Real& sumEta) {
  const Real s2 = std::sin(2 * xi), c2 = std::cos(2 * xi);
  const Real g = exp2Eta;
  const Real sh2 = (g - 1 / g) / 2, ch2 = (g + 1 / g) / 2;
  // 2 cos(2 zeta) and sin(2 zeta).
  const Real twoCosRe = 2 * c2 * ch2, twoCosIm = -2 * s2 * sh2;
  const Real sinRe = s2 * ch2, sinIm = c2 * sh2;
  Real b1Re = 0, b1Im = 0, b2Re = 0, b2Im = 0;
  for (int j = kKrugerOrder - 1; j >= 0; --j) {
    const Real re = Real(coef[j]) + twoCosRe * b1Re - twoCosIm * b1Im - b2Re;
    const Real im = twoCosIm * b1Re + twoCosRe * b1Im - b2Im;
    b2Re = b1Re;
    b2Im = b1Im;
    b1Re = re;
    b1Im = im;
  }
  sumXi = b1Re * sinRe - b1Im * sinIm;
  sumEta = b1Re * sinIm + b1Im * sinRe;
}

// The tangent of the conformal latitude of geodetic latitude phi, the part
// of the plane coordinates that depends on the latitude alone. A latitude at
// or past a pole (cos phi <= 0) counts as the pole.
template <class Real>
Real ConformalTangentOfLatitude(const tKrugerSeries& s, Real phi) {
  const Real co = std::cos(phi);
  return co > 0 ? ConformalTangent(Real(s.e), std::sin(phi) / co)
                : std::copysign(std::numeric_limits<Real>::infinity(), phi);
}

// The spherical transverse Mercator coordinates (xi', eta') from the
// conformal tangent t and the cosine and sine of the longitude difference,
// in units of the rectifying radius, and exp(2 eta').
template <class Real>
void ConformalPlaneFromParts(Real t, Real cl, Real sl, Real& xip, Real& etap, Real& exp2Etap) {
  xip = std::atan2(t, cl);
  // eta' = asinh(u) and exp(eta') = |u| + sqrt(1 + u^2) for u >= 0, both
  // from one logarithm; the sign is put back afterwards.
  const Real u = std::fabs(sl) / std::sqrt(t * t + cl * cl);
  const Real root = std::sqrt(1 + u * u);
  const Real expEta = u + root;
  etap = std::copysign(std::log1p(u + u * u / (1 + root)), sl);
  exp2Etap = sl < 0 ? 1 / (expEta * expEta) : expEta * expEta;
}

// The spherical transverse Mercator coordinates (xi', eta') of geodetic
// latitude phi and longitude difference dLambda, in units of the rectifying
// radius, and exp(2 eta').
template <class Real>
void ConformalPlane(const tKrugerSeries& s, Real phi, Real dLambda, Real& xip, Real& etap,
                    Real& exp2Etap) {
  const Real t = ConformalTangentOfLatitude(s, phi);
  ConformalPlaneFromParts(t, std::cos(dLambda), std::sin(dLambda), xip, etap, exp2Etap);
}

}  // namespace tm_series

// The forward way's last part: the alpha series and the scale and false
// origin, from the spherical plane coordinates.
template <class Real>
void TMForwardFromPlane(const tTMConstants& c, Real xip, Real etap, Real exp2Etap, Real& easting,
                        Real& northing) {
  const tKrugerSeries& s = c.series;
  Real dXi = 0, dEta = 0;
  tm_series::SineSeries(s.alpha, xip, exp2Etap, dXi, dEta);
  const Real kA = Real(c.k0) * Real(s.A);
  easting = kA * (etap + dEta) + Real(c.falseEasting);
  northing = kA * (xip + dXi) - Real(c.k0) * Real(c.m0) + Real(c.falseNorthing);
}

// phi in radians, dLambda the longitude difference from the central
// meridian already taken the short way round. Easting and northing include
// the false origin. Real is double for maps, long double where stored UTM
// values were computed that way.
template <class Real>
void TMForward(const tTMConstants& c, Real phi, Real dLambda, Real& easting, Real& northing) {
  Real xip = 0, etap = 0, exp2Etap = 1;
  tm_series::ConformalPlane(c.series, phi, dLambda, xip, etap, exp2Etap);
  TMForwardFromPlane(c, xip, etap, exp2Etap, easting, northing);
}

// Easting and northing (false origin included) to phi and the longitude
// difference from the central meridian, radians. False when there is no
// finite answer. A northing beyond a pole gives a latitude within +-pi/2 and
// a longitude difference on the far side of the globe (beyond pi/2).
template <class Real>
bool TMInverse(const tTMConstants& c, Real easting, Real northing, Real& phi, Real& dLambda) {
  const tKrugerSeries& s = c.series;
  const Real kA = Real(c.k0) * Real(s.A);
  const Real xi = (northing - Real(c.falseNorthing) + Real(c.k0) * Real(c.m0)) / kA;
  const Real eta = (easting - Real(c.falseEasting)) / kA;
  Real dXi = 0, dEta = 0;
  tm_series::SineSeries(s.beta, xi, std::exp(2 * eta), dXi, dEta);
  const Real xip = xi - dXi, etap = eta - dEta;
  const Real shEta = std::sinh(etap), cXi = std::cos(xip), sXi = std::sin(xip);
  dLambda = std::atan2(shEta, cXi);
  const Real chi = std::atan2(sXi, std::sqrt(shEta * shEta + cXi * cXi));
  phi = chi + tm_series::SineSeries(s.delta, chi);
  return std::isfinite(phi) && std::isfinite(dLambda);
}

// Point scale and grid convergence at phi and the longitude difference
// dLambda, radians. The convergence is the bearing of grid north measured
// clockwise from true north: positive east of the central meridian in the
// northern hemisphere.
void TMScaleAndConvergence(const tTMConstants& c, double phi, double dLambda, double& scale,
                           double& convergenceRad);

// Point scale at phi for a point `dx` metres east of the central meridian
// (false easting removed).
double TMPointScale(const tTMConstants& c, double phi, double dx);

}  // namespace tv
