// Positions, angles, distances and compass points as text for the user.
// Texts are Latin-1 bytes: the degree sign is the byte 0xB0, as in the files
// the program writes; screens convert with Latin1ToUtf8 (shell/text.h).
#pragma once

#include <string>

#include "geodesy/datum.h"

namespace tv {

constexpr char kDegreeSign = '\xB0';

// Location formats (the LocationFormat setting).
enum LocationFormatKind {
  kLocationLatLong = 0,
  kLocationMGRS = 1,
  kLocationShortMGRS = 2,  // without the grid zone designator
  kLocationUTM = 3,
};

// The position in the current settings' location format (and, for
// latitude/longitude, their LatLongFormat).
std::string LocationText(const tDatumRecord& r, double latDeg, double lonDeg);
// The same with the formats given.
std::string LocationText(const tDatumRecord& r, double latDeg, double lonDeg, int locationFormat,
                         int latLongFormat);

// Angle formats 0-5: 0 decimal degrees, 1 degrees and decimal minutes,
// 2 degrees, minutes and decimal seconds, 3 rounded degrees, 4 degrees and
// rounded minutes, 5 degrees, minutes and rounded seconds.
std::string AngleText(int format, double angle);  // angle >= 0, no hemisphere
std::string LatText(int format, double latDeg);
std::string LongText(int format, double lonDeg);
std::string LatLongText(int format, double latDeg, double lonDeg);

// "12.34 m", "1500 m", "12.0 km": metres below 10 km, kilometres above.
std::string DistanceText(double metres);

// "N", "NE", ... "NW" for any azimuth in degrees.
std::string CompassPoint(double azimuth);

// The run-time "Longitude 0-360" option of the entry dialog: longitudes are
// shown from 0 to 360 east.
bool Longitude0To360();
void SetLongitude0To360(bool on);

}  // namespace tv
