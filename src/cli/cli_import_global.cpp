// The global grids of "tolvane-cli import": gtopo30, globe, etopo5, ned.
// Each answers the questions of the window's command from the command line
// and runs that same command.
#include <cmath>
#include <ostream>

#include "cli/cli_import.h"
#include "cli/read_window_cli_options.h"
#include "commands/global_grid_imports.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

// "LAT,LON" in decimal degrees, north and east positive.
bool ParseCorner(const std::string& text, double& lat, double& lon) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return false;
  double la = 0, lo = 0;
  if (!TextToReal(text.substr(0, comma), la) || !TextToReal(text.substr(comma + 1), lo)) return false;
  if (!(std::fabs(la) <= 90) || !(std::fabs(lo) <= 180)) return false;
  lat = la;
  lon = lo;
  return true;
}

// Answers the latitude/longitude dialog captioned `caption` with a corner,
// or accepts its preset when none was given.
bool AnswerCorner(Context& ctx, const std::string& option, const std::string& caption) {
  if (!ctx.args.Has(option)) {
    if (!ctx.session.HasAnswer(caption)) ctx.session.SetAnswer(caption, "OK");
    return true;
  }
  double lat = 0, lon = 0;
  if (!ParseCorner(ctx.args.Value(option), lat, lon)) {
    ctx.err << "tolvane-cli import: " << option << " wants LAT,LON in degrees, not \""
            << ctx.args.Value(option) << "\"\n";
    return false;
  }
  auto set = [&](const char* field, const std::string& value) {
    ctx.session.SetAnswer(caption + "." + field, value);
  };
  set("Page", "Lat/Long");
  set("Lat deg", RealToText(std::fabs(lat), -1, -10, false));
  set("Lat min", "");
  set("Lat sec", "");
  set("Latitude", lat >= 0 ? "N (+)" : "S (-)");
  set("Long deg", RealToText(std::fabs(lon), -1, -10, false));
  set("Long min", "");
  set("Long sec", "");
  set("Longitude", lon >= 0 ? "E (+)" : "W (-) ");
  set("Longitude 0-360", "0");
  return true;
}

int Finish(Context& ctx, bool written, const std::string& out) {
  if (!written) {
    ctx.err << "tolvane-cli import: \"" << out << "\" was not written\n";
    return kExitFailed;
  }
  return kExitDone;
}

int RunTile(Context& ctx, bool globe, const std::string& in, const std::string& out) {
  const std::string name = globe ? "GLOBE" : "GTOPO30";
  ctx.session.SetAnswer("Open " + name + " file", in);
  if (!AnswerCorner(ctx, "--nw", "NW corner to extract") ||
      !AnswerCorner(ctx, "--se", "SE corner to extract"))
    return kExitFailed;
  return Finish(ctx, ImportGlobalGridWindow(globe, out), out);
}

int RunGTOPO30(Context& ctx, const std::string& in, const std::string& out) {
  return RunTile(ctx, false, in, out);
}

int RunGLOBE(Context& ctx, const std::string& in, const std::string& out) {
  return RunTile(ctx, true, in, out);
}

int RunETOPO5(Context& ctx, const std::string& in, const std::string& out) {
  ctx.session.SetAnswer("Open ETOPO5", in);
  return Finish(ctx, ImportETOPO5(out), out);
}

int RunNED(Context& ctx, const std::string& in, const std::string& out) {
  ctx.session.SetAnswer("Open NED BIL", in);
  // The part kept of a grid larger than a DEM holds.
  tReadWindow window;
  std::string why;
  if (!ReadWindowOfArgs(ctx.args, window, why)) {
    ctx.err << "tolvane-cli import ned: " << why << "\n";
    return kExitFailed;
  }
  return Finish(ctx, ImportNEDGrid(out, window), out);
}

}  // namespace

namespace {
const char* const kGlobalOptionsUsage =
    "  --nw LAT,LON          north-west corner of the window (gtopo30, globe);\n"
    "                        default the tile's north-west corner\n"
    "  --se LAT,LON          south-east corner of the window; default 1000 cells\n"
    "                        south-east of the north-west corner\n";
// The part of a NED grid larger than a DEM holds (the --window, --box of
// every reading command; the window's thinning is answered as a question).
const char* const kNEDOptionsUsage =
    "  --window L,T,C,R     ned: read only C x R cells from column L, row T (0-based,\n"
    "                       from the north-west), for a grid larger than a DEM holds\n"
    "  --box S,W,N,E        ned: read only the cells inside the box (degrees)\n";
}  // namespace

void RegisterGlobalGridImportKinds() {
  RegisterImportKind({"gtopo30", "a window of a GTOPO30 tile (IN is its .HDR)", {"--nw", "--se"},
                      {}, kGlobalOptionsUsage, RunGTOPO30});
  RegisterImportKind({"globe", "a window of a GLOBE tile (IN is its .HDR)", {"--nw", "--se"}, {},
                      kGlobalOptionsUsage, RunGLOBE});
  RegisterImportKind({"etopo5", "the ETOPO5 world grid (IN is ETOPO5.DOS)", {}, {}, "", RunETOPO5});
  RegisterImportKind({"ned", "a NED BIL or GridFloat grid (IN is the .BIL or .FLT)", {"--window", "--box"},
                      {}, kNEDOptionsUsage, RunNED});
}

}  // namespace tv::cli
