/*
 * Reads the SVG text once and paints each shape as its start tag arrives, so later elements cover
 * earlier ones. RenderSvgIcon takes the scale from the svg element, then colours, pen and geometry
 * from each shape's own attributes; nothing is inherited from a surrounding group. Numbers splits
 * attribute text into values for the view box, Points and PathData. SvgIcon repeats the rendering
 * for each icon size.
 */
#include "map/gui/svg_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace tv::gui {

namespace {

QList<double> Numbers(const QString& text) {
  QList<double> out;
  // Whatever lies between numbers is ignored, and a sign can start the next one: "3-4.5" gives 3
  // and -4.5.
  static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
  for (auto it = number.globalMatch(text); it.hasNext();) out.push_back(it.next().captured().toDouble());
  return out;
}

// A path of straight segments.
QPainterPath PathData(const QString& d) {
  QPainterPath path;
  // Each match is a letter with the text up to the next: "M2 3h4" gives M with "2 3", then h with
  // "4".
  static const QRegularExpression command(QStringLiteral("([MLHVZmlhvz])([^MLHVZmlhvz]*)"));
  QPointF at;
  for (auto it = command.globalMatch(d); it.hasNext();) {
    const auto m = it.next();
    const QChar c = m.captured(1)[0];
    const bool rel = c.isLower();
    const QList<double> n = Numbers(m.captured(2));
    switch (c.toUpper().unicode()) {
      case 'M':
      case 'L':
        // An odd last coordinate is dropped. Relative pairs add to the point just reached: "m1 1 2
        // 0" moves to (1,1) and draws to (3,1).
        for (int i = 0; i + 1 < n.size(); i += 2) {
          at = rel ? at + QPointF(n[i], n[i + 1]) : QPointF(n[i], n[i + 1]);
          // Pairs after the first of an M continue as lines.
          if (c.toUpper() == QLatin1Char('M') && i == 0) path.moveTo(at);
          else path.lineTo(at);
        }
        break;
      case 'H':
        for (double v : n) path.lineTo(at = QPointF(rel ? at.x() + v : v, at.y()));
        break;
      case 'V':
        for (double v : n) path.lineTo(at = QPointF(at.x(), rel ? at.y() + v : v));
        break;
      case 'Z':
        path.closeSubpath();
        at = path.currentPosition();
        break;
    }
  }
  return path;
}

QPolygonF Points(const QString& text) {
  const QList<double> n = Numbers(text);
  QPolygonF poly;
  for (int i = 0; i + 1 < n.size(); i += 2) poly << QPointF(n[i], n[i + 1]);
  return poly;
}

}  // namespace

bool RenderSvgIcon(const QString& svg, int pixels, QImage& out) {
  out = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = xml.attributes();
    const QString name = xml.name().toString();
    if (name == QLatin1String("svg")) {
      const QList<double> box = Numbers(a.value(QLatin1String("viewBox")).toString());
      // The box width alone sets the scale for both axes: 16 units at 48 pixels scale by 3.
      // Without a usable box, 24 units are assumed.
      const double side = box.size() == 4 && box[2] > 0 ? box[2] : 24;
      p.scale(pixels / side, pixels / side);
      // Applied after the scale, so the offset counts in view box units.
      if (box.size() == 4) p.translate(-box[0], -box[1]);
      continue;
    }
    auto colour = [&a](const char* attr, const char* fallback) {
      QString v = a.hasAttribute(QLatin1String(attr)) ? a.value(QLatin1String(attr)).toString()
                                                      : QString::fromLatin1(fallback);
      return v == QLatin1String("none") ? QColor(Qt::transparent) : QColor(v);
    };
    // Open lines default to no fill, other shapes to black.
    const QColor fill = colour("fill", name == QLatin1String("line") || name == QLatin1String("polyline") ? "none" : "#000000");
    const QColor stroke = colour("stroke", "none");
    const double width = a.hasAttribute(QLatin1String("stroke-width")) ? a.value(QLatin1String("stroke-width")).toDouble() : 1;
    QPen pen(stroke.alpha() ? QPen(stroke, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
    // The pattern is fixed and counted in pen widths; the attribute only switches it on.
    if (a.value(QLatin1String("stroke-dasharray")).size()) pen.setDashPattern({2, 1.5});
    p.setPen(pen);
    p.setBrush(fill.alpha() ? QBrush(fill) : QBrush(Qt::NoBrush));
    auto num = [&a](const char* attr) { return a.value(QLatin1String(attr)).toDouble(); };
    if (name == QLatin1String("rect")) {
      p.drawRoundedRect(QRectF(num("x"), num("y"), num("width"), num("height")), num("rx"), num("rx"));
    } else if (name == QLatin1String("circle")) {
      p.drawEllipse(QPointF(num("cx"), num("cy")), num("r"), num("r"));
    } else if (name == QLatin1String("line")) {
      p.drawLine(QPointF(num("x1"), num("y1")), QPointF(num("x2"), num("y2")));
    } else if (name == QLatin1String("polyline")) {
      p.drawPolyline(Points(a.value(QLatin1String("points")).toString()));
    } else if (name == QLatin1String("polygon")) {
      p.drawPolygon(Points(a.value(QLatin1String("points")).toString()));
    } else if (name == QLatin1String("path")) {
      p.drawPath(PathData(a.value(QLatin1String("d")).toString()));
    }
  }
  // Shapes painted before an XML error stay in `out`, so callers must check the result.
  return !xml.hasError();
}

QIcon SvgIcon(const QString& svg) {
  QIcon icon;
  for (int side : {24, 48}) {
    QImage image;
    // A failed rendering adds nothing, so malformed text yields an empty icon.
    if (RenderSvgIcon(svg, side, image)) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace tv::gui
