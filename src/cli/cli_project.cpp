/*
 * Configure turns the options into a projection that is ready for use, and RunProjectCommand then
 * passes standard input through it line by line. Input is read in 64 KiB blocks and cut at
 * newlines, with a line split between blocks kept until its rest arrives. Results gather in one
 * string that is written in large pieces. A bad line is reported and skipped, and shows only in
 * the exit code at the end.
 */
#include "cli/cli_project.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "geodesy/datum.h"
#include "geodesy/map_projection.h"
#include "geodesy/state_plane.h"
#include "shell/text.h"

namespace tv::cli {

const char* const kProjectSummary = "projects positions with one of the 21 map projections";
const char* const kProjectUsage =
    "Usage: tolvane-cli project --type N [OPTIONS] < positions\n"
    "Reads \"LAT LON\" lines in decimal degrees and prints \"X Y\" in metres with three\n"
    "decimals; with --inverse reads \"X Y\" and prints \"LAT LON\" with nine decimals.\n"
    "A point the projection does not show prints \"hidden\". The sphere types use a\n"
    "sphere of the ellipsoid's equatorial radius.\n"
    "  --type N          projection type (below)\n"
    "  --lat0 D          latitude of origin or centre (standard parallel of 2, 17)\n"
    "  --lon0 D          central meridian\n"
    "  --lat1 D          lower standard parallel (0, 18)\n"
    "  --lat2 D          higher standard parallel (0, 18)\n"
    "  --ellipsoid CODE  0-7 or NAD27, NAD83, WGS72, WGS84, Other, Hughes, Mars\n"
    "  --zone N          UTM zone 1-60 (type 14)\n"
    "  --spcs ZONE       state-plane zone by EPSG code or name (type 19)\n"
    "  --record FILE     start from a saved projection record\n"
    "  --inverse         X Y to LAT LON\n"
    "  --scale           add the point scale factors h (meridian) and k (parallel)\n"
    "A line that cannot be read is reported on standard error; the exit code is\n"
    "then 1.\n"
    "Types:\n"
    "   0 Albers Equal Area Conic         11 Sinusoidal\n"
    "   1 Cassini                         12 Sinusoidal (ellipsoidal)\n"
    "   2 Equidistant cylindrical         13 Stereographic\n"
    "   3 Gnomonic                        14 UTM (ellipse)\n"
    "   4 Hammer                          15 Van der Grinten\n"
    "   5 Lambert Azimuthal Equal Area    16 Miller cylindrical\n"
    "   6 Mercator                        17 Cylindrical equal area\n"
    "   7 Mercator (ellipsoidal)          18 Lambert Conformal Conic\n"
    "   8 Mollweide                       19 SPCS (NAD83, TM)\n"
    "   9 Orthographic                    20 British National Grid\n"
    "  10 Polar Stereographic (ellipse)\n";

namespace {

// The whole trimmed text must be used up, so "12.5x" fails. from_chars also reads "inf" and "nan",
// which the last test rejects.
bool Degrees(const std::string& text, double& v) {
  const std::string t = Trim(text);
  const char* end = t.data() + t.size();
  auto r = std::from_chars(t.data(), end, v);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

bool EllipsoidIndex(const std::string& code, int& index) {
  std::int32_t n = 0;
  if (TextToInt32(Trim(code), n)) {
    // A number out of range fails at once and is not tried as a name.
    if (n < 0 || n >= kEllipsoidChoiceCount) return false;
    index = int(n);
    return true;
  }
  for (int i = 0; i < kEllipsoidChoiceCount; ++i) {
    // A choice with an empty name is passed over, or an empty code would match it.
    if (*EllipsoidChoice(i).name && UpperCase(Trim(code)) == UpperCase(EllipsoidChoice(i).name)) {
      index = i;
      return true;
    }
  }
  return false;
}

// Two numbers separated by blanks, tabs or a comma; nothing else.
bool TwoNumbers(const char* p, const char* end, double& a, double& b) {
  // Carriage return counts as a blank so that lines ending in CR LF still reach `end`.
  auto skip = [&] {
    while (p < end && (*p == ' ' || *p == '\t' || *p == ',' || *p == '\r')) ++p;
  };
  skip();
  auto r = std::from_chars(p, end, a);
  if (r.ec != std::errc()) return false;
  p = r.ptr;
  // Without this test "45.5-120" would pass as 45.5 and -120, since from_chars stops at the minus
  // sign.
  if (p < end && *p != ' ' && *p != '\t' && *p != ',') return false;
  skip();
  r = std::from_chars(p, end, b);
  if (r.ec != std::errc()) return false;
  p = r.ptr;
  skip();
  // Anything left over, such as a third number, makes the line unreadable.
  return p == end && std::isfinite(a) && std::isfinite(b);
}

void Append(std::string& out, double v, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  // to_chars writes no terminating null, so the text is appended up to the returned pointer.
  out.append(buf, r.ptr);
}

// Applies the options to the projection; false with a message on `err`.
bool Configure(Context& ctx, tMapProjection& p) {
  const Args& args = ctx.args;
  // The record is loaded first so that the options below override single fields of it. Its type
  // also stands in for a missing --type.
  if (args.Has("--record") && !p.LoadFromFile(args.Value("--record"))) {
    ctx.err << "project: cannot use the projection file \"" << args.Value("--record")
            << "\": " << p.LoadError() << "\n";
    return false;
  }
  if (args.Has("--type")) {
    std::int32_t t = -1;
    if (!TextToInt32(Trim(args.Value("--type")), t) || t < 0 || t >= kProjectionTypeCount) {
      ctx.err << "project: --type must be a whole number from 0 to 20 (see -h)\n";
      return false;
    }
    p.rec.type = std::uint8_t(t);
  } else if (!args.Has("--record")) {
    ctx.err << "project: --type is required (see -h)\n";
    return false;
  }
  // Each row ties an option to the record field it sets and to its limit in degrees, so one loop
  // checks and stores all four.
  struct AngleOption {
    const char* name;
    double tProjectionRecord::*field;
    double limit;
  } angles[] = {{"--lat0", &tProjectionRecord::phi0, 90},
                {"--lon0", &tProjectionRecord::lambda0, 360},
                {"--lat1", &tProjectionRecord::phi1, 90},
                {"--lat2", &tProjectionRecord::phi2, 90}};
  for (const AngleOption& o : angles) {
    // An absent option leaves the field as the record or the default set it.
    if (!args.Has(o.name)) continue;
    double v = 0;
    if (!Degrees(args.Value(o.name), v) || std::fabs(v) > o.limit) {
      ctx.err << "project: " << o.name << " must be degrees within +-" << o.limit << "\n";
      return false;
    }
    // The record holds radians: --lat0 45 is stored as about 0.7854.
    p.rec.*o.field = v * kDegToRad;
  }
  if (args.Has("--ellipsoid")) {
    int e = 0;
    if (!EllipsoidIndex(args.Value("--ellipsoid"), e)) {
      ctx.err << "project: unknown ellipsoid \"" << args.Value("--ellipsoid") << "\"\n";
      return false;
    }
    p.rec.ellipsoid = std::uint8_t(e);
    if (e == kEllipsoidOther && !p.SetEllipsoid()) return false;
  }
  if (args.Has("--zone")) {
    std::int32_t z = 0;
    if (!TextToInt32(Trim(args.Value("--zone")), z) || z < 1 || z > 60) {
      ctx.err << "project: --zone must be a whole number from 1 to 60\n";
      return false;
    }
    // UTM zones are 6 degrees wide, and this is the middle of the zone: zone 1 gives -177, zone 31
    // gives 3 and zone 60 gives 177. It comes after the angle loop, so --zone replaces a --lon0.
    p.rec.lambda0 = (6.0 * z - 183.0) * kDegToRad;
  }
  if (args.Has("--spcs")) {
    std::vector<tStatePlaneZone> zones;
    std::string why;
    const std::string path = StatePlaneTablePath();
    if (path.empty() || !LoadStatePlaneZones(path, zones, why)) {
      // `why` stays empty when no table path was found, and the message then ends without a colon.
      ctx.err << "project: the state-plane table " << kStatePlaneTableName
              << " cannot be used" << (why.empty() ? "" : ": " + why) << "\n";
      return false;
    }
    tStatePlaneZone zone;
    if (!FindStatePlaneZone(zones, args.Value("--spcs"), zone)) {
      ctx.err << "project: no state-plane zone \"" << args.Value("--spcs") << "\"\n";
      return false;
    }
    p.SetStatePlaneZone(zone);
  }
  // The type is read back from the record because it may have come from the file and not from
  // --type. SetUp follows once the options are in place, as it works from the fields they fill.
  const int type = p.rec.type;
  if (IsEllipsoidalType(type)) {
    p.SetUp(640, 480);
  } else {
    // Metres out: the generating globe is the ellipsoid's equatorial radius.
    const int e = p.rec.ellipsoid < kEllipsoidChoiceCount ? p.rec.ellipsoid : 0;
    // The Other ellipsoid takes its radius from the record and the rest from the table. A loaded
    // record may hold an index beyond the table, in which case entry 0 is used.
    p.SetUp(640, 480, e == kEllipsoidOther ? p.rec.a : EllipsoidChoice(e).a);
  }
  // Options that are each in range can still form a projection that cannot be set up, so the
  // result is tested as a whole.
  if (!p.Usable()) {
    ctx.err << "project: " << ProjectionName(type) << " cannot be set up: " << p.Problem() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunProjectCommand(Context& ctx) {
  tMapProjection p;
  if (!Configure(ctx, p)) return kExitFailed;
  const bool inverse = ctx.args.Flag("--inverse"), scale = ctx.args.Flag("--scale");

  bool anyFailed = false;
  std::string out, pending;
  // Twice the size at which the text is written out, so the line that crosses the limit does not
  // normally force a reallocation.
  out.reserve(1 << 17);
  long lineNumber = 0;
  std::streambuf* in = ctx.in.rdbuf();
  std::string buffer(1 << 16, '\0');
  // Handles one line given without its newline. `b` and `e` may point into the read buffer or into
  // `pending`, so they hold only for the duration of the call.
  auto handle = [&](const char* b, const char* e) {
    // Blank lines are counted too, although they print nothing, so that error messages match the
    // line numbers of the input.
    ++lineNumber;
    const char* q = b;
    while (q < e && (*q == ' ' || *q == '\t' || *q == '\r')) ++q;
    if (q == e) return;
    double u = 0, v = 0;
    bool read = TwoNumbers(b, e, u, v);
    // Only forward input is degrees and has limits. "-120 45" is refused because the latitude
    // comes first, while "45 -120" passes.
    if (read && !inverse && (std::fabs(u) > 90 || std::fabs(v) > 360)) read = false;
    if (!read) {
      std::string line(b, e);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ctx.err << "line " << lineNumber << ": cannot read \"" << line << "\": expected "
              << (inverse ? "\"X Y\" in metres" : "\"LAT LON\" in decimal degrees") << "\n";
      anyFailed = true;
      return;
    }
    double lat = 0, lon = 0;
    if (inverse) {
      // A point without a result is an answer and not an error: it prints "hidden" and leaves the
      // exit code alone.
      const std::optional<tLatLongRad> position = p.Inverse({u, v});
      if (!position) {
        out += "hidden\n";
        return;
      }
      lat = position->latRad / kDegToRad;
      lon = position->lonRad / kDegToRad;
      Append(out, lat, 9);
      out += ' ';
      Append(out, lon, 9);
    } else {
      lat = u;
      lon = v;
      const std::optional<tEastNorthM> plane = p.Forward({lat * kDegToRad, lon * kDegToRad}, true);
      if (!plane) {
        out += "hidden\n";
        return;
      }
      const double x = plane->eastingM, y = plane->northingM;
      Append(out, x, 3);
      out += ' ';
      Append(out, y, 3);
    }
    if (scale) {
      double h = 1, k = 1;
      bool azimuth = false;
      // Both branches leave `lat` and `lon` in degrees, which is what this call is given, whereas
      // Forward gets radians.
      p.PointScale(lat, lon, h, k, azimuth);
      out += ' ';
      Append(out, h, 9);
      out += ' ';
      Append(out, k, 9);
    }
    out += '\n';
    if (out.size() > (1 << 16)) {
      ctx.out.write(out.data(), std::streamsize(out.size()));
      out.clear();
    }
  };
  for (;;) {
    const std::streamsize got = in->sgetn(buffer.data(), std::streamsize(buffer.size()));
    if (got <= 0) break;
    const char* p0 = buffer.data();
    const char* end = p0 + got;
    while (p0 < end) {
      const char* nl = static_cast<const char*>(std::memchr(p0, '\n', std::size_t(end - p0)));
      if (!nl) {
        // The tail of a block waits here for its newline. "45 -1" at the end of one block and "20"
        // at the start of the next become "45 -120"; a long line may gather over several blocks.
        pending.append(p0, end);
        break;
      }
      if (!pending.empty()) {
        pending.append(p0, nl);
        handle(pending.data(), pending.data() + pending.size());
        pending.clear();
      } else {
        // A line that lies wholly within the block is handled in place, without a copy.
        handle(p0, nl);
      }
      p0 = nl + 1;
    }
  }
  // The last line may lack a newline and would otherwise be lost.
  if (!pending.empty()) handle(pending.data(), pending.data() + pending.size());
  ctx.out.write(out.data(), std::streamsize(out.size()));
  ctx.out.flush();
  return anyFailed ? kExitFailed : kExitDone;
}

}  // namespace tv::cli
