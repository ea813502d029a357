// Positions as values, so that the two numbers of a position travel
// together and cannot be passed in the wrong order: a geographic position
// in degrees or radians, and a position on a projection's plane.
#pragma once

namespace tv {

// Latitude and longitude in degrees.
struct tLatLongDeg {
  double latDeg = 0;
  double lonDeg = 0;
};

// Latitude and longitude in radians.
struct tLatLongRad {
  double latRad = 0;
  double lonRad = 0;
};

// Easting and northing on a projection's plane, in metres (for a map
// projection on a scaled globe, in the globe's units).
struct tEastNorthM {
  double eastingM = 0;
  double northingM = 0;
};

}  // namespace tv
