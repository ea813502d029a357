/*
 * Draws a text series as a picture file without opening a window. The options fill a tGraphLayout,
 * the series is read into points and written out as a temporary series file, and the layout is
 * then fitted, checked and rendered from that file. Reading, fitting, checking and rendering leave
 * their reason for failing in one string, which goes to ctx.err before kExitFailed is returned.
 */
#include "commands/cli_graph.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "graphs/graph_render.h"
#include "graphs/series_file.h"
#include "graphs/time_axis.h"

namespace tv::cli {

const char* const kGraphUsage =
    "Usage: tolvane-cli graph SERIES OUT.png [--log-x] [--log-y] [--time-x DATE]\n"
    "Draws a series as the graph window would. SERIES is a text file of one\n"
    "value or one \"x y\" pair per line.\n"
    "  --log-x, --log-y   logarithmic axis (values at or below 0 are not drawn)\n"
    "  --width N, --height N   picture size in pixels (default 640 by 480)\n"
    "  --time-x DATE      a time axis: x counts days from DATE (YYYY-MM-DD), and an\n"
    "                     x written as a date YYYY-MM-DD is placed on that day;\n"
    "                     labels are hours, days, months or years as the range needs\n";

namespace {

// An absent option counts as success and leaves v as it was, so the layout keeps its default size.
bool SizeOption(Context& ctx, const char* name, int& v) {
  if (!ctx.args.Has(name)) return true;
  std::string t = ctx.args.Value(name);
  char* end = nullptr;
  long n = std::strtol(t.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so *end catches "640px". A number too large
  // for long is clamped to LONG_MAX and fails the upper limit.
  if (t.empty() || *end || n < 100 || n > 16000) {
    ctx.err << "tolvane-cli graph: " << name << " wants 100..16000, not \"" << t << "\"\n";
    return false;
  }
  v = int(n);
  return true;
}

}  // namespace

int RunGraphCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 2) {
    ctx.err << kGraphUsage;
    return kExitFailed;
  }
  tGraphLayout g;
  if (!SizeOption(ctx, "--width", g.Width) || !SizeOption(ctx, "--height", g.Height))
    return kExitFailed;
  const bool time = ctx.args.Has("--time-x");
  if (time) {
    if (!ParseDate(ctx.args.Value("--time-x"), g.Start)) {
      ctx.err << "tolvane-cli graph: --time-x wants a date YYYY-MM-DD, not \""
              << ctx.args.Value("--time-x") << "\"\n";
      return kExitFailed;
    }
    if (ctx.args.Flag("--log-x")) {
      ctx.err << "tolvane-cli graph: a time axis cannot also be logarithmic\n";
      return kExitFailed;
    }
    g.Grid = kXTimeYFullGrid;
  }
  std::vector<tGraphPoint> points;
  std::string why;
  // The start date is passed only for a time axis, where it is day zero for x; g.Start must
  // therefore be parsed before the series is read.
  if (!ReadSeriesText(pos[0], points, why, time ? &g.Start : nullptr)) {
    ctx.err << "tolvane-cli graph: " << why << "\n";
    return kExitFailed;
  }
  // Fitting and rendering take file names rather than points, hence the detour through a file.
  std::string file = NewSeriesFileName("graph");
  if (!WriteSeriesFile(file, points)) {
    ctx.err << "tolvane-cli graph: cannot write the series file " << file << "\n";
    return kExitFailed;
  }
  // The axis kinds are set before the fit, which is handed the layout with them.
  if (ctx.args.Flag("--log-x")) g.X.Kind = AxisKind::Log;
  if (ctx.args.Flag("--log-y")) g.Y.Kind = AxisKind::Log;
  // The chain stops at the first failing step, so why still holds that step's reason.
  bool ok = FitLayoutToSeries({file}, g, why) && CheckTimeAxis(g, why) &&
             RenderGraphFile(g, {file}, pos[1], why);
  // Removed before ok is tested, so that the temporary file goes away after a failed rendering
  // too.
  std::remove(file.c_str());
  if (!ok) {
    ctx.err << "tolvane-cli graph: " << why << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace tv::cli
