// Military Grid Reference System text built on the UTM records of datum.h.
#pragma once

#include <optional>
#include <string>

#include "geodesy/datum.h"

namespace tv {

// "18S": the zone of UTMZoneOfLongitude and the latitude band, with the
// polar letters A/B/Y/Z and the Norway/Svalbard zones.
std::string GridZoneDesignator(double latDeg, double lonDeg);

// The band letter "C".."X" of a latitude (8 degrees each from 80 S, X
// stretched to 84 N); latitudes beyond are held to C or X.
char LatitudeBandLetter(double latDeg);

// 10 when the record's datum uses the old lettering of the 100 km rows
// (datum code beginning "NAS", or the Clarke 1880 / Bessel ellipsoids).
int MGRSLetteringOffset(const tDatumRecord& r);

// `digits` is the total count (10 for 1 m, 8 for 10 m, 6 for 100 m). The
// position is rounded to the last digit before the 100 km square is chosen,
// so a value that rounds up moves to the next square. Empty for a zero
// position.
std::string UTMToMGRS(char hemisphere, int digits, const tDatumRecord& r, tEastNorthM utm);

// 10 digits in the record's zone; empty more than 4 degrees from the zone's
// central meridian (except in the Norway/Svalbard zones).
std::string LatLongToMGRS(const tDatumRecord& r, double latDeg, double lonDeg);

// The pieces of a typed reference such as "18SUJ2285005570" (blanks and case
// do not matter).
struct MGRSParts {
  int zone = 0;
  char band = 0;
  char column = 0, row = 0;
  std::string eastingDigits, northingDigits;  // equal lengths, 0 to 5
};
bool ParseMGRS(const std::string& text, MGRSParts& out);

// A UTM position with its zone and hemisphere ('N' or 'S').
struct tUTMPosition {
  int zone = 0;
  char hemisphere = 'N';
  tEastNorthM utm;
};

// The UTM position a reference stands for, on `datum` (its ellipsoid and
// lettering; the zone is the reference's). The northing's 2000 km cycle is
// chosen by the band letter. Empty for text that is no reference.
std::optional<tUTMPosition> MGRSToUTM(const std::string& text, const tDatumRecord& datum);
std::optional<tLatLongDeg> MGRSToLatLong(const std::string& text, const tDatumRecord& datum);

}  // namespace tv
