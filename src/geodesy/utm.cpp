// The UTM series on any ellipsoid, in the form stored eastings and
// northings were computed with (third-order in e^2 for the meridian arc,
// sixth power of the longitude difference). Within 3.5 degrees of the central
// meridian it agrees with an exact transverse Mercator to about a millimetre.
#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/longitude.h"

namespace tv {
namespace {

using real = long double;

constexpr real kFullTurn = 360.0L * kDegToRad;
constexpr real kHalfTurn = 180.0L * kDegToRad;

// The longitude difference from the central meridian, the short way round,
// so that zones 60 and 1 meet cleanly at the 180 degree meridian.
real WrappedDifference(real lambda, real lambda0) {
  real d = std::fmod(lambda - lambda0, kFullTurn);
  if (d >= kHalfTurn) d -= kFullTurn;
  if (d < -kHalfTurn) d += kFullTurn;
  return d;
}

// A tangent that stays finite at the poles.
real SafeTan(real phi) {
  real c = std::cos(phi);
  if (std::fabs(c) < 1e-7L) return 99999999999.9L;
  return std::sin(phi) / c;
}

}  // namespace

tUTMLatitudeTerms UTMLatitudeTerms(const tDatumRecord& r, double lat) {
  tUTMLatitudeTerms L;
  const real phi = lat * real(kDegToRad);
  const real s = std::sin(phi), c = std::cos(phi);
  L.phi = phi;
  L.cosPhi = c;
  L.N = r.a / std::sqrt(1 - real(r.e2) * s * s);
  L.t = SafeTan(phi);
  L.T = L.t * L.t;
  L.C = real(r.ep2) * c * c;
  L.M = r.e0a * phi - r.e1a * std::sin(2 * phi) + r.e2a * std::sin(4 * phi) - r.e3a * std::sin(6 * phi);
  return L;
}

void LatLongToUTM(const tDatumRecord& r, const tUTMLatitudeTerms& L, double lon, double& easting,
                  double& northing) {
  const real lambda = lon * real(kDegToRad);
  const real ep2 = r.ep2, k0 = r.k0;
  const real N = L.N, t = L.t, T = L.T, C = L.C;
  const real A = L.cosPhi * WrappedDifference(lambda, r.centralMeridian);
  const real A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
  easting = double(k0 * N *
                       (A + (1 - T + C) * A3 / 6 +
                        (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A5 / 120) +
                   500000);
  real y = k0 * (L.M - r.m0 +
                 N * t *
                     (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 +
                      (61 - 58 * T + T * T + 600 * C - 330 * ep2) * A6 / 720));
  if (L.phi < 0) y += 10000000;
  northing = double(y);
}

void LatLongToUTM(const tDatumRecord& r, double lat, double lon, double& easting,
                  double& northing) {
  LatLongToUTM(r, UTMLatitudeTerms(r, lat), lon, easting, northing);
}

void UTMToLatLong(char hemisphere, const tDatumRecord& r, double easting, double northing,
                  double& lat, double& lon) {
  real y = northing;
  if (hemisphere == 'S') y -= 10000000;
  const real e2 = r.e2, ep2 = r.ep2, k0 = r.k0, a = r.a;
  const real root = std::sqrt(1 - e2);
  const real e1 = (1 - root) / (1 + root);
  const real e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
  const real mu = (r.m0 + y / k0) / (a * (1 - e2 / 4 - 3 * e2 * e2 / 64 - 5 * e2 * e2 * e2 / 256));
  const real phi1 = mu + (3 * e1 / 2 - 27 * e1_3 / 32) * std::sin(2 * mu) +
                    (21 * e1_2 / 16 - 55 * e1_4 / 32) * std::sin(4 * mu) +
                    (151 * e1_3 / 96) * std::sin(6 * mu);
  const real s1 = std::sin(phi1), c1 = std::cos(phi1);
  const real w = 1 - e2 * s1 * s1;
  const real N1 = a / std::sqrt(w);
  const real R1 = a * (1 - e2) / (w * std::sqrt(w));
  const real t1 = SafeTan(phi1);
  const real T1 = t1 * t1;
  const real C1 = ep2 * c1 * c1;
  const real D = (easting - 500000) / (k0 * N1);
  const real D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
  real phi = phi1 - (N1 * t1 / R1) *
                        (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                         (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) *
                             D6 / 720);
  real latDeg = phi / real(kDegToRad);
  // At and beyond the pole the series has no meaning; a latitude past 90
  // degrees or a longitude of millions of degrees would only mislead.
  if (!(latDeg <= 90)) latDeg = std::isnan(latDeg) ? latDeg : 90;
  if (!(latDeg >= -90)) latDeg = std::isnan(latDeg) ? latDeg : -90;
  real lambda = r.centralMeridian;
  if (std::fabs(c1) > 1e-10L) {
    real dl = (D - (1 + 2 * T1 + C1) * D3 / 6 +
               (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D5 / 120) /
              c1;
    if (std::isfinite(dl)) lambda += dl;
  }
  lat = double(latDeg);
  lon = WrapLongitudeKeep180(double(lambda / real(kDegToRad)));
}

int UTMZoneOfLongitude(double lon) {
  if (!std::isfinite(lon)) return 1;
  // The 180 degree meridian is the east edge of zone 60 when approached from
  // the east side of the map and the west edge of zone 1 from the other.
  double w = WrapLongitude(lon);
  if (w == -180 && lon > 0) return 60;
  int zone = int((w + 186.0) / 6.0);
  if (zone < 1) zone = 1;
  if (zone > 60) zone = 60;
  return zone;
}

}  // namespace tv
