// UTM coordinates of the points of a lattice of latitudes and longitudes,
// with the work that depends on the latitude alone done once per latitude
// and on the longitude alone once per longitude. Every point comes out
// bit for bit as LatLongToUTM gives it.
#pragma once

#include "geodesy/datum.h"
#include "geodesy/transverse_mercator.h"

namespace tv {

class tUTMLatticeForward {
public:
  struct tLatitudeTerms {
    long double conformalTangent = 0;
    bool south = false;  // the southern false northing applies
  };
  struct tLongitudeTerms {
    long double cosDLambda = 1, sinDLambda = 0;
  };

  explicit tUTMLatticeForward(const tDatumRecord& r);
  tLatitudeTerms Latitude(double latDeg) const;
  tLongitudeTerms Longitude(double lonDeg) const;
  tEastNorthM Forward(const tLatitudeTerms& lat, const tLongitudeTerms& lon) const;

private:
  tTMConstants constants_;
  long double centralMeridianRad_ = 0;
};

}  // namespace tv
