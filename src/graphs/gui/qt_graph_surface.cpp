/*
 * Carries out the graph painter's drawing calls on a QPainter that it borrows by reference and
 * that must outlive it. Pen, brush, font and clip live in that painter, so SetPen, SetFont and
 * SetClip govern the calls after them. Frame, Text and TextUp change the state only between a save
 * and a restore. Rectangles arrive as two corners and are turned into origin and size.
 */
#include "graphs/gui/qt_graph_surface.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace tv::gui {

namespace {

QColor Colour(tRGB c) { return QColor(c.r, c.g, c.b); }

// The face of the batch tool's pictures, sized in the painter's own units
// so that a scaled print keeps the screen's proportions.
QFont QtFace(const tGraphFont& font) {
  const tFont face = GraphFontFace(font);
  QFont f(face.mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
  // Converts points to pixels at 96 to the inch: 10 points give 13.33, rounded to 13. The bound
  // avoids a size of zero, which Qt rejects.
  f.setPixelSize(std::max(1, int(std::lround(face.points * 96.0 / 72.0))));
  f.setBold(face.bold);
  f.setItalic(face.italic);
  return f;
}

}  // namespace

tQtGraphSurface::tQtGraphSurface(QPainter& p) : p_(p), metrics_(p.font()) {}

void tQtGraphSurface::SetPen(const tGraphPen& pen) {
  if (pen.dotted) {
    p_.setPen(QPen(Colour(pen.colour), pen.width, Qt::DotLine));
  } else {
    p_.setPen(QPen(Colour(pen.colour), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  // The brush follows the pen so that Symbol draws filled circles in the same colour.
  p_.setBrush(Colour(pen.colour));
}

void tQtGraphSurface::Line(int x0, int y0, int x1, int y1) { p_.drawLine(x0, y0, x1, y1); }

void tQtGraphSurface::Polyline(const std::vector<tPoint>& points) {
  QPolygon poly;
  poly.reserve(qsizetype(points.size()));
  for (const tPoint& q : points) poly << QPoint(q.x, q.y);
  p_.drawPolyline(poly);
}

void tQtGraphSurface::Dot(int x, int y) { p_.drawPoint(x, y); }

void tQtGraphSurface::Symbol(int x, int y, int radius) { p_.drawEllipse(QPoint(x, y), radius, radius); }

void tQtGraphSurface::Frame(int x0, int y0, int x1, int y1) {
  p_.save();
  // Otherwise the brush left by SetPen would fill the frame and cover what lies inside.
  p_.setBrush(Qt::NoBrush);
  p_.drawRect(x0, y0, x1 - x0, y1 - y0);
  p_.restore();
}

void tQtGraphSurface::FillRect(int x0, int y0, int x1, int y1, tRGB colour) {
  p_.fillRect(x0, y0, x1 - x0, y1 - y0, Colour(colour));
}

void tQtGraphSurface::SetClip(int x0, int y0, int x1, int y1) {
  p_.setClipRect(x0, y0, x1 - x0, y1 - y0);
}

void tQtGraphSurface::ClearClip() { p_.setClipping(false); }

void tQtGraphSurface::SetFont(const tGraphFont& font) {
  p_.setFont(QtFace(font));
  // TextWidth, Ascent and Descent answer from this copy, so it has to follow each font change.
  metrics_ = QFontMetrics(p_.font());
}

int tQtGraphSurface::TextWidth(const std::string& text) {
  return metrics_.horizontalAdvance(QString::fromStdString(text));
}

void tQtGraphSurface::Text(int x, int baseline, const std::string& text) {
  p_.save();
  p_.setPen(Qt::black);
  p_.drawText(x, baseline, QString::fromStdString(text));
  p_.restore();
}

void tQtGraphSurface::TextUp(int baseline, int y, const std::string& text) {
  p_.save();
  p_.setPen(Qt::black);
  // Moving first and turning second makes the given point the start of the text, which then runs
  // upwards from it.
  p_.translate(baseline, y);
  p_.rotate(-90);
  p_.drawText(0, 0, QString::fromStdString(text));
  p_.restore();
}

}  // namespace tv::gui
