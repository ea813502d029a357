// The index map: the coverage of every DEM a DEM index lists, drawn as
// boxes on a latitude/longitude map with a graticule. The pointer over a
// box names its DEM (tooltip and status bar); a double-click opens it.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "map/dem_index.h"

class QImage;

namespace tv {
class tMapDraw;
}

namespace tv::gui {

class TIndexMapForm : public QWidget {
  Q_OBJECT
public:
  using tOpener = std::function<void(const std::string& path)>;
  TIndexMapForm(std::vector<tIndexedDEM> entries, tOpener open, QWidget* parent = nullptr);

  const std::vector<tIndexedDEM>& Entries() const { return entries_; }
  // Where (lat, lon) is drawn now, and the entry drawn at a pixel (-1: none).
  QPointF ScreenOf(double latDeg, double lonDeg) const;
  int EntryAt(QPoint pixel) const;
  int Hovered() const { return hovered_; }
  QSize sizeHint() const override { return {640, 480}; }

protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;

private:
  QRectF MapRect() const;
  double Step() const;

  std::vector<tIndexedDEM> entries_;
  tOpener open_;
  double south_ = 0, west_ = 0, north_ = 1, east_ = 1;  // the area shown, degrees
  int hovered_ = -1;
};

// Draws the boxes of `entries` with their names over a map picture.
// Returns how many boxes fell at least partly on the map.
int DrawDEMIndexOverlay(QImage& picture, const tMapDraw& map, const std::vector<tIndexedDEM>& entries);

}  // namespace tv::gui
