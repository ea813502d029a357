#include "graphs/graph_painter.h"

#include "graphs/graph_render.h"
#include "graphs/time_axis.h"
#include "shell/flags.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

#if __has_include(<QPainter>)
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tv {

namespace {

QFont GraphFont(const tGraphFont& font) {
  QFont f(QString::fromStdString(font.Name));
  f.setPointSize(std::clamp(font.Points, kMinGraphFontPoints, kMaxGraphFontPoints));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  return f;
}

QColor Colour(unsigned rgb) { return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

bool IsLog(const tGraphAxis& a) { return a.Kind == AxisKind::Log; }
bool IsLinear(const tGraphAxis& a) { return a.Kind == AxisKind::Linear; }

// Values where marks go between the labels: every tick interval on a linear
// axis, 2..9 of each decade on a logarithmic one.
std::vector<double> MarkValues(const tGraphAxis& a, int pixels) {
  std::vector<double> out;
  if (IsLog(a)) {
    for (double d = a.Min; d < a.Max * 0.999; d *= 10)
      for (int i = 1; i < 10; ++i) out.push_back(d * i);
    return out;
  }
  if (!IsLinear(a)) return AxisLabels(a);
  double c, k;
  AxisIntervals(a, pixels, c, k);
  double first = std::ceil(a.Min / k) * k;
  for (double v = first; v <= a.Max + 1e-9 * k && out.size() < 100000; v += k) out.push_back(v);
  return out;
}

// Calendar labels under a time axis: the instant on the first line, and on
// the second the date or year it belongs to, written where that changes.
void DrawTimeLabels(QPainter& p, const tGraphLayout& g, int bottom,
                    const std::vector<tTimeLabel>& labels) {
  const QFontMetrics fm(p.font());
  int lastRight = -1000000, lastContextRight = -1000000;
  std::string lastContext;
  for (const tTimeLabel& l : labels) {
    int x = XToPixel(g, l.x);
    p.drawLine(x, bottom, x, bottom + 5);
    QString text = QString::fromStdString(l.text);
    int w = fm.horizontalAdvance(text);
    int left = std::min(x - w / 2, g.Width - w - 1);
    if (left <= lastRight + 4) continue;  // would overlap the previous label
    p.drawText(left, bottom + 6 + fm.ascent(), text);
    lastRight = left + w;
    if (l.context.empty() || l.context == lastContext) continue;
    QString context = QString::fromStdString(l.context);
    int cw = fm.horizontalAdvance(context);
    int cleft = std::max(0, std::min(x - cw / 2, g.Width - cw - 1));
    if (cleft <= lastContextRight + 4) continue;
    p.drawText(cleft, bottom + 8 + fm.height() + fm.ascent(), context);
    lastContextRight = cleft + cw;
    lastContext = l.context;
  }
}

void DrawXAxis(QPainter& p, const tGraphLayout& g, int top, int bottom) {
  const QFontMetrics fm(p.font());
  const bool grid = g.Grid == kFullGrid || g.Grid == kXFullGridOnly || g.Grid == kXTimeYFullGrid;
  QPen dots(Qt::black, 1, Qt::DotLine);
  std::vector<tTimeLabel> timeLabels;
  std::vector<double> marks;
  if (IsTimeAxis(g))
    TimeAxisMarks(g, g.Width - g.LeftMargin, timeLabels, marks,
                  fm.horizontalAdvance(QStringLiteral("28 Sep")) + 6);
  else
    marks = MarkValues(g.X, g.Width - g.LeftMargin);
  for (double v : marks) {
    int x = XToPixel(g, v);
    if (grid) {
      p.setPen(dots);
      p.drawLine(x, top, x, bottom);
    } else {
      p.setPen(Qt::black);
      p.drawLine(x, bottom, x, bottom - 10);
      p.drawLine(x, top, x, top + 10);
    }
  }
  p.setPen(Qt::black);
  if (IsTimeAxis(g)) {
    DrawTimeLabels(p, g, bottom, timeLabels);
    return;
  }
  int lastRight = -1000000;
  for (double v : AxisLabels(g.X)) {
    int x = XToPixel(g, v);
    p.drawLine(x, bottom, x, bottom + 5);
    QString text = QString::fromStdString(AxisLabelText(v));
    int w = fm.horizontalAdvance(text);
    int left = std::min(x - w / 2, g.Width - w - 1);
    if (left <= lastRight + 4) continue;  // would overlap the previous label
    p.drawText(left, bottom + 6 + fm.ascent(), text);
    lastRight = left + w;
  }
}

void DrawYAxis(QPainter& p, const tGraphLayout& g, int left, int right) {
  const QFontMetrics fm(p.font());
  if (g.Grid != kXFullGridOnly && g.Grid != kXPartGridOnly) {
    const bool grid = g.Grid == kFullGrid || g.Grid == kXTimeYFullGrid;
    QPen dots(Qt::black, 1, Qt::DotLine);
    for (double v : MarkValues(g.Y, g.Height - g.TopMargin - g.BottomMargin)) {
      int y = YToPixel(g, v);
      if (grid) {
        p.setPen(dots);
        p.drawLine(left, y, right, y);
      } else {
        p.setPen(Qt::black);
        p.drawLine(left, y, left + 10, y);
        p.drawLine(right, y, right - 10, y);
      }
    }
  }
  p.setPen(Qt::black);
  int lastTop = 1000000;
  for (double v : AxisLabels(g.Y)) {
    int y = YToPixel(g, v);
    p.drawLine(left - 5, y, left, y);
    QString text = QString::fromStdString(AxisLabelText(v));
    int base = y + fm.ascent() / 2;
    if (base > lastTop - 2 && lastTop != 1000000) continue;
    p.drawText(left - 7 - fm.horizontalAdvance(text), base, text);
    lastTop = base - fm.ascent();
  }
}

// False when the plotting was aborted.
bool PlotSeries(QPainter& p, const tGraphLayout& g, const std::string& file,
                const tSeriesStyle& style, bool progress) {
  tSeriesReader reader(file);
  if (!reader.IsOpen()) return true;
  const double records = double(FileSize(file) / std::int64_t(kSeriesRecordSize));
  double done = 0;
  bool aborted = false;
  QPen pen(Colour(style.colour), style.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Colour(style.colour));
  std::vector<tGraphPoint> block;
  QPolygon line;
  bool rising = true;
  double lastX = -INFINITY;
  auto flush = [&] {
    if (line.size() > 1) p.drawPolyline(line);
    else if (line.size() == 1 && !style.points) p.drawPoint(line[0]);
    line.clear();
  };
  while (reader.Next(block)) {
    for (const auto& pt : block) {
      if (IsPenLift(pt) || !std::isfinite(pt.x) || !std::isfinite(pt.y)) {
        flush();
        continue;
      }
      if (pt.x < lastX) rising = false;
      lastX = pt.x;
      QPoint q(XToPixel(g, pt.x), YToPixel(g, pt.y));
      if (style.points) {
        int r = std::max(1, style.symbolSize / 4);
        p.drawEllipse(q, r, r);
      } else {
        line << q;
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
  flush();
  return !aborted;
}

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "tolvane";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

void ComputeGraphMargins(tGraphLayout& g) {
  EnsureGuiApplication();
  QFontMetrics fm(GraphFont(g.Font));
  const int h = fm.height();
  // A time axis writes its dates or years on a second line: 30 pixels
  // more, or a line's height for large fonts.
  g.BottomMargin = 2 * h + 40 + (IsTimeAxis(g) ? std::max(30, h + 4) : 0);
  int widest = 0;
  for (double v : AxisLabels(g.Y))
    widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(AxisLabelText(v))));
  g.LeftMargin = widest + h + 40;
}

void PaintGraph(QPainter& p, const tGraphLayout& g, const std::vector<std::string>& seriesFiles,
                bool progress) {
  p.fillRect(0, 0, g.Width, g.Height, Qt::white);
  p.setFont(GraphFont(g.Font));
  const QFontMetrics fm(p.font());
  const int left = g.LeftMargin, right = g.Width - 1;
  const int top = g.TopMargin, bottom = g.Height - g.BottomMargin;
  DrawXAxis(p, g, top, bottom);
  DrawYAxis(p, g, left, right);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(left, top, right - left, bottom - top);
  if (!g.XLabel.empty()) {
    QString t = QString::fromStdString(g.XLabel);
    p.drawText((left + right - fm.horizontalAdvance(t)) / 2, g.Height - 5 - fm.descent(), t);
  }
  if (!g.YLabel.empty()) {
    QString t = QString::fromStdString(g.YLabel);
    p.save();
    p.translate(fm.ascent() + 2, (top + bottom + fm.horizontalAdvance(t)) / 2);
    p.rotate(-90);
    p.drawText(0, 0, t);
    p.restore();
  }
  p.setClipRect(left, top, right - left + 1, bottom - top + 1);
  for (std::size_t i = 0; i < seriesFiles.size(); ++i) {
    const tSeriesStyle& style = DefaultSeriesStyle(int(i));
    if (progress)
      StartProgressWithAbort((style.points ? "Plotting points" : "Plotting series") +
                             IntToText(long(i + 1), 3));
    const bool whole = PlotSeries(p, g, seriesFiles[i], style, progress);
    if (progress) EndProgress();
    if (!whole) break;
  }
  p.setClipping(false);
}

bool RenderGraphFile(const tGraphLayout& g, const std::vector<std::string>& seriesFiles,
                     const std::string& outPath, std::string& why) {
  if (g.Width < 100 || g.Height < 100 || g.Width > 16000 || g.Height > 16000) {
    why = "a graph picture must be from 100 to 16000 pixels on each side";
    return false;
  }
  EnsureGuiApplication();
  QImage image(g.Width, g.Height, QImage::Format_RGB32);
  {
    QPainter p(&image);
    PaintGraph(p, g, seriesFiles);
  }
  if (!image.save(QString::fromStdString(outPath))) {
    why = "cannot write " + outPath;
    return false;
  }
  return true;
}

}  // namespace tv

#else  // built without Qt

namespace tv {

void ComputeGraphMargins(tGraphLayout&) {}

bool RenderGraphFile(const tGraphLayout&, const std::vector<std::string>&, const std::string&,
                     std::string& why) {
  why = "this build draws no graphs (it was built without Qt)";
  return false;
}

}  // namespace tv

#endif
