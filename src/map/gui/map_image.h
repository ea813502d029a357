// The picture of a map window, with what is drawn over it but never into
// it: the rubber band, the roaming mark and a measuring tool's line.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace tv::gui {

class TMapImage : public QWidget {
  Q_OBJECT
public:
  explicit TMapImage(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }
  void SetBox(const QRect& box) { box_ = box; update(); }
  // The cross that marks where the pointer roams on another map window;
  // a null point hides it.
  void SetRoamMark(QPoint at);
  QPoint RoamMark() const { return roam_; }
  // The line a two-point tool draws from its first point to the pointer; a
  // null `from` hides it.
  void SetToolLine(QPoint from, QPoint to);
  // How far the picture is drawn shifted while it is dragged to pan.
  void SetDragOffset(QPoint offset);
  QSize sizeHint() const override { return image_.size(); }

signals:
  void MouseMoved(QPoint pos);
  void MousePressed(QPoint pos, Qt::MouseButton button);
  void MouseReleased(QPoint pos);
  void MouseDoubleClicked(QPoint pos);

protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;

private:
  QImage image_;
  QRect box_;
  QPoint roam_;
  QPoint toolFrom_, toolTo_;
  QPoint dragOffset_;
};

}  // namespace tv::gui
