/*
 * Draws the boxes of a DEM index in two settings: as a window of its own with a graticule, and as
 * an overlay on an existing map picture. The window fixes the area it shows once, from the extent
 * of its entries, and derives the pixel rectangle afresh from the window size whenever it paints
 * or looks up a point. Pointer moves go from pixel to degrees to an entry, which is highlighted
 * and described; a double-click passes that entry's path to the opener. The overlay uses the map's
 * own projection instead.
 */
#include "map/gui/index_map_form.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "geodesy/coord_text.h"
#include "map/map_draw.h"
#include "map/overlays.h"
#include "shell/gui/qt_text.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv::gui {

namespace {

constexpr int kLeftMargin = 56, kBottomMargin = 28, kTopMargin = 12, kRightMargin = 16;
constexpr double kDegToRadian = 3.14159265358979323846 / 180;

// The sign becomes a hemisphere letter: -77.5 as a longitude reads 77.5°W, and zero counts as N or
// E.
QString DegreeLabel(double value, bool latitude) {
  const char hemi = latitude ? (value < 0 ? 'S' : 'N') : (value < 0 ? 'W' : 'E');
  return QString::number(std::fabs(value), 'g', 6) + QChar(0xB0) + QLatin1Char(hemi);
}

std::string BoxText(const tIndexedDEM& e) {
  return e.name + "   " + RealToText(e.southDeg, -1, -4) + " to " + RealToText(e.northDeg, -1, -4) +
         " lat, " + RealToText(e.westDeg, -1, -4) + " to " + RealToText(e.eastDeg, -1, -4) + " long";
}

}  // namespace

TIndexMapForm::TIndexMapForm(std::vector<tIndexedDEM> entries, tOpener open, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)), open_(std::move(open)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);
  setMinimumSize(240, 180);
  if (!entries_.empty()) {
    // Starting from the first entry rather than from zero keeps the point 0, 0 out of the extent;
    // an empty list keeps the one-degree default of the members.
    south_ = north_ = entries_[0].southDeg;
    west_ = east_ = entries_[0].westDeg;
    for (const tIndexedDEM& e : entries_) {
      south_ = std::min(south_, e.southDeg);
      north_ = std::max(north_, e.northDeg);
      west_ = std::min(west_, e.westDeg);
      east_ = std::max(east_, e.eastDeg);
    }
  }
  // A border of a tenth of the extent (at least a quarter degree) so that
  // the outer boxes do not touch the frame.
  const double pad = std::max(0.25, 0.1 * std::max(north_ - south_, east_ - west_));
  // Latitudes stop at the poles, longitudes are left free. A single one-degree box gets the
  // quarter-degree border and so shows 1.5 degrees each way. The border also keeps both spans
  // above zero, which ScreenOf and MapRect divide by.
  south_ = std::max(-90.0, south_ - pad);
  north_ = std::min(90.0, north_ + pad);
  west_ -= pad;
  east_ += pad;
  resize(sizeHint());
}

QRectF TIndexMapForm::MapRect() const {
  // Degrees of longitude shrink with the cosine of the mid latitude; the
  // map keeps that shape inside the window.
  const QRectF room(kLeftMargin, kTopMargin, std::max(1, width() - kLeftMargin - kRightMargin),
                    std::max(1, height() - kTopMargin - kBottomMargin));
  // At mid latitude 60° a degree of longitude is drawn half as wide as one of latitude. The floor
  // of 0.05 keeps the width from vanishing near a pole.
  const double squeeze = std::max(0.05, std::cos(0.5 * (south_ + north_) * kDegToRadian));
  const double wantW = (east_ - west_) * squeeze, wantH = north_ - south_;
  // The smaller of the two scales fits both directions; spare room is left at the right or the
  // bottom.
  const double scale = std::min(room.width() / wantW, room.height() / wantH);
  return {room.left(), room.top(), wantW * scale, wantH * scale};
}

// Linear in both directions, with north at the top because pixel y grows downward. EntryAt inverts
// the same formulas, so the two must be changed together.
QPointF TIndexMapForm::ScreenOf(double lat, double lon) const {
  const QRectF r = MapRect();
  return {r.left() + (lon - west_) / (east_ - west_) * r.width(),
          r.top() + (north_ - lat) / (north_ - south_) * r.height()};
}

int TIndexMapForm::EntryAt(QPoint pixel) const {
  const QRectF r = MapRect();
  if (!r.contains(pixel)) return -1;
  const double lon = west_ + (pixel.x() - r.left()) / r.width() * (east_ - west_);
  const double lat = north_ - (pixel.y() - r.top()) / r.height() * (north_ - south_);
  return IndexedDEMAt(entries_, lat, lon);
}

double TIndexMapForm::Step() const {
  // The smallest listed step that gives at most ten intervals: an extent of 12 degrees fails at
  // 1.0 (12 intervals) and takes 2.0 (6).
  const double extent = std::max(north_ - south_, east_ - west_);
  for (double step : {0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0})
    if (extent / step <= 10) return step;
  return 45;
}

void TIndexMapForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QRectF r = MapRect();
  p.fillRect(r, QColor(235, 245, 255));

  // Graticule with its labels outside the map.
  const double step = Step();
  p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
  const QFontMetrics fm(font());
  const QPen gridPen(QColor(150, 150, 150), 1, Qt::DotLine), labelPen(Qt::black);
  // Lines fall on whole multiples of the step: from 37.8 with step 0.5 the first is 38. The small
  // tolerance keeps a line on the northern edge despite rounding.
  for (double lat = std::ceil(south_ / step) * step; lat <= north_ + 1e-9; lat += step) {
    const double y = ScreenOf(lat, west_).y();
    p.setPen(gridPen);
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    p.setPen(labelPen);
    const QString label = DegreeLabel(lat, true);
    p.drawText(QRectF(0, y - fm.height() / 2.0, kLeftMargin - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, label);
  }
  // Far to the left, so that the first label passes the overlap test.
  double lastLabelRight = -1e9;
  for (double lon = std::ceil(west_ / step) * step; lon <= east_ + 1e-9; lon += step) {
    const double x = ScreenOf(south_, lon).x();
    p.setPen(gridPen);
    p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    p.setPen(labelPen);
    const QString label = DegreeLabel(lon, false);
    const double w = fm.horizontalAdvance(label);
    // Labels that would run into the one before are left out.
    if (x - w / 2 < lastLabelRight + 4) continue;
    p.drawText(QRectF(x - w / 2, r.bottom() + 2, w, fm.height()), Qt::AlignCenter, label);
    lastLabelRight = x + w / 2;
  }

  // The boxes, then their names where they fit.
  for (int i = 0; i < int(entries_.size()); ++i) {
    const tIndexedDEM& e = entries_[i];
    const QRectF box(ScreenOf(e.northDeg, e.westDeg), ScreenOf(e.southDeg, e.eastDeg));
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.setBrush(i == hovered_ ? QColor(255, 220, 80) : QColor(150, 210, 150, 200));
    p.drawRect(box);
  }
  // A second pass over the entries, as a box drawn later would cover the name of one it overlaps.
  p.setPen(Qt::black);
  for (const tIndexedDEM& e : entries_) {
    const QRectF box(ScreenOf(e.northDeg, e.westDeg), ScreenOf(e.southDeg, e.eastDeg));
    const QString name = ToQt(e.name);
    if (fm.horizontalAdvance(name) + 4 <= box.width() && fm.height() <= box.height())
      p.drawText(box, Qt::AlignCenter, name);
  }
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
}

void TIndexMapForm::mouseMoveEvent(QMouseEvent* e) {
  const int at = EntryAt(e->position().toPoint());
  // Repaint just when the pointer reaches another entry or leaves one, not on each move.
  if (at != hovered_) {
    hovered_ = at;
    update();
  }
  const std::string text = at < 0 ? std::string() : BoxText(entries_[at]);
  setToolTip(ToQt(text));
  SetStatusPanel(1, text);
}

void TIndexMapForm::leaveEvent(QEvent*) {
  if (hovered_ >= 0) {
    hovered_ = -1;
    update();
  }
}

void TIndexMapForm::mouseDoubleClickEvent(QMouseEvent* e) {
  const int at = EntryAt(e->position().toPoint());
  // Calling an empty std::function throws, so a form made without an opener ignores the
  // double-click.
  if (at >= 0 && open_) open_(entries_[at].path);
}

int DrawDEMIndexOverlay(QImage& picture, const tMapDraw& map, const std::vector<tIndexedDEM>& entries) {
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QRect area(map.LeftMargin, 0, map.MapWidth, map.MapHeight);
  p.setClipRect(area);
  int shown = 0;
  for (const tIndexedDEM& e : entries) {
    // The edges as lines of lat and long, followed in steps so that they
    // bend as the map's projection bends them.
    constexpr int kSteps = 16;
    QPainterPath path;
    bool first = true, ok = true;
    // One point that the projection cannot place sets ok to false, and the whole box is then left
    // out and not counted.
    auto add = [&](double lat, double lon) {
      const std::optional<tPoint> pixel = LatLongToScreen(map, {lat, lon});
      if (!pixel) {
        ok = false;
        return;
      }
      const int x = pixel->x, y = pixel->y;
      if (first) path.moveTo(x, y); else path.lineTo(x, y);
      first = false;
    };
    // The path starts at the south-west corner and runs east, north, west and south. The later
    // loops start at 1 because the loop before has added the corner; that makes 17 + 3 * 16 = 65
    // points.
    for (int i = 0; i <= kSteps; ++i) add(e.southDeg, e.westDeg + (e.eastDeg - e.westDeg) * i / kSteps);
    for (int i = 1; i <= kSteps; ++i) add(e.southDeg + (e.northDeg - e.southDeg) * i / kSteps, e.eastDeg);
    for (int i = 1; i <= kSteps; ++i) add(e.northDeg, e.eastDeg - (e.eastDeg - e.westDeg) * i / kSteps);
    for (int i = 1; i <= kSteps; ++i) add(e.northDeg - (e.northDeg - e.southDeg) * i / kSteps, e.westDeg);
    if (!ok || !path.boundingRect().intersects(area)) continue;
    ++shown;
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The name is centred in the visible part of the box, so a box cut by the map's edge can still
    // show it.
    const QRectF box = path.boundingRect() & QRectF(area);
    const QString name = ToQt(e.name);
    if (p.fontMetrics().horizontalAdvance(name) + 4 <= box.width()) {
      p.setPen(QColor(200, 0, 0));
      p.drawText(box, Qt::AlignCenter, name);
    }
  }
  return shown;
}

}  // namespace tv::gui
