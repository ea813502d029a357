/*
 * Reads a series, computes its power spectrum once and delivers it as printed bins or a table, and
 * as a graph if asked. Options are checked before the file is read, but the bin count has to be
 * compared with the series length afterwards. --png does not replace the text output: the bins are
 * still printed unless --table is given. A table already written stays in place when drawing the
 * graph then fails.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "cli/cli_graph.h"
#include "graphs/fourier.h"
#include "graphs/graph_render.h"
#include "graphs/series_file.h"
#include "shell/atomic_file.h"

namespace tv::cli {

const char* const kSpectrumUsage =
    "Usage: tolvane-cli spectrum SERIES [OPTIONS]\n"
    "Power spectrum of a series by averaged periodograms. SERIES is a text file\n"
    "of one value or one \"x y\" pair per line (the y values are analysed).\n"
    "  --bins M            frequency bins, a power of two 2..4096 (default the\n"
    "                      largest power of two up to the series length, at most 2048)\n"
    "  --window parzen|square|welch   (default welch)\n"
    "  --no-overlap        segments do not overlap by half\n"
    "  --no-zero-pad       leave out a last partial segment\n"
    "  --interval D        spacing of the values (default 1)\n"
    "  --frequency         graph against frequency instead of period\n"
    "  --table OUT.txt     write the ranked table (\"Fourier.txt\") there\n"
    "  --png OUT.png       draw the log-log spectrum graph\n"
    "Without --table the powers of every bin are printed, one \"BIN FREQUENCY POWER\"\n"
    "line each.\n";

int RunSpectrumCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 1) {
    ctx.err << kSpectrumUsage;
    return kExitFailed;
  }
  tFourierOptions o;
  if (ctx.args.Has("--bins")) {
    std::string t = ctx.args.Value("--bins");
    char* end = nullptr;
    long n = std::strtol(t.c_str(), &end, 10);
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64 and
    // is refused. Numbers too large for strtol come back as the limits of long, which the range
    // test catches.
    if (t.empty() || *end || n < 2 || n > kMaxBins || (n & (n - 1))) {
      ctx.err << "tolvane-cli spectrum: --bins wants a power of two from 2 to " << kMaxBins
              << ", not \"" << t << "\"\n";
      return kExitFailed;
    }
    o.BinCount = int(n);
  }
  std::string window = ctx.args.Value("--window", "welch");
  if (window == "parzen") o.WindowKind = FFTWindow::Parzen;
  else if (window == "square") o.WindowKind = FFTWindow::Square;
  else if (window == "welch") o.WindowKind = FFTWindow::Welch;
  else {
    ctx.err << "tolvane-cli spectrum: --window wants parzen, square or welch, not \"" << window
            << "\"\n";
    return kExitFailed;
  }
  o.OverlapSegments = !ctx.args.Flag("--no-overlap");
  o.ZeroPadEnd = !ctx.args.Flag("--no-zero-pad");
  o.PeriodAxis = !ctx.args.Flag("--frequency");
  if (ctx.args.Has("--interval")) {
    std::string t = ctx.args.Value("--interval");
    char* end = nullptr;
    o.SampleInterval = std::strtod(t.c_str(), &end);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; infinity needs the separate test.
    if (t.empty() || *end || !(o.SampleInterval > 0) || !std::isfinite(o.SampleInterval)) {
      ctx.err << "tolvane-cli spectrum: --interval wants a positive number, not \"" << t << "\"\n";
      return kExitFailed;
    }
  }
  std::vector<tGraphPoint> points;
  std::string why;
  if (!ReadSeriesText(pos[0], points, why)) {
    ctx.err << "tolvane-cli spectrum: " << why << "\n";
    return kExitFailed;
  }
  // Pen-lift markers break a plotted line; they are not values.
  std::vector<double> values;
  // Only y is kept, so the x column has no influence on the spectrum; the spacing comes from
  // --interval or its default.
  values.reserve(points.size());
  for (const auto& p : points)
    if (!IsPenLift(p)) values.push_back(p.y);
  // Swapping with an empty vector releases the memory, which clear() need not do.
  std::vector<tGraphPoint>().swap(points);  // the values are all that is needed now
  // Pen-lift markers are already gone from the count: 64 points with one marker hold 63 values, so
  // --bins 64 is refused.
  if (o.BinCount > 0 && o.BinCount > static_cast<long long>(values.size())) {
    ctx.err << "tolvane-cli spectrum: --bins " << o.BinCount << " is more than the "
            << values.size() << " values of the series\n";
    return kExitFailed;
  }
  tSpectrum s;
  if (!ComputeSpectrum(values, o, s, why)) {
    ctx.err << "tolvane-cli spectrum: " << why << "\n";
    return kExitFailed;
  }
  if (ctx.args.Has("--table")) {
    if (!WriteFileAtomically(ctx.args.Value("--table"), RankedTable(s))) {
      ctx.err << "tolvane-cli spectrum: cannot write " << ctx.args.Value("--table") << "\n";
      return kExitFailed;
    }
  } else {
    char buf[96];
    for (int j = 1; j <= s.BinCount; ++j) {
      // Frequency() counts bins from 1, Power and the printed number from 0: j = 1 prints 0,
      // Frequency(1) and Power[0]. Seventeen significant digits let a double be read back exactly,
      // and the longest such line fits well inside buf.
      std::snprintf(buf, sizeof buf, "%d %.17g %.17g\n", j - 1, s.Frequency(j), s.Power[j - 1]);
      ctx.out << buf;
    }
  }
  if (ctx.args.Has("--png")) {
    tSpectrumPlot plot = SpectrumPlot(s, o);
    std::vector<tGraphPoint> pts;
    for (const auto& [x, y] : plot.Points) pts.push_back({x, y});
    // The renderer takes the names of series files, not points, so the curve passes through a
    // temporary file.
    std::string file = NewSeriesFileName("spectrum");
    tGraphLayout g;
    g.X = {plot.XMin, plot.XMax, AxisKind::Log};
    g.Y = {plot.YMin, plot.YMax, AxisKind::Log};
    g.XLabel = plot.XLabel;
    g.YLabel = plot.YLabel;
    // The chain stops at the first failure. WriteSeriesFile is not given why, so the message below
    // has a wording of its own for an empty reason.
    bool ok = WriteSeriesFile(file, pts) && NormaliseAxis(g.X, why) && NormaliseAxis(g.Y, why);
    if (ok) {
      ComputeGraphMargins(g);
      ok = RenderGraphFile(g, {file}, ctx.args.Value("--png"), why);
    }
    // Comes before the check of ok so that the temporary file goes away after a failure as well.
    std::remove(file.c_str());
    if (!ok) {
      ctx.err << "tolvane-cli spectrum: " << (why.empty() ? "cannot draw the graph" : why) << "\n";
      return kExitFailed;
    }
  }
  return kExitDone;
}

}  // namespace tv::cli
