// Horizontal datums and their ellipsoids, the UTM series on any ellipsoid and
// the three-parameter Molodensky shift between datums.
//
// The datum and ellipsoid tables (GT_datum.dat, GT_ellip.dat) are plain text
// read once at start-up; four datums are built in so the program works
// without the files. Lines are kept as text and re-parsed on every lookup.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geodesy/coordinates.h"
#include "geodesy/kruger_series.h"

namespace tv {

// Degrees to radians, with the program's historical constant (not pi/180);
// stored files and expected results depend on it.
constexpr double kDegToRad = 0.01745329252;

// One datum, its ellipsoid, its shifts to WGS84 in whole metres and the
// constants of one UTM zone. A plain value, copied freely. Its first five
// fields (31 bytes) travel inside every DEM header; see EncodeDatumPrefix.
struct tDatumRecord {
  double a = 6378137.0;              // semi-major axis, m
  double invFlattening = 298.257223563;
  std::int16_t dX = 0, dY = 0, dZ = 0;  // shift to WGS84, m
  std::string datumCode = "WGS84";  // at most 5 characters
  std::string ellipsoidCode = "WE"; // at most 2 characters
  double k0 = 0.9996;
  double lat0 = 0;                  // latitude of origin, radians (always 0)
  double centralMeridian = 0;       // lambda0, radians
  double e0a = 0, e1a = 0, e2a = 0, e3a = 0;  // meridian-arc series times a
  double e2 = 0;                    // first eccentricity squared
  double ep2 = 0;                   // second eccentricity squared
  double m0 = 0;                    // meridian arc to lat0
  tKrugerSeries tmSeries;           // transverse Mercator series for a and e2
  std::uint8_t zone = 1;            // UTM zone 1..60
};

constexpr std::size_t kDatumPrefixSize = 31;
// The binding layout of the first 31 bytes: a at 0, 1/f at 8, dX/dY/dZ at
// 16/18/20 (little-endian), datum code at 22 (length byte + 5 characters),
// ellipsoid code at 28 (length byte + 2 characters).
void EncodeDatumPrefix(const tDatumRecord& r, std::uint8_t* out31);
void DecodeDatumPrefix(const std::uint8_t* in31, tDatumRecord& r);

// Loads the tables (user copy first, then the shipped one; built-in rows
// first) and defines WGS84Datum in the settings' default zone.
void InitDatumTables();
const std::vector<std::string>& DatumTable();
const std::vector<std::string>& EllipsoidTable();

extern tDatumRecord WGS84Datum;
extern std::string LastDatumName;
extern std::string LastEllipsoidName;

// Fills `r` for `code` (trimmed) and UTM `zone`. An unknown code shows
// "\"CODE\" invalid datum.  Reverting to WGS84." and gives WGS84.
void DefineDatum(const std::string& code, int zone, tDatumRecord& r);
// Recomputes the zone constants (k0, lambda0, the meridian-arc series,
// eccentricities) from the record's a and 1/f for `zone`.
void SetUTMZone(tDatumRecord& r, int zone);

// The UTM position in the record's zone; a southern latitude gets the
// false northing of 10 000 km.
tEastNorthM LatLongToUTM(const tDatumRecord& r, tLatLongDeg position);
// hemisphere 'S' means south; anything else north.
tLatLongDeg UTMToLatLong(char hemisphere, const tDatumRecord& r, tEastNorthM utm);
// The position on datum `from` as the same place on datum `to`.
tLatLongDeg MolodenskyShift(tLatLongDeg position, const tDatumRecord& from,
                            const tDatumRecord& to);
int UTMZoneOfLongitude(double lonDeg);

// Long name of a datum code; empty when unknown.
std::string DatumNameOf(const std::string& code);
// One item per datum line: its first 39 characters.
std::vector<std::string> DatumPickList();
// List picker captioned `prompt`; returns true and sets `code` on a choice.
bool PickDatumCode(const std::string& prompt, std::string& code);

}  // namespace tv
