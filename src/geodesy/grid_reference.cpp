/*
 * Converts UTM positions to MGRS text and back, and names the grid zone of a latitude and
 * longitude. Writing runs from LatLongToMGRS through UTMToMGRS; reading runs from MGRSToLatLong
 * through MGRSToUTM and ParseMGRS. Both directions share the letter tables and
 * MGRSLetteringOffset, so a change to the lettering has to suit both. Writing uses the zone
 * already set in the datum record, while reading sets the reference's zone on a copy.
 */
#include "geodesy/grid_reference.h"

#include <cctype>
#include <cmath>

#include "geodesy/longitude.h"

namespace tv {
namespace {

constexpr const char* kBandLetters = "CDEFGHJKLMNPQRSTUVWX";
constexpr const char* kRowLetters = "ABCDEFGHJKLMNPQRSTUV";

// The column letters repeat every three zones: 18 % 3 is 0, which gives S to Z, and the third
// letter, U, covers eastings from 300 to 400 km.
const char* ColumnLetters(int zone) {
  switch (zone % 3) {
    case 1: return "ABCDEFGH";
    case 2: return "JKLMNPQR";
    default: return "STUVWXYZ";
  }
}

int IndexOf(const char* set, char c) {
  for (int i = 0; set[i]; ++i)
    if (set[i] == c) return i;
  return -1;
}

std::string ZeroPadded(long long v, int width) {
  std::string s = std::to_string(v);
  if (int(s.size()) < width) s.insert(0, std::size_t(width) - s.size(), '0');
  return s;
}

}  // namespace

char LatitudeBandLetter(double lat) {
  double b = std::trunc((lat + 80.0) / 8.0);
  // Negated so that NaN also becomes 0 before the cast to int. Latitude 38.9 gives trunc(118.9 /
  // 8) = 14, the letter S.
  if (!(b >= 0)) b = 0;
  if (b > 19) b = 19;
  return kBandLetters[int(b)];
}

std::string GridZoneDesignator(double lat, double lon) {
  const double w = WrapLongitudeKeep180(lon);
  if (lat < -80) return w < 0 ? "A" : "B";
  if (lat > 84) return w < 0 ? "Y" : "Z";
  const char band = LatitudeBandLetter(lat);
  int zone = UTMZoneOfLongitude(lon);
  if (band == 'V' && zone == 31 && w >= 3) zone = 32;
  // Zones 32, 34 and 36 do not occur in band X; their longitudes are divided among the widened
  // neighbours.
  if (band == 'X') {
    if (w >= 0 && w < 9) zone = 31;
    else if (w >= 9 && w < 21) zone = 33;
    else if (w >= 21 && w < 33) zone = 35;
    else if (w >= 33 && w < 42) zone = 37;
  }
  return std::to_string(zone) + band;
}

int MGRSLetteringOffset(const tDatumRecord& r) {
  if (r.datumCode.compare(0, 3, "NAS") == 0) return 10;
  if (r.ellipsoidCode == "CD" || r.ellipsoidCode == "BR") return 10;
  return 0;
}

std::string UTMToMGRS(char hemisphere, int digits, const tDatumRecord& r, tEastNorthM utm) {
  const double easting = utm.eastingM, northing = utm.northingM;
  if (easting < 0.001 && northing < 0.001) return {};
  if (!std::isfinite(easting) || !std::isfinite(northing)) return {};
  const auto [lat, lon] = UTMToLatLong(hemisphere, r, utm);

  int n = digits / 2;
  if (n < 0) n = 0;
  if (n > 5) n = 5;
  // Six digits give n = 3 and a unit of 100 m: easting 299,960 rounds to 300,000 and so gets the
  // third column letter with digits 000.
  const double unit = std::pow(10.0, 5 - n);
  // Rounding first lets a value that rounds up to the next 100 km carry into
  // the square letters instead of showing zeros in the old square.
  const double e = std::round(easting / unit) * unit;
  const double y = std::round(std::fabs(northing) / unit) * unit;

  // Outside the eight 100 km columns of a zone the square has no letters;
  // two blanks hold their place so the digits stay where readers look.
  std::string squares = "  ";
  const double column = std::trunc(e / 100000.0);
  if (column >= 1 && column <= 8) {
    squares.clear();
    squares += ColumnLetters(r.zone)[int(column) - 1];
    const int row = int(std::trunc(std::fmod(y, 2000000.0) / 100000.0));
    // Northing 4,305,570 leaves 305,570 after the 2000 km cycle, so row 3; even zone 18 adds 5,
    // and index 8 is J. The sum can reach 34, hence the modulo below.
    const int index = row + MGRSLetteringOffset(r) + (r.zone % 2 == 0 ? 5 : 0);
    squares += kRowLetters[index % 20];
  }

  double eIn = std::fmod(e, 100000.0);
  if (eIn < 0) eIn += 100000.0;
  const double yIn = std::fmod(y, 100000.0);
  std::string text = std::to_string(int(r.zone)) + LatitudeBandLetter(lat) + squares;
  if (n > 0) {
    text += ZeroPadded(std::llround(eIn / unit), n);
    text += ZeroPadded(std::llround(yIn / unit), n);
  }
  if (text.size() > 35) text.resize(35);
  return text;
}

std::string LatLongToMGRS(const tDatumRecord& r, double lat, double lon) {
  const auto [x, y] = LatLongToUTM(r, {lat, lon});
  // Latitude 0 is northern (band N), as LatLongToUTM has it.
  std::string text = UTMToMGRS(lat >= 0 ? 'N' : 'S', 10, r, {x, y});
  // The band is the given latitude's: the round trip through UTM can put a
  // point on a band edge (72 N) a hair into the band below.
  const std::size_t band = std::to_string(int(r.zone)).size();
  if (text.size() > band) text[band] = LatitudeBandLetter(lat);
  const std::string gzd = text.substr(0, 3);
  if (gzd == "31V" || gzd == "32V" || gzd == "31X" || gzd == "33X" || gzd == "35X" ||
      gzd == "37X")
    return text;
  const double cm = std::round(r.centralMeridian / kDegToRad);
  if (std::fabs(WrapLongitude(lon - cm)) > 4) return {};
  return text;
}

bool ParseMGRS(const std::string& text, MGRSParts& out) {
  std::string s;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      s += char(std::toupper(static_cast<unsigned char>(c)));
  std::size_t i = 0;
  while (i < s.size() && i < 2 && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  // Polar designators have no zone number and are refused here. At most two digits were taken, so
  // stoi stays in range.
  if (i == 0) return false;
  out.zone = std::stoi(s.substr(0, i));
  if (out.zone < 1 || out.zone > 60) return false;
  if (s.size() < i + 3) return false;
  out.band = s[i];
  out.column = s[i + 1];
  out.row = s[i + 2];
  if (IndexOf(kBandLetters, out.band) < 0) return false;
  if (IndexOf(ColumnLetters(out.zone), out.column) < 0) return false;
  if (IndexOf(kRowLetters, out.row) < 0) return false;
  std::string d = s.substr(i + 3);
  if (d.size() % 2 != 0 || d.size() > 10) return false;
  for (char c : d)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  out.eastingDigits = d.substr(0, d.size() / 2);
  out.northingDigits = d.substr(d.size() / 2);
  return true;
}

std::optional<tUTMPosition> MGRSToUTM(const std::string& text, const tDatumRecord& datum) {
  MGRSParts p;
  if (!ParseMGRS(text, p)) return std::nullopt;
  tDatumRecord r = datum;
  SetUTMZone(r, p.zone);
  const int n = int(p.eastingDigits.size());
  const double unit = std::pow(10.0, 5 - n);
  // stod throws on empty text, so n is tested first. Digits 228 become 22,800 m, the south-west
  // corner of the 100 m cell.
  const double e = n ? std::stod(p.eastingDigits) * unit : 0;
  const double y = n ? std::stod(p.northingDigits) * unit : 0;
  const double x = (IndexOf(ColumnLetters(p.zone), p.column) + 1) * 100000.0 + e;
  const int offset = MGRSLetteringOffset(r) + (p.zone % 2 == 0 ? 5 : 0);
  // Reverses the lettering of UTMToMGRS: J is 8, less 5 in zone 18, giving row 3. Adding 20 brings
  // negative remainders back into range: A gives -5, then row 15.
  const int row = ((IndexOf(kRowLetters, p.row) - offset) % 20 + 20) % 20;
  const char h = p.band >= 'N' ? 'N' : 'S';

  // The row letters repeat every 2000 km; the band says which repetition.
  const int bandIndex = IndexOf(kBandLetters, p.band);
  const double south = -80.0 + 8 * bandIndex;
  const double north = p.band == 'X' ? 84.0 : south + 8;
  double best = 1e9, bestY = 0;
  // For 18SUJ2285005570 the candidates run 305,570, 2,305,570, 4,305,570 and on; the third lies
  // within band S (32 to 40 N) and misses by 0. Six cycles reach 12,000 km, which covers southern
  // northings with their 10,000 km offset.
  for (int cycle = 0; cycle < 6; ++cycle) {
    const double candidate = row * 100000.0 + y + cycle * 2000000.0;
    const double lat = UTMToLatLong(h, r, {x, candidate}).latDeg;
    const double off = lat < south ? south - lat : (lat > north ? lat - north : 0);
    if (off < best) {
      best = off;
      bestY = candidate;
    }
  }
  // Half a degree of slack, because a shortened reference names the corner of its cell, which can
  // lie just south of the band.
  if (best > 0.5) return std::nullopt;
  return tUTMPosition{p.zone, h, {x, bestY}};
}

std::optional<tLatLongDeg> MGRSToLatLong(const std::string& text, const tDatumRecord& datum) {
  const std::optional<tUTMPosition> position = MGRSToUTM(text, datum);
  if (!position) return std::nullopt;
  // MGRSToUTM set the zone on its own copy, so it has to be set again here.
  tDatumRecord r = datum;
  SetUTMZone(r, position->zone);
  return UTMToLatLong(position->hemisphere, r, position->utm);
}

}  // namespace tv
