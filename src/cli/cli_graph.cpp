/*
 * Turns a text series into a picture file, with optional printed results. The option readers at
 * the top write their own message and return false, so the command only has to pass the failure
 * on. The command fills one tBaseGraph step by step: Layout takes size, axis kinds and start date,
 * Decor takes styles, the fitted line and the legend switch. Options are checked before the series
 * is read, and the axis kinds are set before the axes are fitted to the data.
 */
#include "cli/cli_graph.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "graphs/base_graph.h"
#include "graphs/graph_render.h"
#include "graphs/series_file.h"
#include "graphs/time_axis.h"

namespace tv::cli {

const char* const kGraphUsage =
    "Usage: tolvane-cli graph SERIES OUT.png [--log-x] [--log-y] [--time-x DATE]\n"
    "                         [--fit] [--scale-x K] [--scale-y K] [--monthly]\n"
    "                         [--density N] [--markers SPEC] [--prob-y KIND] [--data]\n"
    "Draws a series as the graph window would. SERIES is a text file of one\n"
    "value or one \"x y\" pair per line.\n"
    "  --log-x, --log-y   logarithmic axis (values at or below 0 are not drawn)\n"
    "  --width N, --height N   picture size in pixels (default 640 by 480)\n"
    "  --time-x DATE      a time axis: x counts days from DATE (YYYY-MM-DD), and an\n"
    "                     x written as a date YYYY-MM-DD is placed on that day;\n"
    "                     labels are hours, days, months or years as the range needs\n"
    "  --scale-x K, --scale-y K   multiply the x or y values (and axes) by K\n"
    "  --fit              least-squares line of the series, drawn; prints the lines\n"
    "                     \"Intercept: \", \"Slope: \" and \"r: \" with one number each\n"
    "  --monthly          (with --time-x) adds the mean y of each calendar month as\n"
    "                     a second series\n"
    "  --density N        draws the count of points in each cell of an N by N grid\n"
    "                     over the plot (2..500), with its colour legend\n"
    "  --markers SPEC     series styles: entries N=symbol,size,RRGGBB,width\n"
    "                     separated by ';' (symbols line, disc, circle, square,\n"
    "                     triangle, diamond, cross, plus; a field left empty keeps\n"
    "                     the default)\n"
    "  --prob-y KIND      y on a cumulative-normal scale: 5-95, 1-99, 0.1-99.9 or\n"
    "                     0.01-99.99 (or 0..3); y values are percentages\n"
    "  --data             prints the records of each series as View data lists them\n";

namespace {

// An absent option counts as success and leaves v alone, so the layout's own size stands. The
// whole text must be a number: "640" passes, "640px" stops at the p and is refused. Empty text
// needs its own test, because there strtol also leaves end at the terminator.
bool SizeOption(Context& ctx, const char* name, int& v) {
  if (!ctx.args.Has(name)) return true;
  std::string t = ctx.args.Value(name);
  char* end = nullptr;
  long n = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end || n < 100 || n > 16000) {
    ctx.err << "tolvane-cli graph: " << name << " wants 100..16000, not \"" << t << "\"\n";
    return false;
  }
  // The cast cannot lose digits: the range test has passed, and strtol returns the extreme long
  // values on overflow, which that test refuses.
  v = int(n);
  return true;
}

// Works like SizeOption, but for factors. Negative factors are accepted. The isfinite test is
// needed because strtod accepts words such as "inf" and "nan" and returns infinity for a number
// too large.
bool RealOption(Context& ctx, const char* name, double& v) {
  if (!ctx.args.Has(name)) return true;
  std::string t = ctx.args.Value(name);
  char* end = nullptr;
  double d = std::strtod(t.c_str(), &end);
  if (t.empty() || *end || !std::isfinite(d) || d == 0) {
    ctx.err << "tolvane-cli graph: " << name << " wants a number other than 0, not \"" << t << "\"\n";
    return false;
  }
  v = d;
  return true;
}

// Accepts either the percentage range or its index. The row number is added to Prob5, so the four
// probability kinds must stay consecutive in AxisKind and in the order of this table: "0.1-99.9"
// and "2" both give Prob5 + 2. On failure kind keeps its value.
bool ProbabilityOption(Context& ctx, AxisKind& kind) {
  const std::string t = ctx.args.Value("--prob-y");
  const char* names[4][2] = {{"5-95", "0"}, {"1-99", "1"}, {"0.1-99.9", "2"}, {"0.01-99.99", "3"}};
  for (int i = 0; i < 4; ++i)
    if (t == names[i][0] || t == names[i][1]) {
      kind = AxisKind(int(AxisKind::Prob5) + i);
      return true;
    }
  ctx.err << "tolvane-cli graph: --prob-y wants 5-95, 1-99, 0.1-99.9 or 0.01-99.99, not \"" << t << "\"\n";
  return false;
}

// Returns the exit code so that a caller can report and leave in one statement.
int Failed(Context& ctx, const std::string& why) {
  ctx.err << "tolvane-cli graph: " << why << "\n";
  return kExitFailed;
}

}  // namespace

int RunGraphCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 2) {
    ctx.err << kGraphUsage;
    return kExitFailed;
  }
  tBaseGraph graph;
  // Pictures of the batch tool do not depend on the window's kept markers.
  graph.Decor.Styles.clear();
  // The list has to be complete before --markers is parsed, since ParseMarkerSpec works on these
  // styles and an entry may leave fields at their default.
  for (int i = 0; i < kSeriesStyleCount; ++i) graph.Decor.Styles.push_back(DefaultSeriesStyle(i));
  tGraphLayout& g = graph.Layout;
  if (!SizeOption(ctx, "--width", g.Width) || !SizeOption(ctx, "--height", g.Height))
    return kExitFailed;
  double kx = 1, ky = 1;
  if (!RealOption(ctx, "--scale-x", kx) || !RealOption(ctx, "--scale-y", ky)) return kExitFailed;
  const bool time = ctx.args.Has("--time-x");
  if (time) {
    // The start date must be known before the series is read, because dates written as x values
    // are placed relative to it.
    if (!ParseDate(ctx.args.Value("--time-x"), g.Start))
      return Failed(ctx, "--time-x wants a date YYYY-MM-DD, not \"" + ctx.args.Value("--time-x") + "\"");
    if (ctx.args.Flag("--log-x")) return Failed(ctx, "a time axis cannot also be logarithmic");
    g.Grid = kXTimeYFullGrid;
  }
  if (ctx.args.Flag("--monthly") && !time) return Failed(ctx, "--monthly needs a time axis (--time-x DATE)");
  if (ctx.args.Has("--prob-y")) {
    // Both options set g.Y.Kind, and --log-y is applied later, so without this refusal it would
    // overwrite the probability scale.
    if (ctx.args.Flag("--log-y")) return Failed(ctx, "--prob-y and --log-y are two kinds of one axis");
    if (!ProbabilityOption(ctx, g.Y.Kind)) return kExitFailed;
  }
  if (ctx.args.Has("--markers")) {
    std::string why;
    if (!ParseMarkerSpec(ctx.args.Value("--markers"), graph.Decor.Styles, why))
      return Failed(ctx, "--markers: " + why);
  }
  // Zero means that no density was asked for.
  int cells = 0;
  if (ctx.args.Has("--density")) {
    const std::string t = ctx.args.Value("--density");
    char* end = nullptr;
    long n = std::strtol(t.c_str(), &end, 10);
    if (t.empty() || *end || n < kMinDensityCells || n > kMaxDensityCells)
      return Failed(ctx, "--density wants " + std::to_string(kMinDensityCells) + ".." +
                             std::to_string(kMaxDensityCells) + " cells, not \"" + t + "\"");
    cells = int(n);
  }

  std::vector<tGraphPoint> points;
  std::string why;
  if (!ReadSeriesText(pos[0], points, why, time ? &g.Start : nullptr)) return Failed(ctx, why);
  // Scaling comes before anything is derived from the points, so the axes, the monthly means and
  // the fitted line all use scaled values. With --scale-x 2 on a time axis, an x of 3 is drawn at
  // day 6.
  ScalePoints(points, kx, ky);
  if (!graph.AddSeries(points)) return Failed(ctx, "cannot write the series file");
  if (ctx.args.Flag("--log-x")) g.X.Kind = AxisKind::Log;
  if (ctx.args.Flag("--log-y")) g.Y.Kind = AxisKind::Log;
  // The axis kinds must be final here. FitToData sees only the input series, as the monthly means
  // are added afterwards, and CheckTimeAxis then judges the fitted layout.
  if (!graph.FitToData(why) || !CheckTimeAxis(g, why)) return Failed(ctx, why);
  if (ctx.args.Flag("--monthly")) {
    std::vector<tGraphPoint> months;
    if (!MonthlyAverages(points, g.Start, months, why)) return Failed(ctx, why);
    if (!graph.AddSeries(months)) return Failed(ctx, "cannot write the series of monthly averages");
  }
  if (ctx.args.Flag("--fit")) {
    // The line is fitted to the input points, also when --monthly has added a second series.
    if (!FitLine(points, graph.Decor.Fit, why)) return Failed(ctx, why);
    graph.Decor.ShowFit = true;
  }
  if (cells > 0) {
    if (!graph.PointDensity(cells, why)) return Failed(ctx, why);
    graph.Decor.ShowDensityLegend = true;
  }
  // The picture is saved before anything goes to standard output, so a failed save prints no
  // results.
  if (!graph.SavePicture(pos[1], why)) return Failed(ctx, why);
  if (graph.Decor.ShowFit) ctx.out << LinearFitText(graph.Decor.Fit) << "\n";
  if (ctx.args.Flag("--data")) {
    std::string text;
    if (!graph.DataText(text, why)) return Failed(ctx, why);
    ctx.out << text;
  }
  return kExitDone;
}

}  // namespace tv::cli
