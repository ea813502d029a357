// The map window's pointer: the readout, roaming over the other map windows,
// panning by dragging, the rubber-band box and the arrow keys.
#include "map/gui/map_form.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWheelEvent>

#include "map/gui/map_form_shared.h"
#include "map/gui/map_tools_gui.h"
#include "map/map_area.h"
#include "map/map_readout.h"
#include "map/overlays.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/settings.h"

namespace tv::gui {

// Fills the three status panels for one pointer position. While a two-point tool waits for its
// second point, its live measurement takes the place of the latitude and longitude in panel 3 and
// a line runs from the first point to the pointer. Without live text a null start point is passed,
// which hides the line.
void TMapForm::Readout(QPoint pos) {
  tMapReadout r = MapReadout(map_, pos.x(), pos.y());
  const std::string live = LiveToolText(*this, pos);
  SetStatusPanel(2, "");
  SetStatusPanel(3, live.empty() ? r.latLong : live);
  SetStatusPanel(1, r.position);
  image_->SetToolLine(live.empty() ? QPoint() : ToolFirstPoint(), pos);
}

void TMapForm::RoamOtherMaps(QPoint pos) {
  const int setting = Settings().ShowRoamOnAllMaps;
  // Setting 0 turns roaming off and setting 1 allows it just while no tool is active; other values
  // roam in any mode that OnMove lets through.
  if (setting == 0 || (setting == 1 && MouseMode() != kMouseIdle)) return;
  if (LiveMapForms().size() < 2) return;
  const std::optional<tLatLongDeg> here = map_.ScreenToLatLong({double(pos.x()), double(pos.y())});
  if (!here) return;
  const double lat = here->latDeg, lon = here->lonDeg;
  // Posted, not called: each window marks the position from its own event
  // loop, as a window would handle a message sent to it.
  for (TMapForm* other : LiveMapForms()) {
    if (other == this) continue;
    // The guard becomes null if the window is destroyed before its queued call runs.
    QPointer<TMapForm> target(other);
    QMetaObject::invokeMethod(
        other, [target, lat, lon] { if (target) target->ShowRoamPosition(lat, lon); },
        Qt::QueuedConnection);
  }
  // Runs the queued calls now, so the marks keep up with the pointer. Other pending events run
  // here too, so window state may have changed when this returns.
  QCoreApplication::processEvents();
}

void TMapForm::ShowRoamPosition(double lat, double lon) {
  std::optional<tPoint> pixel;
  // Without a drawn map the pixel stays empty, and the null point below then removes any earlier
  // mark.
  if (drawn_ && map_.DEM()) pixel = LatLongToScreen(map_, {lat, lon});
  const bool inside = pixel && InMapArea(map_, pixel->x, pixel->y);
  image_->SetRoamMark(inside ? QPoint(pixel->x, pixel->y) : QPoint());
}

void TMapForm::OnMove(QPoint pos) {
  if (!drawn_ || !map_.DEM() || MouseMode() == kMouseClosing || MouseMode() == kMouseAnswering)
    return;
  Readout(pos);
  RoamOtherMaps(pos);
  if (panning_) image_->SetDragOffset(pos - panStart_);
  if (dragging_ && MouseModeDragsBox(MouseMode())) {
    boxEnd_ = pos;
    image_->SetBox(QRect(boxStart_, boxEnd_));
  }
  lastMouse_ = pos;
}

void TMapForm::OnPress(QPoint pos, Qt::MouseButton button) {
  if (MouseMode() == kMouseAnswering) return;
  if (button == Qt::MiddleButton || (button == Qt::LeftButton && MouseMode() == kMouseIdle)) {
    // Without a drawn DEM the press is still used up here, but no pan starts.
    panning_ = drawn_ && map_.DEM();
    panStart_ = pos;
    return;
  }
  if (MouseModeDragsBox(MouseMode())) {
    dragging_ = true;
    boxStart_ = boxEnd_ = pos;
    // Starting lastMouse_ at the corner lets OnRelease tell whether a move followed the press.
    lastMouse_ = pos;
    SetStatusPanel(0, "Drag to SE corner");
  }
  if (button == Qt::RightButton) {
    LogLine("Right mouse click");
    ShowPopupItems();
    popup_->popup(image_->mapToGlobal(pos));
  }
}

void TMapForm::OnRelease(QPoint pos) {
  if (panning_) {
    panning_ = false;
    image_->SetDragOffset(QPoint());
    // A press and release in place is a click, not a drag.
    if ((pos - panStart_).manhattanLength() > 2) PanBy(pos - panStart_);
    return;
  }
  if (MouseMode() == kMouseAnswering || !dragging_) return;
  dragging_ = false;
  if (!MouseModeDragsBox(MouseMode())) return;
  image_->SetBox(QRect());
  // A box without width or height is dropped with no message, and the mode stays, so the user can
  // drag again.
  if (pos.x() == boxStart_.x() || pos.y() == boxStart_.y()) return;
  if (pos.x() < boxStart_.x() || pos.y() < boxStart_.y()) {
    ShowInfo("Pick NW corner, and drag to SE corner\n  while keeping mouse button depressed.");
    return;
  }
  boxEnd_ = pos;
  // This mode hands over to GraphicalSubset, so the view itself is not zoomed here.
  if (MouseMode() == kMouseGraphicalSubset) {
    SetMouseMode(kMouseSubsetDragged);
    GraphicalSubset();
    return;
  }
  // Still equal to the corner when no move came after the press. The zoom below takes its second
  // corner from lastMouse_, the last move handled.
  if (boxStart_ == lastMouse_) return;
  if (!map_.SubsetAndZoom(boxStart_.x(), boxStart_.y(), lastMouse_.x(), lastMouse_.y())) return;
  DrawColoredMap();
  // SubsetZoom stored the earlier mode. If that was already the subset mode, as when the command
  // is chosen twice, going back to it would never end the tool, so idle is used.
  SetMouseMode(modeBeforeSubset_ == kMouseSubsetZoom ? kMouseIdle : modeBeforeSubset_);
  EnableViewCommands();
}

void TMapForm::keyPressEvent(QKeyEvent* e) {
  if (!MovePointerByKey(e->key())) QWidget::keyPressEvent(e);
}

bool TMapForm::MovePointerByKey(int key) {
  // An x of 2^29 or more counts as no pointer position yet; the keys then start from the top of
  // the map's left edge.
  QPoint p = lastMouse_.x() >= (1 << 29) ? QPoint(map_.LeftMargin, 0) : lastMouse_;
  switch (key) {
    case Qt::Key_Right: p += QPoint(1, 0); break;
    case Qt::Key_Left: p -= QPoint(1, 0); break;
    case Qt::Key_Up: p -= QPoint(0, 1); break;
    case Qt::Key_Down: p += QPoint(0, 1); break;
    // These four keys step diagonally: from (10, 10) Page Up goes to (11, 9) and End to (9, 11).
    case Qt::Key_PageUp: p += QPoint(1, -1); break;
    case Qt::Key_PageDown: p += QPoint(1, 1); break;
    case Qt::Key_Home: p += QPoint(-1, -1); break;
    case Qt::Key_End: p += QPoint(-1, 1); break;
    default: return false;
  }
  QCursor::setPos(image_->mapToGlobal(p));
  // Called directly, so the readout follows the key without waiting for a mouse event.
  OnMove(p);
  image_->update();
  return true;
}

bool TMapForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image_) {
    if (event->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // Qt reports 120 units for one ordinary wheel notch; finer devices give fractions, which
      // WheelZoom accepts.
      WheelZoom(wheel->position().toPoint(), wheel->angleDelta().y() / 120.0);
      return true;
    }
    if (event->type() == QEvent::KeyPress && MovePointerByKey(static_cast<QKeyEvent*>(event)->key()))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tv::gui
