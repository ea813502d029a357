/*
 * Turns the text of a projection into a tGridProjection, and that into one line for messages.
 * ParseGridProjection looks at the first word and hands the text to ParseWKT or ParseKeywords.
 * Both start from Unknown, fill in the datum separately from the projection, and end UTM results
 * in CheckZone. Whatever is stated but cannot be used becomes Other with `problem` set, which
 * DescribeGridProjection relies on.
 */
#include "import/grid_projection_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "core/dem_header.h"
#include "shell/checked_integer.h"
#include "shell/text.h"

namespace tv {

namespace {

using Kind = tGridProjection::Kind;

// The constants by which a transverse Mercator is recognised as UTM: the scale on the central
// meridian, then the false easting and the southern false northing in metres.
constexpr double kUTMScale = 0.9996;
constexpr double kUTMFalseEastingM = 500000;
constexpr double kUTMSouthFalseNorthingM = 10000000;

// The datum a DEM header can name for a datum name written by GIS packages
// ("D_North_American_1983", "North_American_Datum_1927", "NAD83", "WGS_1984").
int DatumIndexOfName(const std::string& name) {
  // Only letters and digits are kept, so separators do not matter: "D_North_American_1983" becomes
  // "DNORTHAMERICAN1983".
  std::string u;
  for (char c : UpperCase(name))
    if (std::isalnum(static_cast<unsigned char>(c))) u += c;
  // NAD counts only at the start, or after the D prefix, since other names can contain those
  // letters, as "Grenada" does.
  const bool northAmerican = u.find("NORTHAMERICAN") != std::string::npos || u.rfind("NAD", 0) == 0 ||
                             u.rfind("DNAD", 0) == 0;
  if (northAmerican && u.find("27") != std::string::npos) return kDatumNAD27;
  if (northAmerican && u.find("83") != std::string::npos) return kDatumNAD83;
  const bool wgs = u.find("WGS") != std::string::npos || u.find("WORLDGEODETICSYSTEM") != std::string::npos;
  if (wgs && (u.find("1984") != std::string::npos || u.find("84") != std::string::npos)) return kDatumWGS84;
  if (wgs && (u.find("1972") != std::string::npos || u.find("72") != std::string::npos)) return kDatumWGS72;
  // Callers keep the name in `datumText`, so an unmatched datum can still be shown.
  return -1;
}

// The quoted name after `key[` at or after `from` in the upper-cased text.
std::string QuotedAfter(const std::string& text, const std::string& upper, const std::string& key,
                        std::size_t from = 0) {
  // Keys are sought in `upper` but names are cut from `text` to keep their case, so both strings
  // must have the same length and positions.
  const std::size_t at = upper.find(key + "[", from);
  if (at == std::string::npos) return "";
  const std::size_t open = text.find('"', at);
  const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
  return close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
}

// The number after the quoted name of the element starting at `at`.
bool NumberOfElement(const std::string& text, std::size_t at, double& v) {
  // The quoted name is skipped before the comma is sought, so a comma inside the name is not taken
  // for the separator. PARAMETER["False_Easting",500000.0] gives 500000.
  const std::size_t open = text.find('"', at);
  const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
  if (close == std::string::npos) return false;
  const std::size_t comma = text.find(',', close);
  if (comma == std::string::npos) return false;
  const char* s = text.c_str() + comma + 1;
  char* end = nullptr;
  v = std::strtod(s, &end);
  // The number may be followed by anything, such as the closing bracket; no digits at all, an
  // infinity or a NaN is a failure.
  return end != s && std::isfinite(v);
}

// "UTM_Zone_10N", "UTM zone 10S": the zone and hemisphere of a name.
bool UTMZoneOfName(const std::string& upperName, int& zone, bool& south) {
  const std::size_t at = upperName.find("UTM");
  if (at == std::string::npos) return false;
  std::size_t p = upperName.find("ZONE", at);
  if (p == std::string::npos) return false;
  p += 4;
  while (p < upperName.size() && (upperName[p] == '_' || upperName[p] == ' ')) ++p;
  int z = 0, digits = 0;
  // Three digits at most, so the sum cannot overflow; a zone such as 999 passes here and is turned
  // down by CheckZone.
  while (p < upperName.size() && std::isdigit(static_cast<unsigned char>(upperName[p])) && digits < 3)
    z = z * 10 + (upperName[p++] - '0'), ++digits;
  if (digits == 0) return false;
  zone = z;
  // The S must follow the digits directly; anything else there, or nothing, counts as north.
  // "UTM_ZONE_10S" gives zone 10, south.
  south = p < upperName.size() && upperName[p] == 'S';
  return true;
}

void SetDatum(tGridProjection& p, const std::string& name) {
  p.datumText = name;
  p.datumIndex = name.empty() ? -1 : DatumIndexOfName(name);
}

// Changes the kind as well as setting the reason, so no result leaves the parsers as UTM with a
// zone outside 1 to 60.
void CheckZone(tGridProjection& p) {
  if (p.kind == Kind::UTM && (p.zone < 1 || p.zone > 60)) {
    p.problem = "UTM zone " + IntToText(p.zone) + " is not 1 to 60";
    p.kind = Kind::Other;
  }
}

tGridProjection ParseWKT(const std::string& text, const std::string& upper) {
  tGridProjection p;
  SetDatum(p, QuotedAfter(text, upper, "DATUM"));
  // Without PROJCS the text can only have started with GEOGCS, so the coordinates are geographic.
  const std::size_t projcs = upper.find("PROJCS[");
  if (projcs == std::string::npos) {
    p.kind = Kind::Geographic;
    p.projectionText = "geographic";
    return p;
  }
  const std::string name = QuotedAfter(text, upper, "PROJCS");
  const std::string method = QuotedAfter(text, upper, "PROJECTION");
  p.projectionText = method.empty() ? name : method;
  bool south = false;
  int zone = 0;
  // A zone in the system's name decides first, and the parameters are then not looked at. They
  // matter only for names without one.
  if (UTMZoneOfName(UpperCase(name), zone, south)) {
    p.kind = Kind::UTM;
    p.zone = zone;
    p.south = south;
  } else if (UpperCase(method) == "TRANSVERSE_MERCATOR") {
    // A transverse Mercator with the UTM constants is a UTM zone.
    double cm = NAN, k = NAN, fe = NAN, fn = NAN, lat0 = 0;
    // Parameters may come in any order. The NaN defaults make a missing one fail the test below,
    // because comparisons with NaN are false; only the latitude of origin may be left out, as 0.
    for (std::size_t at = upper.find("PARAMETER[", projcs); at != std::string::npos;
         at = upper.find("PARAMETER[", at + 1)) {
      const std::string key = UpperCase(QuotedAfter(text, upper, "PARAMETER", at));
      double v = 0;
      if (!NumberOfElement(text, at, v)) continue;
      if (key == "CENTRAL_MERIDIAN" || key == "LONGITUDE_OF_CENTER") cm = v;
      else if (key == "SCALE_FACTOR") k = v;
      else if (key == "FALSE_EASTING") fe = v;
      else if (key == "FALSE_NORTHING") fn = v;
      else if (key == "LATITUDE_OF_ORIGIN") lat0 = v;
    }
    // Zones are 6 degrees wide and zone 1 is centred on -177. A meridian of -123 gives 60 / 6 =
    // 10; -120 gives 10.5, which is no zone's centre and is rejected below.
    const double z = (cm + 183) / 6;
    if (std::fabs(k - kUTMScale) < 1e-9 && std::fabs(fe - kUTMFalseEastingM) < 1e-6 && lat0 == 0 &&
        (fn == 0 || std::fabs(fn - kUTMSouthFalseNorthingM) < 1e-6) && std::fabs(z - std::round(z)) < 1e-9) {
      // A meridian far off the globe gives a zone number no int holds.
      const std::optional<int> zone = CheckedInteger<int>(std::round(z));
      if (!zone) {
        p.kind = Kind::Other;
        p.problem = "the central meridian " + RealToText(cm, -1, -6) + " is not a UTM zone's";
        return p;
      }
      p.kind = Kind::UTM;
      p.zone = *zone;
      // The test above let through only 0 or 10000000, so any false northing other than 0 means
      // south.
      p.south = fn != 0;
    }
  }
  // Catches both other methods and a transverse Mercator with different constants, as neither has
  // set the kind.
  if (p.kind != Kind::UTM) {
    p.kind = Kind::Other;
    p.problem = "the projection " + p.projectionText + " is not UTM";
    return p;
  }
  // The last UNIT of a projected system is its linear unit.
  const std::size_t unit = upper.rfind("UNIT[");
  // Stays 1 when no UNIT is given, so such a system is taken to be in metres. A unit of 0.3048 is
  // refused, as the coordinates are not converted.
  double metres = 1;
  if (unit != std::string::npos && unit > projcs && NumberOfElement(text, unit, metres) &&
      std::fabs(metres - 1) > 1e-9) {
    p.kind = Kind::Other;
    p.problem = "the coordinates are in units of " + RealToText(metres, -1, -6) + " m, not metres";
    return p;
  }
  CheckZone(p);
  return p;
}

// Collects the keywords in whatever order they come and judges them after the loop, since units
// and zone mean something only once the projection is known. A repeated keyword replaces the
// earlier value.
tGridProjection ParseKeywords(const std::string& text) {
  tGridProjection p;
  std::string projection, units;
  bool haveZone = false;
  double yShift = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find_first_of("\r\n", pos);
    if (eol == std::string::npos) eol = text.size();
    std::string line = Trim(text.substr(pos, eol - pos));
    pos = eol + 1;
    // A closing "~" is dropped before the split, so that it does not become part of the value.
    if (!line.empty() && line.back() == '~') line = Trim(line.substr(0, line.size() - 1));
    const std::size_t blank = line.find_first_of(" \t");
    // Skips keywords without a value, and the empty line found between the CR and LF of each CRLF.
    if (blank == std::string::npos) continue;
    const std::string key = UpperCase(line.substr(0, blank));
    const std::string value = Trim(line.substr(blank));
    if (key == "PROJECTION") projection = UpperCase(value);
    else if (key == "DATUM") SetDatum(p, value);
    else if (key == "UNITS") units = UpperCase(value);
    else if (key == "ZONE") {
      std::int32_t z = 0;
      haveZone = TextToInt32(value, z);
      // Written so that the most negative number does not overflow.
      p.zone = z < 0 ? int(std::min<long long>(-(long long)z, std::numeric_limits<int>::max())) : z;
      // A negative zone means the southern hemisphere: -33 is zone 33 south.
      p.south = z < 0;
    } else if (key == "YSHIFT") {
      TextToReal(value, yShift);
    }
  }
  // The kind stays Unknown here, though a datum may have been filled in.
  if (projection.empty()) return p;
  p.projectionText = projection;
  if (projection == "GEOGRAPHIC") {
    p.kind = Kind::Geographic;
    if (!units.empty() && units != "DD") {
      p.kind = Kind::Other;
      p.problem = "geographic coordinates in " + units + " are not decimal degrees";
    }
    return p;
  }
  if (projection != "UTM") {
    p.kind = Kind::Other;
    p.problem = "the projection " + projection + " is not UTM";
    return p;
  }
  if (!haveZone) {
    p.kind = Kind::Other;
    p.problem = "the UTM projection names no zone";
    return p;
  }
  if (!units.empty() && units != "METERS") {
    p.kind = Kind::Other;
    p.problem = "the UTM coordinates are in " + units + ", not metres";
    return p;
  }
  p.kind = Kind::UTM;
  // A shift of 10000000 with either sign marks the south even when the zone is positive. It can
  // only set `south`, so a negative zone keeps its meaning.
  if (std::fabs(std::fabs(yShift) - kUTMSouthFalseNorthingM) < 1e-6) p.south = true;
  CheckZone(p);
  return p;
}

}  // namespace

tGridProjection ParseGridProjection(const std::string& text) {
  const std::string upper = UpperCase(text);
  const std::size_t first = upper.find_first_not_of(" \t\r\n");
  // Both words are seven characters with their bracket, and leading blanks are allowed. Blank text
  // goes to the keyword parser, which returns Unknown.
  if (first != std::string::npos &&
      (upper.compare(first, 7, "PROJCS[") == 0 || upper.compare(first, 7, "GEOGCS[") == 0))
    return ParseWKT(text, upper);
  return ParseKeywords(text);
}

std::string DescribeGridProjection(const tGridProjection& p) {
  // The name of a recognised datum is preferred to the file's own spelling.
  std::string datum = p.datumIndex >= 0 ? DatumName(p.datumIndex) : p.datumText;
  if (datum.empty()) datum = "no datum named";
  switch (p.kind) {
    case Kind::UTM:
      return "UTM zone " + IntToText(p.zone) + (p.south ? " south, " : " north, ") + datum;
    case Kind::Geographic: return "geographic, " + datum;
    case Kind::Other: return p.problem;
    default: return "no projection stated";
  }
}

}  // namespace tv
