/*
 * Each input line becomes a latitude and longitude on the source datum, is shifted to the target
 * datum and is then printed in the requested form, so one pair of numbers links every input form
 * to every output form. All options are checked before the first line is read, and a bad one ends
 * the run with nothing converted. A bad line is reported with its number and skipped, and the exit
 * code remembers it.
 */
#include "cli/cli_coord.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "geodesy/coord_text.h"
#include "geodesy/datum.h"
#include "geodesy/grid_reference.h"
#include "geodesy/longitude.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::cli {

const char* const kCoordSummary = "convert positions between lat/long, UTM and MGRS";
const char* const kCoordUsage =
    "Usage: tolvane-cli coord [OPTIONS] < positions\n"
    "Reads one position per line and prints it converted.\n"
    "  --input latlong|utm|mgrs   \"LAT LON\" in decimal degrees (default),\n"
    "                             \"ZONE[N|S] EASTING NORTHING\", or an MGRS reference\n"
    "  --to latlong|utm|mgrs|text output (default latlong); text is the position\n"
    "                             in the settings' location format\n"
    "  --datum CODE               datum of the positions (default the working datum)\n"
    "  --to-datum CODE            shift to this datum first (Molodensky)\n"
    "  --zone N                   UTM zone of the output (default the position's)\n"
    "  --precision N              decimals of latlong/utm output (6 / 3); digits\n"
    "                             per coordinate of mgrs output (0-5, default 5)\n"
    "A line that cannot be read is reported on standard error and skipped; the\n"
    "exit code is then 1.\n";

namespace {

enum class Form { LatLong, UTM, MGRS, Text };

// Leaves f alone when the word is not known. Text is a form for printing only, so the --input call
// passes allowText as false.
bool ParseForm(const std::string& s, bool allowText, Form& f) {
  if (s == "latlong") f = Form::LatLong;
  else if (s == "utm") f = Form::UTM;
  else if (s == "mgrs") f = Form::MGRS;
  else if (s == "text" && allowText) f = Form::Text;
  else return false;
  return true;
}

// Runs of separators give no empty tokens: "47.5, 8.25" becomes "47.5" and "8.25". A decimal comma
// splits as well, so "47,5" is two tokens.
std::vector<std::string> Tokens(const std::string& line) {
  std::string s = line;
  for (char& c : s)
    if (c == ',' || c == '\t' || c == ';') c = ' ';
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// strtod stops at the first character it cannot use, so asking for the end of the text there
// refuses "12abc". The finite test refuses "nan", "inf" and overflow such as "1e999". v may be
// changed even when the result is false.
bool Number(const std::string& t, double& v) {
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return *end == '\0' && std::isfinite(v);
}

// Both limits are allowed values, and v is assigned only on success.
bool WholeNumber(const std::string& t, int lo, int hi, int& v) {
  std::int32_t n = 0;
  if (!TextToInt32(t, n) || n < lo || n > hi) return false;
  v = int(n);
  return true;
}

// "LAT LON"
bool ReadLatLong(const std::vector<std::string>& t, double& lat, double& lon, std::string& why) {
  if (t.size() != 2 || !Number(t[0], lat) || !Number(t[1], lon)) {
    why = "expected \"LAT LON\" in decimal degrees";
    return false;
  }
  // Longitudes up to 360 pass, so positions counted eastward from 0 to 360 can be read too; the
  // longitude is wrapped after the datum shift.
  if (std::fabs(lat) > 90 || std::fabs(lon) > 360) {
    why = "latitude beyond 90 or longitude beyond 360 degrees";
    return false;
  }
  return true;
}

// "ZONE[N|S] EASTING NORTHING", also with the hemisphere as a word of its own.
bool ReadUTM(std::vector<std::string> t, const tDatumRecord& datum, double& lat, double& lon,
             std::string& why) {
  // Set ahead of the checks so that the plain failure returns below carry it; the grid limits
  // replace it with their own reason. The caller reads it only after a failure.
  why = "expected \"ZONE[N|S] EASTING NORTHING\"";
  char hemisphere = 'N';
  // "32 N 500000 5300000" arrives as four tokens; joining the first two gives "32N" and the same
  // three tokens as the compact spelling.
  if (t.size() == 4 && t[1].size() == 1) {
    t[0] += t[1];
    t.erase(t.begin() + 1);
  }
  if (t.size() != 3 || t[0].empty()) return false;
  std::string zoneText = t[0];
  const char last = char(std::toupper(static_cast<unsigned char>(zoneText.back())));
  // The letter is a hemisphere here, not an MGRS latitude band: "32S" is zone 32 in the south.
  // Without a letter the position is taken as north.
  if (last == 'N' || last == 'S') {
    hemisphere = last;
    zoneText.pop_back();
  }
  int zone = 0;
  double x = 0, y = 0;
  if (!WholeNumber(zoneText, 1, 60, zone) || !Number(t[1], x) || !Number(t[2], y)) return false;
  // A northing of exactly 10000000 is allowed because southern northings count down from that
  // value at the equator.
  if (!(x > 0 && x < 1000000) || !(y >= 0 && y <= 10000000)) {
    why = "easting or northing outside the UTM grid";
    return false;
  }
  // The zone is set on a copy, since the caller's record serves all the lines and must not keep
  // the zone of one of them.
  tDatumRecord r = datum;
  SetUTMZone(r, zone);
  const tLatLongDeg position = UTMToLatLong(hemisphere, r, {x, y});
  lat = position.latDeg;
  lon = position.lonDeg;
  return true;
}

// The zone a point is given in without --zone: its longitude's zone, with
// the exceptions of the grid zone designators (32V in south-west Norway,
// 31X/33X/35X/37X on Svalbard).
int StandardUTMZone(double lat, double lon) {
  // The lettered grid zones end at 80 S and 84 N, so beyond them the longitude alone decides.
  if (lat < -80 || lat > 84) return UTMZoneOfLongitude(lon);
  // std::stoi stops at the band letter, so "32V" gives 32. It throws on text without leading
  // digits.
  return std::stoi(GridZoneDesignator(lat, lon));
}

}  // namespace

int RunCoordCommand(Context& ctx) {
  const Args& args = ctx.args;
  Form input = Form::LatLong, output = Form::LatLong;
  if (!ParseForm(args.Value("--input", "latlong"), false, input)) {
    ctx.err << "coord: --input must be latlong, utm or mgrs\n";
    return kExitFailed;
  }
  if (!ParseForm(args.Value("--to", "latlong"), true, output)) {
    ctx.err << "coord: --to must be latlong, utm, mgrs or text\n";
    return kExitFailed;
  }
  // A blank code, from the option or the settings, falls back to WGS84. The target then defaults
  // to the source, so both records describe one datum unless --to-datum is given.
  std::string fromCode = Trim(args.Value("--datum", Settings().PrimaryDatumCode));
  if (fromCode.empty()) fromCode = "WGS84";
  const std::string toCode = Trim(args.Value("--to-datum", fromCode));
  for (const std::string& code : {fromCode, toCode}) {
    if (DatumNameOf(code).empty()) {
      ctx.err << "coord: unknown datum \"" << code << "\"\n";
      return kExitFailed;
    }
  }
  int forcedZone = 0;
  if (args.Has("--zone") && !WholeNumber(args.Value("--zone"), 1, 60, forcedZone)) {
    ctx.err << "coord: --zone must be a whole number from 1 to 60\n";
    return kExitFailed;
  }
  // -1 stands for "not given", because 0 is a real choice. The upper limit depends on the output
  // form, so --to has to be parsed before this.
  int precision = -1;
  if (args.Has("--precision") &&
      !WholeNumber(args.Value("--precision"), 0, output == Form::MGRS ? 5 : 12, precision)) {
    ctx.err << "coord: --precision must be a whole number from 0 to "
            << (output == Form::MGRS ? 5 : 12) << "\n";
    return kExitFailed;
  }

  tDatumRecord from, to;
  // Zone 31 is only a starting value in both records. ReadUTM and the output step set the zone
  // they need on copies.
  DefineDatum(fromCode, 31, from);
  DefineDatum(toCode, 31, to);

  bool anyFailed = false;
  std::string line;
  for (long lineNumber = 1; std::getline(ctx.in, line); ++lineNumber) {
    // A file with CRLF line ends leaves the '\r' on the line, where it would reach the MGRS reader
    // and the error messages.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> tokens = Tokens(line);
    // Blank lines are no error, yet they still count, so reported numbers match the lines of the
    // input.
    if (tokens.empty()) continue;
    // Only reports and marks the run as failed; each caller must go on to the next line itself.
    auto fail = [&](const std::string& why) {
      ctx.err << "line " << lineNumber << ": cannot convert \"" << line << "\": " << why << "\n";
      anyFailed = true;
    };

    double lat = 0, lon = 0;
    std::string why;
    bool ok = false;
    switch (input) {
      case Form::UTM: ok = ReadUTM(tokens, from, lat, lon, why); break;
      case Form::MGRS:
        // Takes the whole line rather than the tokens, so the reader sees the reference with its
        // own spacing.
        if (const std::optional<tLatLongDeg> position = MGRSToLatLong(line, from)) {
          ok = true;
          lat = position->latDeg;
          lon = position->lonDeg;
        }
        if (!ok) why = "not an MGRS reference of zones 1-60";
        break;
      default: ok = ReadLatLong(tokens, lat, lon, why); break;
    }
    if (!ok) {
      fail(why);
      continue;
    }
    const tLatLongDeg shifted = MolodenskyShift({lat, lon}, from, to);
    lat = shifted.latDeg;
    lon = WrapLongitudeKeep180(shifted.lonDeg);

    // Tests the shifted latitude. With --zone the line goes on, and is refused below only if no
    // reference can be made in that zone.
    if (output == Form::MGRS && !forcedZone && (lat < -80 || lat > 84)) {
      // Beyond 80 S and 84 N the grid is the polar stereographic one.
      fail("MGRS south of 80 S or north of 84 N is on the polar (UPS) grid, which is not built");
      continue;
    }
    tDatumRecord r = to;
    SetUTMZone(r, forcedZone ? forcedZone : StandardUTMZone(lat, lon));
    switch (output) {
      case Form::LatLong: {
        const int d = precision >= 0 ? precision : 6;
        ctx.out << FixedText(lat, 0, d) << " " << FixedText(lon, 0, d) << "\n";
        break;
      }
      case Form::UTM: {
        const auto [x, y] = LatLongToUTM(r, {lat, lon});
        const int d = precision >= 0 ? precision : 3;
        // The equator counts as north. The hemisphere is printed as a word of its own, a spelling
        // ReadUTM accepts, so this output can be fed back with --input utm.
        ctx.out << int(r.zone) << " " << (lat >= 0 ? 'N' : 'S') << " " << FixedText(x, 0, d) << " "
                << FixedText(y, 0, d) << "\n";
        break;
      }
      case Form::MGRS: {
        // This first call settles whether a reference exists at all and gives the default output.
        // With --precision it is built again with the total digit count: precision 3 passes 6,
        // three digits each for easting and northing.
        std::string mgrs = LatLongToMGRS(r, lat, lon);
        if (!mgrs.empty() && precision >= 0) {
          const auto [x, y] = LatLongToUTM(r, {lat, lon});
          mgrs = UTMToMGRS(lat >= 0 ? 'N' : 'S', 2 * precision, r, {x, y});
        }
        if (mgrs.empty()) {
          fail("too far from zone " + std::to_string(int(r.zone)) + " for MGRS");
          continue;
        }
        ctx.out << mgrs << "\n";
        break;
      }
      case Form::Text: ctx.out << Latin1ToUtf8(LocationText(r, lat, lon)) << "\n"; break;
    }
  }
  return anyFailed ? kExitFailed : kExitDone;
}

}  // namespace tv::cli
