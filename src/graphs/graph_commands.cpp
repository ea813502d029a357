// The graph window's Analyze commands on the graph's state: scaling,
// the least-squares line, monthly means, point density, markers, point
// labels and the data listing.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphs/base_graph.h"
#include "graphs/time_axis.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace graph_field {
// Builds the name of one series' dialog field, numbered from 1. EditMarkers fills and reads the
// fields through it, so both sides agree on the names.
std::string MarkerField(const char* what, int series) { return std::string(what) + " " + std::to_string(series); }
}  // namespace graph_field

// The name enters made_ before the write, so a file that failed part way is recorded as well. An
// empty result means the write failed.
std::string tBaseGraph::WriteOwnSeries(const std::vector<tGraphPoint>& points) {
  std::string name = NewSeriesFileName("graph");
  made_.push_back(name);
  return WriteSeriesFile(name, points) ? name : std::string();
}

// Keeps the order of SeriesFiles and stops at the first file that cannot be read, leaving `series`
// partly filled. An empty list succeeds with no series.
bool tBaseGraph::ReadAllSeries(std::vector<std::vector<tGraphPoint>>& series, std::string& why) const {
  series.clear();
  for (const auto& f : SeriesFiles) {
    series.emplace_back();
    if (!ReadSeriesFile(f, series.back(), why)) return false;
  }
  return true;
}

bool tBaseGraph::ScaleAxes() {
  double kx = 1, ky = 1;
  if (!AskReal(kXMultiplierPrompt, kx) || !AskReal(kYMultiplierPrompt, ky)) return false;
  std::string why;
  if (!ScaleAxes(kx, ky, why)) {
    ShowInfo(why);
    return false;
  }
  return true;
}

// Works on a copy of the layout and on newly written files, and replaces the members only when
// every step has succeeded. A failure therefore leaves the shown graph unchanged, though files
// written so far stay listed in made_.
bool tBaseGraph::ScaleAxes(double kx, double ky, std::string& why) {
  tGraphLayout n = Layout;
  if (!ScaleAxis(n.X, kx, why) || !ScaleAxis(n.Y, ky, why) || !NormaliseAxis(n.X, why) ||
      !NormaliseAxis(n.Y, why))
    return false;
  // Both lists: the unfiltered series scale with the shown ones, so None
  // restores them in the new units. Files shared by the lists are
  // rewritten once.
  std::vector<std::string> done, made;
  // `done` and `made` run in parallel: made[i] is the scaled copy of done[i]. A repeated name gets
  // the same copy, so lists that shared a file still share one afterwards.
  auto scaled = [&](const std::string& file, std::string& out) {
    auto at = std::find(done.begin(), done.end(), file);
    if (at != done.end()) {
      out = made[std::size_t(at - done.begin())];
      return true;
    }
    std::vector<tGraphPoint> pts;
    if (!ReadSeriesFile(file, pts, why)) return false;
    ScalePoints(pts, kx, ky);
    out = WriteOwnSeries(pts);
    if (out.empty()) {
      why = "cannot write a scaled series file";
      return false;
    }
    done.push_back(file);
    made.push_back(out);
    return true;
  };
  std::vector<std::string> shown(SeriesFiles.size()), unfiltered(UnfilteredFiles.size());
  for (std::size_t i = 0; i < SeriesFiles.size(); ++i)
    if (!scaled(SeriesFiles[i], shown[i])) return false;
  for (std::size_t i = 0; i < UnfilteredFiles.size(); ++i)
    if (!scaled(UnfilteredFiles[i], unfiltered[i])) return false;
  SeriesFiles = shown;
  UnfilteredFiles = unfiltered;
  Layout = n;
  for (auto& p : Decor.Labels) p.x *= kx, p.y *= ky;
  // Substituting the scaled values into the line avoids a new fit: y = 1 + 2x with kx = 10 and ky
  // = 5 becomes y = 5 + 1x.
  if (Decor.ShowFit) {
    Decor.Fit.Slope *= ky / kx;
    Decor.Fit.Intercept *= ky;
  }
  LogLine("Graph scaled by " + ExactNumberText(kx) + " along x and " + ExactNumberText(ky) + " along y");
  // The grid was counted over the old ranges, so it is counted again from the new files with the
  // same number of cells.
  if (Decor.ShowDensity) return PointDensity(Decor.Density.Cells, why);
  SetUp();
  return true;
}

bool tBaseGraph::LinearFit() {
  std::vector<tGraphPoint> pts;
  // This text is shown only when there is no series, as the chain below then stops before a call
  // can replace it.
  std::string why = "The graph has no series to fit";
  tLinearFit fit;
  if (SeriesFiles.empty() || !ReadSeriesFile(SeriesFiles[0], pts, why) || !FitLine(pts, fit, why)) {
    ShowInfo(why);
    return false;
  }
  Decor.Fit = fit;
  Decor.ShowFit = true;
  LogLine("Linear fit of " + std::to_string(fit.Count) + " points");
  ShowInfo(LinearFitText(fit));
  return true;
}

bool tBaseGraph::MonthlyAverage() {
  if (!IsTimeAxis(Layout)) {
    ShowInfo("Monthly average needs a time axis (grid kinds \"X Time, ...\")");
    return false;
  }
  std::vector<tGraphPoint> pts, months;
  std::string why = "The graph has no series to average";
  // Only the first series is averaged; the means join the graph as a further series.
  if (SeriesFiles.empty() || !ReadSeriesFile(SeriesFiles[0], pts, why) ||
      !MonthlyAverages(pts, Layout.Start, months, why)) {
    ShowInfo(why);
    return false;
  }
  if (!AddSeries(months)) {
    ShowInfo("cannot write the series of monthly averages");
    return false;
  }
  return true;
}

bool tBaseGraph::PointDensity() {
  // Offers the previous cell count, or 20 the first time. The limits are checked by the counting
  // function, not here.
  std::int32_t cells = Decor.Density.Cells > 0 ? Decor.Density.Cells : 20;
  if (!AskInt32(kDensityCellsPrompt, cells)) return false;
  std::string why;
  if (!PointDensity(cells, why)) {
    ShowInfo(why);
    return false;
  }
  return true;
}

bool tBaseGraph::PointDensity(int cells, std::string& why) {
  std::vector<std::vector<tGraphPoint>> series;
  tDensityGrid grid;
  // The tv:: prefix is needed because the member functions of the same name hide the free one. The
  // local grid keeps an earlier density intact if reading or counting fails.
  if (!ReadAllSeries(series, why) || !tv::PointDensity(series, Layout, cells, grid, why)) return false;
  Decor.Density = std::move(grid);
  Decor.ShowDensity = true;
  return true;
}

// The legend can be switched only while the density is shown.
bool tBaseGraph::ToggleDensityLegend() {
  if (!Decor.ShowDensity) {
    ShowInfo("The color scale legend goes with Point density; show the point density first");
    return false;
  }
  Decor.ShowDensityLegend = !Decor.ShowDensityLegend;
  return true;
}

bool tBaseGraph::EditMarkers() {
  namespace gf = graph_field;
  std::vector<tSeriesStyle> styles = Decor.Styles;
  styles.resize(kSeriesStyleCount);
  // Series beyond the stored styles get their default style rather than the blank one resize left,
  // so the dialog has a full set of rows.
  for (int i = 0; i < kSeriesStyleCount; ++i)
    if (std::size_t(i) >= Decor.Styles.size()) styles[std::size_t(i)] = DefaultSeriesStyle(i);
  std::vector<DialogField> f;
  for (int i = 1; i <= kSeriesStyleCount; ++i) {
    const tSeriesStyle& s = styles[std::size_t(i - 1)];
    char colour[16];
    // The mask keeps the low 24 bits, so the text is exactly six hex digits.
    std::snprintf(colour, sizeof colour, "%06X", s.colour & 0xFFFFFFu);
    // Item 0 stands for no points, so the symbols are shifted up by one: symbol 2 appears as item
    // 3.
    f.push_back({gf::MarkerField(gf::MarkerSymbol, i), IntToText(s.points ? int(s.symbol) + 1 : 0)});
    f.push_back({gf::MarkerField(gf::MarkerSize, i), IntToText(s.symbolSize)});
    f.push_back({gf::MarkerField(gf::MarkerColour, i), colour});
    f.push_back({gf::MarkerField(gf::MarkerWidth, i), IntToText(s.lineWidth)});
  }
  // Rejected input brings the dialog back with the same fields, until it is accepted or the dialog
  // returns false.
  while (true) {
    if (!RunDialog(kMarkersDialog, f)) return false;
    // The fields as marker entries, so the dialog and the batch tool's
    // --markers share one reading and its checks.
    std::string spec;
    bool known = true;
    for (int i = 1; i <= kSeriesStyleCount; ++i) {
      std::int32_t symbol = 0;
      // The range check protects the index into kMarkerSymbolNames. Size, colour and width go on
      // as text for ParseMarkerSpec to judge.
      if (!TextToInt32(Trim(FieldValue(f, gf::MarkerField(gf::MarkerSymbol, i))), symbol) || symbol < 0 ||
          symbol > 7) {
        known = false;
        break;
      }
      spec += std::to_string(i) + "=" + kMarkerSymbolNames[symbol] + "," +
              Trim(FieldValue(f, gf::MarkerField(gf::MarkerSize, i))) + "," +
              Trim(FieldValue(f, gf::MarkerField(gf::MarkerColour, i))) + "," +
              Trim(FieldValue(f, gf::MarkerField(gf::MarkerWidth, i))) + ";";
    }
    // Parsing into a copy keeps a rejected entry out of `styles`. The preset reason serves the
    // case where a symbol failed above and the parser is not called.
    std::vector<tSeriesStyle> read = styles;
    std::string why = "a marker symbol is one of the list's items";
    if (!known || !ParseMarkerSpec(spec, read, why)) {
      ShowInfo(why);
      continue;
    }
    Decor.Styles = read;
    // A failed save is reported but does not undo the change: the new styles already apply to this
    // graph.
    if (!SaveMarkerSettings(read)) ShowInfo("The markers could not be kept in " + MarkerSettingsPath());
    return true;
  }
}

bool tBaseGraph::LabelPoints() {
  namespace gf = graph_field;
  std::string current;
  // Exact text makes the listed x values read back as the very values of the labelled points.
  for (const auto& p : Decor.Labels) current += (current.empty() ? "" : " ") + ExactNumberText(p.x);
  std::vector<DialogField> f = {{gf::LabelXValues, current}};
  while (true) {
    if (!RunDialog(kLabelPointsDialog, f)) return false;
    std::vector<double> xs;
    std::string text = FieldValue(f, gf::LabelXValues), word, why;
    bool ok = true;
    // Words are handled when a separator arrives, so the added space completes the last one. Empty
    // words are skipped: "1.5, 3" gives just 1.5 and 3, and blank text gives an empty list, which
    // clears the labels.
    text += ' ';
    for (char c : text) {
      if (c == ' ' || c == ',' || c == ';' || c == '\t') {
        double v = 0;
        if (!word.empty() && (!TextToReal(word, v) || !std::isfinite(v))) {
          ok = false;
          why = "\"" + word + "\" is not a number";
          break;
        }
        if (!word.empty()) xs.push_back(v);
        word.clear();
      } else {
        word += c;
      }
    }
    if (ok && LabelPointsAt(xs, why)) return true;
    ShowInfo(why);
  }
}

// Labels sit on real points of the first series, not at the requested x: with points at 2 and 3, a
// request for 2.4 labels the point at 2. The new labels replace the old ones only after every x
// has found a point.
bool tBaseGraph::LabelPointsAt(const std::vector<double>& xs, std::string& why) {
  std::vector<tGraphPoint> pts;
  if (xs.empty()) {
    Decor.Labels.clear();
    return true;
  }
  why = "The graph has no series to label";
  if (SeriesFiles.empty() || !ReadSeriesFile(SeriesFiles[0], pts, why)) return false;
  std::vector<tGraphPoint> labels;
  for (double x : xs) {
    const tGraphPoint* best = nullptr;
    // The strict comparison keeps the earlier record when two are equally near.
    for (const auto& p : pts)
      if (!IsPenLift(p) && std::isfinite(p.y) && (!best || std::fabs(p.x - x) < std::fabs(best->x - x)))
        best = &p;
    if (!best) {
      why = "The first series has no points to label";
      return false;
    }
    labels.push_back(*best);
  }
  Decor.Labels = labels;
  return true;
}

// Lists the series as currently shown, and leaves `text` alone if one of the files cannot be read.
bool tBaseGraph::DataText(std::string& text, std::string& why) const {
  std::vector<std::vector<tGraphPoint>> series;
  if (!ReadAllSeries(series, why)) return false;
  text = SeriesDataText(series, Layout);
  return true;
}

}  // namespace tv
