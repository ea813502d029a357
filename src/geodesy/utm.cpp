// UTM on any ellipsoid: the shared transverse Mercator core with the zone's
// constants, in extended precision.
#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/longitude.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm_lattice.h"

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

// The record's zone constants as the shared Transverse Mercator core takes
// them: false easting 500000, no false northing (the southern offset is
// applied here). The series coefficients come with the record; a record
// whose axes were changed without new zone constants gets fresh ones.
tTMConstants ZoneConstants(const tDatumRecord& r) {
  return MakeTMConstants(r.tmSeries, r.a, r.e2, r.k0, r.lat0, r.centralMeridian, 500000, 0);
}

}  // namespace

tEastNorthM LatLongToUTM(const tDatumRecord& r, tLatLongDeg position) {
  const real phi = position.latDeg * real(kDegToRad);
  const real lambda = position.lonDeg * real(kDegToRad);
  real x = 0, y = 0;
  TMForward<real>(ZoneConstants(r), phi, WrappedDifference(lambda, r.centralMeridian), x, y);
  if (phi < 0) y += 10000000;
  return {double(x), double(y)};
}

tUTMLatticeForward::tUTMLatticeForward(const tDatumRecord& r)
    : constants_(ZoneConstants(r)), centralMeridianRad_(r.centralMeridian) {}

tUTMLatticeForward::tLatitudeTerms tUTMLatticeForward::Latitude(double latDeg) const {
  const real phi = latDeg * real(kDegToRad);
  return {tm_series::ConformalTangentOfLatitude(constants_.series, phi), phi < 0};
}

tUTMLatticeForward::tLongitudeTerms tUTMLatticeForward::Longitude(double lonDeg) const {
  const real lambda = lonDeg * real(kDegToRad);
  const real dLambda = WrappedDifference(lambda, centralMeridianRad_);
  return {std::cos(dLambda), std::sin(dLambda)};
}

tEastNorthM tUTMLatticeForward::Forward(const tLatitudeTerms& lat, const tLongitudeTerms& lon) const {
  real xip = 0, etap = 0, exp2Etap = 1, x = 0, y = 0;
  tm_series::ConformalPlaneFromParts(lat.conformalTangent, lon.cosDLambda, lon.sinDLambda, xip, etap,
                                     exp2Etap);
  TMForwardFromPlane(constants_, xip, etap, exp2Etap, x, y);
  if (lat.south) y += 10000000;
  return {double(x), double(y)};
}

tLatLongDeg UTMToLatLong(char hemisphere, const tDatumRecord& r, tEastNorthM utm) {
  real y = utm.northingM;
  if (hemisphere == 'S') y -= 10000000;
  real phi = 0, dLambda = 0;
  TMInverse<real>(ZoneConstants(r), real(utm.eastingM), y, phi, dLambda);
  real latDeg = phi / real(kDegToRad);
  // At and beyond the pole the series has no meaning; a latitude past 90
  // degrees or a longitude of millions of degrees would only mislead.
  if (!(latDeg <= 90)) latDeg = std::isnan(latDeg) ? latDeg : 90;
  if (!(latDeg >= -90)) latDeg = std::isnan(latDeg) ? latDeg : -90;
  real lambda = r.centralMeridian;
  if (std::isfinite(dLambda)) lambda += dLambda;
  return {double(latDeg), WrapLongitudeKeep180(double(lambda / real(kDegToRad)))};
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
