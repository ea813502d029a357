#include "import/bt_georeference.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/dem_header.h"
#include "import/grid_file_support.h"
#include "shell/atomic_file.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv {

namespace {

// A projection file larger than this is not one: it is not read.
constexpr long long kMaxProjectionFileBytes = 65536;

// Horizontal unit codes of the header.
constexpr int kBTDegrees = 0, kBTMetres = 1, kBTInternationalFeet = 2, kBTSurveyFeet = 3;

constexpr int kGdalDatumFirst = 6000 + kGdalBTDatumOffset, kGdalDatumLast = 6999 + kGdalBTDatumOffset;

bool IsGdalDatumCode(int code) { return code >= kGdalDatumFirst && code <= kGdalDatumLast; }

// Letters and digits only, upper case: "North_American_Datum_1927" and
// "North American Datum 1927" compare equal.
std::string Squeezed(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The bracketed body that starts at `open` (the '['), quoted text skipped;
// up to the end of the text when it never closes.
std::string Bracketed(const std::string& wkt, std::size_t open) {
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = open; i < wkt.size(); ++i) {
    const char c = wkt[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '[' || c == '(') ++depth;
    if ((c == ']' || c == ')') && --depth == 0) return wkt.substr(open + 1, i - open - 1);
  }
  return wkt.substr(open + 1);
}

// The number after the last "EPSG" of a datum's body, in
// AUTHORITY["EPSG","6267"] or ID["EPSG",6267]: the datum's own code follows
// its ellipsoid's.
int EPSGCodeIn(const std::string& body) {
  const std::string up = UpperCase(body);
  for (const char* key : {"AUTHORITY[\"EPSG\"", "ID[\"EPSG\""}) {
    std::size_t p = up.rfind(key);
    if (p == std::string::npos) continue;
    p += std::string(key).size();
    while (p < up.size() && (up[p] == ',' || up[p] == '"' || up[p] == ' ')) ++p;
    int code = 0;
    while (p < up.size() && std::isdigit(static_cast<unsigned char>(up[p])) && code < 100000)
      code = code * 10 + (up[p++] - '0');
    if (code > 0) return code;
  }
  return 0;
}

bool DatumIndexOfName(const std::string& name, std::uint8_t& datumIndex) {
  const std::string s = Squeezed(name);
  const bool northAmerican = s.find("NORTHAMERICAN") != std::string::npos || s.find("NAD") != std::string::npos;
  if (northAmerican && s.find("1927") != std::string::npos) return datumIndex = kDatumNAD27, true;
  if (northAmerican && s.find("1983") != std::string::npos) return datumIndex = kDatumNAD83, true;
  if (s.find("WGS1984") != std::string::npos || s.find("WGS84") != std::string::npos ||
      s.find("WORLDGEODETICSYSTEM1984") != std::string::npos)
    return datumIndex = kDatumWGS84, true;
  if (s.find("WGS1972") != std::string::npos || s.find("WGS72") != std::string::npos ||
      s.find("WORLDGEODETICSYSTEM1972") != std::string::npos)
    return datumIndex = kDatumWGS72, true;
  return false;
}

// What a projection file says: geographic or a UTM zone, and its datum.
struct tProjectionFile {
  bool read = false;
  bool geographic = false;
  int zone = 0;  // negative in the south; 0 when no UTM zone is named
  bool datumKnown = false;
  std::uint8_t datumIndex = 0;
};

tProjectionFile ReadProjectionFile(const std::string& path) {
  tProjectionFile p;
  const std::string prj = CompanionPath(path, ".prj");
  std::string wkt;
  if (prj.empty() || FileSize(prj) > kMaxProjectionFileBytes || !ReadWholeFile(prj, wkt)) return p;
  std::size_t start = 0;
  while (start < wkt.size() && std::isspace(static_cast<unsigned char>(wkt[start]))) ++start;
  const std::string head = UpperCase(wkt.substr(start, 16));
  const bool geographic = head.compare(0, 6, "GEOGCS") == 0 || head.compare(0, 7, "GEOGCRS") == 0;
  const bool projected = head.compare(0, 6, "PROJCS") == 0 || head.compare(0, 7, "PROJCRS") == 0;
  if (!geographic && !projected) return p;
  p.read = true;
  p.geographic = geographic;
  p.datumKnown = DatumIndexOfProjectionText(wkt, p.datumIndex);
  if (geographic) return p;
  // "UTM zone 11N" (GDAL's and EPSG's names) or "UTM_Zone_11N" (ESRI's).
  const std::string up = UpperCase(wkt);
  std::size_t z = up.find("UTM ZONE ");
  if (z == std::string::npos) z = up.find("UTM_ZONE_");
  if (z == std::string::npos) return p;
  std::size_t at = z + 9;
  int zone = 0;
  while (at < wkt.size() && std::isdigit(static_cast<unsigned char>(wkt[at])) && zone < 100)
    zone = zone * 10 + (wkt[at++] - '0');
  if (zone < 1 || zone > 60 || at >= wkt.size()) return p;
  if (up[at] == 'N') p.zone = zone;
  if (up[at] == 'S') p.zone = -zone;
  return p;
}

bool LooksLikeDegrees(const tBTPlacementFields& f) {
  return std::fabs(f.left) <= 360 && std::fabs(f.right) <= 360 && std::fabs(f.bottom) <= 90 &&
         std::fabs(f.top) <= 90;
}

}  // namespace

bool DatumIndexOfBTCode(int code, std::uint8_t& datumIndex) {
  if (IsGdalDatumCode(code)) code -= kGdalBTDatumOffset;
  switch (code) {
    case kBTDatumNAD27: case kBTOldDatumNAD27: datumIndex = kDatumNAD27; return true;
    case kBTDatumNAD83: case kBTOldDatumNAD83: datumIndex = kDatumNAD83; return true;
    case kBTDatumWGS72: case kBTOldDatumWGS72: datumIndex = kDatumWGS72; return true;
    case kBTDatumWGS84: case kBTOldDatumWGS84: datumIndex = kDatumWGS84; return true;
    default: return false;
  }
}

bool DatumIndexOfProjectionText(const std::string& wkt, std::uint8_t& datumIndex) {
  const std::string up = UpperCase(wkt);
  std::size_t d = up.find("DATUM[");
  if (d == std::string::npos) return false;
  const std::string body = Bracketed(wkt, d + 5);
  // The datum's own EPSG code (62xx) first, else its name.
  const int epsg = EPSGCodeIn(body);
  if (epsg >= 6000 && epsg <= 6999 && DatumIndexOfBTCode(epsg, datumIndex)) return true;
  const std::size_t q1 = body.find('"');
  const std::size_t q2 = q1 == std::string::npos ? q1 : body.find('"', q1 + 1);
  return q2 != std::string::npos && DatumIndexOfName(body.substr(q1 + 1, q2 - q1 - 1), datumIndex);
}

bool PlaceBTGrid(const tBTPlacementFields& f, const std::string& path, tBTPlacement& out,
                 std::string& why) {
  // Version 1.0 has no datum field: its grids are taken as WGS84.
  const bool hasDatum = f.version >= 11;
  const bool fromGdal = hasDatum && IsGdalDatumCode(f.datum);
  int units = f.horizUnits;
  int zone = f.zone;
  // GDAL writes the zone negative in the north and positive in the south.
  if (fromGdal) zone = -zone;
  // GDAL marks every file as metres, geographic ones too (zone 0).
  if (fromGdal && zone == 0 && LooksLikeDegrees(f)) units = kBTDegrees;

  bool datumKnown = !hasDatum;
  std::uint8_t datumIndex = kDatumWGS84;
  if (hasDatum) datumKnown = DatumIndexOfBTCode(f.datum, datumIndex);

  if (f.version >= 12 && f.externalProjection) {
    // The projection file, where it can be read, describes the grid fully.
    const tProjectionFile p = ReadProjectionFile(path);
    if (p.read) {
      if (p.geographic) units = kBTDegrees;
      else if (p.zone != 0) {
        zone = p.zone;
        if (units == kBTDegrees) units = kBTMetres;
      }
      if (p.datumKnown) {
        datumIndex = p.datumIndex;
        datumKnown = true;
      }
    }
  }

  out = tBTPlacement{};
  out.geographic = units == kBTDegrees;
  out.metresPerUnit = units == kBTInternationalFeet ? 0.3048 : units == kBTSurveyFeet ? 1200.0 / 3937 : 1;
  if (!out.geographic) {
    if (zone == 0 || std::abs(zone) > 60) {
      why = "BT grid in " + std::string(units == kBTMetres ? "metres" : "feet") +
            " names no UTM zone (zone " + IntToText(zone) + "): its projection is not one this program reads";
      return false;
    }
    out.utmZone = std::abs(zone);
    out.hemisphere = zone < 0 ? 'S' : 'N';
  }
  out.datumIndex = datumIndex;
  if (!datumKnown)
    out.note = "BT datum code " + IntToText(f.datum) +
               " is not one this program converts (WGS84, WGS72, NAD27, NAD83): taken as WGS84";
  return true;
}

}  // namespace tv
