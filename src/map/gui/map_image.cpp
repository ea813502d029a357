/*
 * Shows a map picture at its own size and paints temporary marks above it: a tool's line, the
 * rubber band and the roaming cross. The setters store a value and ask for a repaint, and
 * paintEvent then draws the layers in a fixed order without changing the picture. Mouse events are
 * passed on as signals in widget pixels, which are also picture pixels because the widget is fixed
 * to the picture's size.
 */
#include "map/gui/map_image.h"

#include <QMouseEvent>
#include <QPainter>

namespace tv::gui {

TMapImage::TMapImage(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt reports moves only while a button is held, and the readout would stop.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TMapImage::SetImage(const QImage& image) {
  image_ = image;
  // A rubber band belongs to the view it was drawn on, so a new picture drops it.
  box_ = QRect();
  setFixedSize(image_.size());
  update();
}

void TMapImage::SetRoamMark(QPoint at) {
  if (at == roam_) return;
  roam_ = at;
  update();
}

void TMapImage::SetToolLine(QPoint from, QPoint to) {
  if (from == toolFrom_ && to == toolTo_) return;
  toolFrom_ = from;
  toolTo_ = to;
  update();
}

void TMapImage::SetDragOffset(QPoint offset) {
  if (offset == dragOffset_) return;
  dragOffset_ = offset;
  update();
}

void TMapImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Covers the strip that the shifted picture leaves bare.
  if (!dragOffset_.isNull()) p.fillRect(rect(), Qt::white);
  p.drawImage(dragOffset_, image_);
  if (!toolFrom_.isNull()) {
    p.setPen(QPen(Qt::red, 2, Qt::DashLine));
    p.drawLine(toolFrom_, toolTo_);
  }
  if (!box_.isNull()) {
    p.setPen(QPen(Qt::red, 4));
    p.setBrush(Qt::NoBrush);
    // A box dragged up or left has negative sizes; normalizing it gives a proper rectangle.
    p.drawRect(box_.normalized());
  }
  if (!roam_.isNull()) {
    // Drawn over the picture, never into it, so saved images stay clean.
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(roam_ - QPoint(8, 0), roam_ + QPoint(8, 0));
    p.drawLine(roam_ - QPoint(0, 8), roam_ + QPoint(0, 8));
  }
}

void TMapImage::mouseMoveEvent(QMouseEvent* e) { emit MouseMoved(e->position().toPoint()); }
void TMapImage::mousePressEvent(QMouseEvent* e) {
  emit MousePressed(e->position().toPoint(), e->button());
}
void TMapImage::mouseReleaseEvent(QMouseEvent* e) { emit MouseReleased(e->position().toPoint()); }
void TMapImage::mouseDoubleClickEvent(QMouseEvent* e) {
  emit MouseDoubleClicked(e->position().toPoint());
}

}  // namespace tv::gui
