/*
 * Formats positions, angles, distances and directions as display text. LocationText picks the grid
 * reference, UTM or latitude/longitude form; the last goes through LatText and LongText, which
 * choose the hemisphere letter and pass the magnitude to AngleText. The helpers behind AngleText
 * split an angle by truncation and carry a part that rounds up to 60. The 0-360 switch is shared
 * state that LongText reads.
 */
#include "geodesy/coord_text.h"

#include <cmath>
#include <cstdio>

#include "geodesy/grid_reference.h"
#include "geodesy/longitude.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {
namespace {

bool gLongitude0To360 = false;

std::string Whole(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", width, v);
  return buf;
}

// Degrees with minutes (format 1 keeps decimal minutes, format 4 rounds
// them). A hair below a whole minute shows the whole minute; minutes that
// display as 60 carry into the degrees and show as 00.
std::string DegreesMinutes(double a, bool decimalMinutes) {
  a += 0.000002;
  long long deg = (long long)std::trunc(a);
  double minutes = (a - double(deg)) * 60;
  std::string m = decimalMinutes ? FixedText(minutes, 6, 3) : Whole(std::llround(minutes), 2);
  // The carry is decided on the rounded text, not on the number: 12.99999 leaves 59.99952 minutes,
  // which prints as 60.000 and so becomes 13 degrees 00.000.
  if (m == (decimalMinutes ? "60.000" : "60")) {
    ++deg;
    m = decimalMinutes ? "00.000" : "00";
  }
  return Whole(deg, 3) + kDegreeSign + m + "'";
}

// Degrees, whole minutes and seconds (format 2 keeps decimal seconds,
// format 5 rounds them and leaves out seconds of 0).
std::string DegreesMinutesSeconds(double a, bool decimalSeconds) {
  a += 0.0000001;
  long long deg = (long long)std::trunc(a);
  double rest = (a - double(deg)) * 60;
  long long min = (long long)std::trunc(rest);
  double seconds = (rest - double(min)) * 60;
  std::string s = decimalSeconds ? FixedText(seconds, 5, 2) : Whole(std::llround(seconds), 2);
  // Seconds can carry into minutes and those into degrees: in format 5, 10.99999 splits into 10,
  // 59 and 59.96, the seconds round to 60, the minutes become 60, and the text is 11 degrees 00
  // minutes.
  if (s == (decimalSeconds ? "60.00" : "60")) {
    s = decimalSeconds ? "00.00" : "00";
    ++min;
  }
  std::string m = Whole(min, 2);
  if (min >= 60) {
    ++deg;
    m = "00";
  }
  std::string text = Whole(deg, 3) + kDegreeSign + m + "'";
  if (decimalSeconds) return text + s + "\"";
  // A rounded zero is blank-padded while a carried one is 00, so both forms are tested.
  if (s != " 0" && s != "00") text += s + "\"";
  return text;
}

}  // namespace

bool Longitude0To360() { return gLongitude0To360; }
void SetLongitude0To360(bool on) { gLongitude0To360 = on; }

std::string AngleText(int format, double a) {
  // Degrees, minutes and seconds are whole numbers of an angle; a value no
  // integer holds (not finite, or far beyond any angle) is shown as such.
  if (!(std::fabs(a) < 1e12)) return std::isnan(a) ? "?" : "(beyond range)";
  switch (format) {
    case 1: return DegreesMinutes(a, true);
    case 2: return DegreesMinutesSeconds(a, true);
    case 3: return Whole(std::llround(a), 3) + kDegreeSign;
    case 4: return DegreesMinutes(a, false);
    case 5: return DegreesMinutesSeconds(a, false);
    default: return FixedText(a, 10, 5) + kDegreeSign;
  }
}

std::string LatText(int format, double lat) {
  return std::string(lat >= 0 ? "N" : "S") + AngleText(format, std::fabs(lat));
}

std::string LongText(int format, double lon) {
  lon = WrapLongitudeKeep180(lon);
  if (gLongitude0To360) {
    // -90 becomes E270; the letter is E throughout this mode.
    if (lon < 0) lon += 360;
    if (lon >= 360) lon -= 360;
    return "E" + AngleText(format, lon);
  }
  return std::string(lon >= 0 ? "E" : "W") + AngleText(format, std::fabs(lon));
}

std::string LatLongText(int format, double lat, double lon) {
  std::string text = LatText(format, lat) + " " + LongText(format, lon);
  // The degree sign is a single byte here, so the cut cannot split a character.
  if (text.size() > 35) text.resize(35);
  return text;
}

std::string LocationText(const tDatumRecord& r, double lat, double lon, int locationFormat,
                         int latLongFormat) {
  lon = WrapLongitudeKeep180(lon);
  switch (locationFormat) {
    case kLocationMGRS: return LatLongToMGRS(r, lat, lon);
    case kLocationShortMGRS: {
      std::string mgrs = LatLongToMGRS(r, lat, lon);
      std::size_t i = 0;
      while (i < mgrs.size() && mgrs[i] >= '0' && mgrs[i] <= '9') ++i;
      // Drops the zone digits and the one letter after them; a text that ends with the digits
      // gives an empty result.
      return i < mgrs.size() ? mgrs.substr(i + 1) : std::string();
    }
    case kLocationUTM: {
      const auto [x, y] = LatLongToUTM(r, {lat, lon});
      return "Zone " + std::to_string(int(r.zone)) + "  x=" + std::to_string(std::llround(x)) +
             "  y=" + std::to_string(std::llround(y));
    }
    default: return LatLongText(latLongFormat, lat, lon);
  }
}

std::string LocationText(const tDatumRecord& r, double lat, double lon) {
  return LocationText(r, lat, lon, Settings().LocationFormat, Settings().LatLongFormat);
}

std::string DistanceText(double d) {
  if (d < 100) return RealToText(d, 0, 2) + " m";
  if (d < 1500) return RealToText(d, 0, 1) + " m";
  if (d < 2500) return RealToText(d, 0, 0) + " m";
  if (d < 10000) return RealToText(d, 0, 2) + " m";
  if (d < 25000) return RealToText(d / 1000, 0, 1) + " km";
  // 30400 m shows as 30 km, while 12345 m in the branch above keeps one decimal as 12.3 km.
  return RealToText(d / 1000, 0, 0) + " km";
}

std::string CompassPoint(double azimuth) {
  static const char* const kNames[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW", "N"};
  if (!std::isfinite(azimuth)) return "N";
  double az = std::fmod(azimuth, 360.0);
  if (az < 0) az += 360.0;
  // Each point covers the 45 degrees around its own direction. The ninth name is N again, for
  // azimuths from 337.5 up: 350 / 45 rounds to 8, while -30, first turned into 330, rounds to 7,
  // NW.
  long idx = std::lround(az / 45.0);
  if (idx < 0 || idx > 8) idx = 0;
  return kNames[idx];
}

}  // namespace tv
