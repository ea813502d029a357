/*
 * Paints a whole graph through the abstract surface, so the result depends only on the layout, the
 * series files and the optional decor. PaintGraph works from back to front: white ground, axes,
 * frame and titles, then, clipped to the plot area, either the density cells or the series, then
 * the fitted line and point labels, and last the legend. The layout must already have its ranges
 * and margins, because the pixel positions come from them. The helpers share the surface's current
 * pen, so each sets the pen it needs or relies on its caller's. RenderGraphFile runs the same
 * painting on an image in memory and saves it.
 */
#include "graphs/graph_painter.h"

#include "graphs/graph_decor.h"
#include "graphs/graph_render.h"
#include "graphs/time_axis.h"
#include "map/image_files.h"
#include "shell/flags.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

const tGraphPen kBlackPen{kBlack, 1, false};
const tGraphPen kDots{kBlack, 1, true};

bool IsLog(const tGraphAxis& a) { return a.Kind == AxisKind::Log; }
bool IsLinear(const tGraphAxis& a) { return a.Kind == AxisKind::Linear; }

// Values where marks go between the labels: every tick interval on a linear
// axis, 2..9 of each decade on a logarithmic one.
std::vector<double> MarkValues(const tGraphAxis& a, int pixels) {
  std::vector<double> out;
  if (IsLog(a)) {
    // Min has to be above 0, since multiplying by ten would never move it. The factor 0.999 keeps
    // rounding from starting another decade at Max: 1 to 100 gives 1..9 and 10..90.
    for (double d = a.Min; d < a.Max * 0.999; d *= 10)
      for (int i = 1; i < 10; ++i) out.push_back(d * i);
    return out;
  }
  // The remaining axis kinds have no marks between labels, so the marks fall on the labels
  // themselves.
  if (!IsLinear(a)) return AxisLabels(a);
  double c, k;
  AxisIntervals(a, pixels, c, k);
  // The first mark is the lowest multiple of the interval inside the range: with Min 3 and k 2 it
  // is 4.
  double first = std::ceil(a.Min / k) * k;
  // Repeated adding gathers rounding errors, so a small tolerance keeps the mark at Max; the count
  // limit bounds the list when the interval is tiny against the range.
  for (double v = first; v <= a.Max + 1e-9 * k && out.size() < 100000; v += k) out.push_back(v);
  return out;
}

// Calendar labels under a time axis: the instant on the first line, and on
// the second the date or year it belongs to, written where that changes.
void DrawTimeLabels(tGraphSurface& p, const tGraphLayout& g, int bottom,
                    const std::vector<tTimeLabel>& labels) {
  // Right edges of the last text written on each line; the start values lie far enough left that
  // the first text is never taken for an overlap.
  int lastRight = -1000000, lastContextRight = -1000000;
  std::string lastContext;
  for (const tTimeLabel& l : labels) {
    int x = XToPixel(g, l.x);
    p.Line(x, bottom, x, bottom + 5);
    const std::string& text = l.text;
    int w = p.TextWidth(text);
    // Centred on the tick but held inside the picture: at width 800, a 40 pixel label for x = 790
    // starts at 759 instead of 770.
    int left = std::min(x - w / 2, g.Width - w - 1);
    if (left <= lastRight + 4) continue;  // would overlap the previous label
    p.Text(left, bottom + 6 + p.Ascent(), text);
    lastRight = left + w;
    if (l.context.empty() || l.context == lastContext) continue;
    const std::string& context = l.context;
    int cw = p.TextWidth(context);
    int cleft = std::max(0, std::min(x - cw / 2, g.Width - cw - 1));
    // lastContext is left alone here, so the next label with the same context tries again to write
    // it.
    if (cleft <= lastContextRight + 4) continue;
    p.Text(cleft, bottom + 8 + p.LineHeight() + p.Ascent(), context);
    lastContextRight = cleft + cw;
    lastContext = l.context;
  }
}

void DrawXAxis(tGraphSurface& p, const tGraphLayout& g, int top, int bottom) {
  const bool grid = g.Grid == kFullGrid || g.Grid == kXFullGridOnly || g.Grid == kXTimeYFullGrid;
  std::vector<tTimeLabel> timeLabels;
  std::vector<double> marks;
  if (IsTimeAxis(g))
    TimeAxisMarks(g, g.Width - g.LeftMargin, timeLabels, marks,
                  p.TextWidth("28 Sep") + 6);
  else
    marks = MarkValues(g.X, g.Width - g.LeftMargin);
  for (double v : marks) {
    int x = XToPixel(g, v);
    if (grid) {
      p.SetPen(kDots);
      p.Line(x, top, x, bottom);
    } else {
      p.SetPen(kBlackPen);
      // Without a grid the marks are short ticks pointing into the plot from both edges; the label
      // ticks further down point outwards.
      p.Line(x, bottom, x, bottom - 10);
      p.Line(x, top, x, top + 10);
    }
  }
  // The last grid line may have left the dotted pen set, and the label ticks must be solid.
  p.SetPen(kBlackPen);
  if (IsTimeAxis(g)) {
    DrawTimeLabels(p, g, bottom, timeLabels);
    return;
  }
  int lastRight = -1000000;
  for (double v : AxisLabels(g.X)) {
    int x = XToPixel(g, v);
    p.Line(x, bottom, x, bottom + 5);
    const std::string text = AxisLabelText(v);
    int w = p.TextWidth(text);
    int left = std::min(x - w / 2, g.Width - w - 1);
    if (left <= lastRight + 4) continue;  // would overlap the previous label
    p.Text(left, bottom + 6 + p.Ascent(), text);
    lastRight = left + w;
  }
}

void DrawYAxis(tGraphSurface& p, const tGraphLayout& g, int left, int right) {
  // The two grid kinds that concern x alone suppress the marks on the y axis, but its labels are
  // still written.
  if (g.Grid != kXFullGridOnly && g.Grid != kXPartGridOnly) {
    const bool grid = g.Grid == kFullGrid || g.Grid == kXTimeYFullGrid;
    for (double v : MarkValues(g.Y, g.Height - g.TopMargin - g.BottomMargin)) {
      int y = YToPixel(g, v);
      if (grid) {
        p.SetPen(kDots);
        p.Line(left, y, right, y);
      } else {
        p.SetPen(kBlackPen);
        p.Line(left, y, left + 10, y);
        p.Line(right, y, right - 10, y);
      }
    }
  }
  p.SetPen(kBlackPen);
  // Top of the last label written. The overlap test expects the labels to climb the axis, from low
  // values at the bottom to high ones.
  int lastTop = 1000000;
  for (double v : AxisLabels(g.Y)) {
    int y = YToPixel(g, v);
    p.Line(left - 5, y, left, y);
    const std::string text = AxisLabelText(v);
    // Half the ascent below the tick centres the text on it. With ascent 10 and y = 200 the
    // baseline is 205 and the top 195, so the next label needs a baseline of 193 or less.
    int base = y + p.Ascent() / 2;
    if (base > lastTop - 2 && lastTop != 1000000) continue;
    p.Text(left - 7 - p.TextWidth(text), base, text);
    lastTop = base - p.Ascent();
  }
}

// One point's mark: a filled disc or square, or an outline or cross drawn
// with the series' line width.
void DrawMarker(tGraphSurface& p, int x, int y, const tSeriesStyle& style) {
  // At least 1, so that the smallest sizes still leave a visible mark.
  const int r = std::max(1, style.symbolSize / 2);
  switch (style.symbol) {
    case tMarkerSymbol::Disc:
      p.Symbol(x, y, std::max(1, style.symbolSize / 4));
      return;
    case tMarkerSymbol::Square:
      // FillRect leaves out its right and bottom ends, so the added 1 keeps the square centred: r
      // = 6 covers 13 pixels.
      p.FillRect(x - r, y - r, x + r + 1, y + r + 1, GraphColour(style.colour));
      return;
    case tMarkerSymbol::Circle: {
      std::vector<tPoint> ring;
      // Steps of 15 degrees; the 25th point repeats the first and closes the ring.
      for (int i = 0; i <= 24; ++i)
        ring.push_back({x + int(std::lround(r * std::cos(i * M_PI / 12))),
                        y + int(std::lround(r * std::sin(i * M_PI / 12)))});
      p.Polyline(ring);
      return;
    }
    case tMarkerSymbol::Triangle:
      p.Polyline({{x, y - r}, {x + r, y + r}, {x - r, y + r}, {x, y - r}});
      return;
    case tMarkerSymbol::Diamond:
      p.Polyline({{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}, {x, y - r}});
      return;
    case tMarkerSymbol::Cross:
      p.Line(x - r, y - r, x + r, y + r);
      p.Line(x - r, y + r, x + r, y - r);
      return;
    case tMarkerSymbol::Plus:
      p.Line(x - r, y, x + r, y);
      p.Line(x, y - r, x, y + r);
      return;
  }
}

// The density cells over the plot area, coloured by their counts.
void DrawDensity(tGraphSurface& p, const tGraphLayout& g, const tDensityGrid& d) {
  if (d.Cells <= 0 || d.MaxCount <= 0) return;
  const int left = g.LeftMargin, right = g.Width, top = g.TopMargin, bottom = g.Height - g.BottomMargin;
  // Neighbouring cells compute their common edge by the same expression, so rounding leaves
  // neither gaps nor overlaps: 3 cells over 100 pixels have edges at 0, 33, 67 and 100.
  auto xAt = [&](int c) { return left + int(std::lround(double(c) * (right - left) / d.Cells)); };
  // Row 0 lies at the bottom of the plot, so the upper edge of row r is yAt(r + 1).
  auto yAt = [&](int r) { return bottom - int(std::lround(double(r) * (bottom - top) / d.Cells)); };
  for (int r = 0; r < d.Cells; ++r)
    for (int c = 0; c < d.Cells; ++c) {
      const int n = d.At(c, r);
      // Empty cells are not painted, and the grid stays visible through them.
      if (n > 0) p.FillRect(xAt(c), yAt(r + 1), xAt(c + 1), yAt(r), GraphColour(DensityColour(n, d.MaxCount)));
    }
}

// The colour scale of the density cells: a bar from 1 to the largest count
// in the plot's upper right corner, labelled at both ends and the middle.
void DrawDensityLegend(tGraphSurface& p, const tGraphLayout& g, const tDensityGrid& d) {
  if (d.MaxCount <= 0) return;
  const int barW = 16, barH = std::clamp((g.Height - g.BottomMargin - g.TopMargin) / 2, 40, 240);
  const std::string title = "Points per cell";
  // The box must hold the wider of the title and the bar with its largest count beside it.
  const int textW = std::max(p.TextWidth(title), p.TextWidth(std::to_string(d.MaxCount)) + barW + 12);
  const int boxW = textW + 12, boxH = barH + p.LineHeight() + 16;
  const int x0 = g.Width - boxW - 8, y0 = g.TopMargin + 8;
  p.FillRect(x0, y0, x0 + boxW, y0 + boxH, kWhite);
  p.SetPen(kBlackPen);
  p.Frame(x0, y0, x0 + boxW - 1, y0 + boxH - 1);
  p.Text(x0 + 6, y0 + 4 + p.Ascent(), title);
  const int barTop = y0 + p.LineHeight() + 8, barX = x0 + 6;
  for (int i = 0; i < barH; ++i) {
    // The top row stands for MaxCount and the bottom row for 1: with 40 rows and a maximum of 79,
    // the rows go 79, 77, 75 and so on.
    const int count = 1 + int(std::lround(double(barH - 1 - i) / std::max(1, barH - 1) * (d.MaxCount - 1)));
    p.FillRect(barX, barTop + i, barX + barW, barTop + i + 1, GraphColour(DensityColour(count, d.MaxCount)));
  }
  p.Frame(barX, barTop, barX + barW, barTop + barH);
  // Midway between 1 and the maximum, rounded down: a maximum of 9 is labelled 9, 5 and 1.
  const int mid = (d.MaxCount + 1) / 2;
  const std::pair<int, int> marks[] = {{d.MaxCount, barTop}, {mid, barTop + barH / 2}, {1, barTop + barH - 1}};
  for (const auto& [v, y] : marks) {
    p.Line(barX + barW, y, barX + barW + 4, y);
    p.Text(barX + barW + 7, y + p.Ascent() / 2, std::to_string(v));
  }
}

// The fitted line across the x range, black and 2 pixels wide.
void DrawFit(tGraphSurface& p, const tGraphLayout& g, const tLinearFit& fit) {
  p.SetPen({kBlack, 2, false});
  std::vector<tPoint> line;
  const int steps = g.X.Kind == AxisKind::Linear ? 1 : 64;  // straight only on a linear x axis
  for (int i = 0; i <= steps; ++i) {
    const double t0 = AxisTransform(g.X.Kind, g.X.Min), t1 = AxisTransform(g.X.Kind, g.X.Max);
    // The steps are even on the axis's transformed scale, not in x, which spreads the samples
    // evenly across the picture. Parts outside the y range are left to the clip set by PaintGraph.
    const double x = AxisInverse(g.X.Kind, t0 + (t1 - t0) * i / steps);
    line.push_back({XToPixel(g, x), YToPixel(g, fit.Intercept + fit.Slope * x)});
  }
  p.Polyline(line);
}

// Chosen points written with their values above the line, on a short stem.
void DrawPointLabels(tGraphSurface& p, const tGraphLayout& g, const std::vector<tGraphPoint>& labels) {
  p.SetPen(kBlackPen);
  for (const auto& pt : labels) {
    const int x = XToPixel(g, pt.x), y = YToPixel(g, pt.y);
    p.Line(x, y - 3, x, y - 14);
    const std::string text = PointLabelText(pt);
    const int w = p.TextWidth(text);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when a label is wider than the plot.
    const int left = std::clamp(x - w / 2, g.LeftMargin + 2, std::max(g.LeftMargin + 2, g.Width - w - 2));
    // Near the top edge the label stays inside the plot, even if it then covers its stem or point.
    const int base = std::max(g.TopMargin + p.Ascent() + 1, y - 16 - p.Descent());
    // A white ground keeps the series and grid from running through the digits.
    p.FillRect(left - 1, base - p.Ascent(), left + w + 1, base + p.Descent(), kWhite);
    p.Text(left, base, text);
  }
}

// False when the plotting was aborted.
bool PlotSeries(tGraphSurface& p, const tGraphLayout& g, const std::string& file,
                const tSeriesStyle& style, bool progress) {
  tSeriesReader reader(file);
  // A series that cannot be opened counts as having nothing to draw, so the remaining series are
  // still plotted.
  if (!reader.IsOpen()) return true;
  const double records = double(FileSize(file) / std::int64_t(kSeriesRecordSize));
  double done = 0;
  bool aborted = false;
  p.SetPen({GraphColour(style.colour), style.lineWidth, false});
  std::vector<tGraphPoint> block;
  // Kept across blocks, so a line is not broken where one block ends and the next begins.
  std::vector<tPoint> line;
  bool rising = true;
  double lastX = -INFINITY;
  // Draws the line gathered so far and empties it. A lone point between two gaps has no segment to
  // draw, so it becomes a dot; in point mode the list stays empty.
  auto flush = [&] {
    if (line.size() > 1) p.Polyline(line);
    else if (line.size() == 1 && !style.points) p.Dot(line[0].x, line[0].y);
    line.clear();
  };
  while (reader.Next(block)) {
    for (const auto& pt : block) {
      // A pen lift or a value that is not finite ends the current line, which leaves a gap instead
      // of a bridge to the next point.
      if (IsPenLift(pt) || !std::isfinite(pt.x) || !std::isfinite(pt.y)) {
        flush();
        continue;
      }
      // One step backwards in x is enough to switch off the early stop below for the rest of the
      // file, since later points may return into view.
      if (pt.x < lastX) rising = false;
      lastX = pt.x;
      const tPoint q{XToPixel(g, pt.x), YToPixel(g, pt.y)};
      if (style.points) {
        DrawMarker(p, q.x, q.y, style);
      } else {
        line.push_back(q);
      }
    }
    if (progress) {
      done += double(block.size());
      SetProgress(records > 0 ? done / records : 1);
      if (AbortRequested()) {
        aborted = true;
        break;
      }
    }
    // Past the axis maximum nothing more is drawn, as long as x only rises.
    if (rising && !block.empty() && block.back().x > g.X.Max) break;
  }
  // Draws the last line, also after an abort or the early stop. In the latter case it already
  // includes the points beyond the maximum, so it runs to the plot's edge and the clip trims it.
  flush();
  return !aborted;
}

}  // namespace

// Call this after the y range is set, because the left margin is measured from the y labels. With
// a text height of 16 the bottom margin is 72, or 102 under a time axis.
void ComputeGraphMargins(tGraphLayout& g) {
  const tFont face = GraphFontFace(g.Font);
  const int h = TextHeight(face);
  // A time axis writes its dates or years on a second line: 30 pixels
  // more, or a line's height for large fonts.
  g.BottomMargin = 2 * h + 40 + (IsTimeAxis(g) ? std::max(30, h + 4) : 0);
  int widest = 0;
  for (double v : AxisLabels(g.Y)) widest = std::max(widest, TextWidth(Utf8ToLatin1(AxisLabelText(v)), face));
  g.LeftMargin = widest + h + 40;
}

void PaintGraph(tGraphSurface& p, const tGraphLayout& g, const std::vector<std::string>& seriesFiles,
                bool progress, const tGraphDecor* decor) {
  p.FillRect(0, 0, g.Width, g.Height, kWhite);
  // The font comes before the axes, which measure their labels with it.
  p.SetFont(g.Font);
  const int left = g.LeftMargin, right = g.Width - 1;
  const int top = g.TopMargin, bottom = g.Height - g.BottomMargin;
  DrawXAxis(p, g, top, bottom);
  DrawYAxis(p, g, left, right);
  p.SetPen(kBlackPen);
  p.Frame(left, top, right, bottom);
  if (!g.XLabel.empty())
    p.Text((left + right - p.TextWidth(g.XLabel)) / 2, g.Height - 5 - p.Descent(), g.XLabel);
  // Upward text starts at its lower end, so half its width is added to the middle: a 100 pixel
  // title in a plot from 0 to 400 starts at 250 and ends at 150.
  if (!g.YLabel.empty())
    p.TextUp(p.Ascent() + 2, (top + bottom + p.TextWidth(g.YLabel)) / 2, g.YLabel);
  // The frame includes its last column and row while the clip excludes its ends, hence the added
  // 1.
  p.SetClip(left, top, right + 1, bottom + 1);
  const bool density = decor && decor->ShowDensity;
  if (density) {
    DrawDensity(p, g, decor->Density);
    p.SetPen(kBlackPen);
    p.Frame(left, top, right, bottom);  // the cells along the edges cover it
  }
  for (std::size_t i = 0; i < seriesFiles.size() && !density; ++i) {
    const tSeriesStyle& style = SeriesStyleOf(decor, int(i));
    const std::string caption = (style.points ? "Plotting points" : "Plotting series") + IntToText(long(i + 1), 3);
    tProgressScope progressBox(caption, progress ? tProgressKind::WithAbort : tProgressKind::None);
    const bool whole = PlotSeries(p, g, seriesFiles[i], style, progress);
    progressBox.End();
    // An abort drops the remaining series, but the fit and point labels are still drawn.
    if (!whole) break;
  }
  if (decor && decor->ShowFit) DrawFit(p, g, decor->Fit);
  if (decor && !decor->Labels.empty()) DrawPointLabels(p, g, decor->Labels);
  p.ClearClip();
  // Drawn after the clip is lifted, because the legend box can be larger than a small plot area,
  // and last, so that nothing covers it.
  if (density && decor->ShowDensityLegend) DrawDensityLegend(p, g, decor->Density);
}

bool RenderGraphFile(const tGraphLayout& g, const std::vector<std::string>& seriesFiles,
                     const std::string& outPath, std::string& why, const tGraphDecor* decor) {
  // Checked before the image is created, so an absurd size is refused with a reason before pixels
  // are allocated for it.
  if (g.Width < 100 || g.Height < 100 || g.Width > 16000 || g.Height > 16000) {
    why = "a graph picture must be from 100 to 16000 pixels on each side";
    return false;
  }
  tRGBImage image(g.Width, g.Height);
  tCanvasGraphSurface surface(image);
  PaintGraph(surface, g, seriesFiles, false, decor);
  if (!WriteImageFile(outPath, image)) {
    why = "cannot write " + outPath + " (a graph picture is written as .png or .bmp)";
    return false;
  }
  return true;
}

}  // namespace tv
