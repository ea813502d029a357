// What part of the DEM the map window shows and how large: zooming, panning,
// subsets of the view, and saved map areas.
#include "map/gui/map_form.h"

#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "map/gui/qt_picture.h"
#include "map/map_area.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {

using A = tMapAction;

void TMapForm::EnableViewCommands() {
  for (tMapAction name : {A::FullDataSet, A::CenterMap, A::UndoSubset, A::FullDEM1, A::CenterDisplay1})
    if (QAction* a = Action(name)) a->setEnabled(true);
}

void TMapForm::WheelZoom(QPoint pos, double notches) {
  if (!drawn_ || !map_.DEM() || notches == 0) return;
  const std::optional<tGridPoint> under = map_.ScreenToGrid({double(pos.x()), double(pos.y())});
  if (!under) return;
  const double c = under->column, r = under->row;
  // Each notch doubles the scale, and one event is held to 16 times in either direction.
  const double factor = std::pow(2.0, std::clamp(notches, -4.0, 4.0));
  const double c1 = c - (c - map_.GridColMin) / factor, c2 = c + (map_.GridColMax - c) / factor;
  const double r2 = r - (r - map_.GridRowMin) / factor, r1 = r + (map_.GridRowMax - r) / factor;
  // No closer than a couple of cells across.
  if (c2 - c1 < 2 || r1 - r2 < 2) return;
  const tDEMHeader& h = map_.DEM()->DEMHeader;
  const bool wholeGrid = map_.GridColMin <= 0 && map_.GridRowMin <= 0 &&
                         map_.GridColMax >= h.ColCount - 1 && map_.GridRowMax >= h.RowCount - 1;
  // Zooming out stops once the view covers the whole grid; zooming in from there still works.
  if (factor < 1 && wholeGrid) return;
  if (!map_.ZoomToGrid(c1, r1, c2, r2)) return;
  // Set for this one redraw and cleared right after, so that redraws from other commands run
  // without it.
  keepFrame_ = true;
  DrawColoredMap();
  keepFrame_ = false;
  EnableViewCommands();
}

void TMapForm::PanBy(QPoint delta) {
  tDEMDataSet* dem = map_.DEM();
  if (!dem || delta.isNull() || map_.PixelsPerCol == 0 || map_.PixelsPerRow == 0) return;
  const double lastCol = dem->DEMHeader.ColCount - 1, lastRow = dem->DEMHeader.RowCount - 1;
  // The picture follows the pointer, so columns move against the drag: 10 pixels to the right at 2
  // pixels per column shifts the view 5 columns left. Rows count upwards while screen y grows
  // downwards, hence the opposite sign.
  double dc = -delta.x() / map_.PixelsPerCol, dr = delta.y() / map_.PixelsPerRow;
  // Limits the shift to the grid left on either side. A view of columns 10 to 60 in a grid ending
  // at 99 can move from -10 to 39, and keeps its size.
  dc = std::clamp(dc, -map_.GridColMin, std::max(0.0, lastCol - map_.GridColMax));
  dr = std::clamp(dr, -map_.GridRowMin, std::max(0.0, lastRow - map_.GridRowMax));
  // At the edge of the grid nothing is left to move, so the redraw is saved.
  if (std::fabs(dc) < 1e-9 && std::fabs(dr) < 1e-9) return;
  if (!map_.ZoomToGrid(map_.GridColMin + dc, map_.GridRowMax + dr, map_.GridColMax + dc,
                       map_.GridRowMin + dr))
    return;
  keepFrame_ = true;
  DrawColoredMap();
  keepFrame_ = false;
  EnableViewCommands();
}

void TMapForm::Maximize() {
  if (QWidget* frame = parentWidget())
    if (QWidget* area = frame->parentWidget()) {
      // The frame and this window are resized first, because the map size below is taken from the
      // viewport that results.
      frame->resize(area->size());
      resize(frame->contentsRect().size());
    }
  map_.SetMapSize(scroll_->viewport()->width() - map_.LeftMargin,
                  std::max(1, scroll_->viewport()->height() - 2 - map_.BottomMargin));
  DrawColoredMap();
}

void TMapForm::CustomSize() {
  std::int32_t w = map_.MapWidth, h = map_.MapHeight;
  // Both answers go into local copies, so cancelling either question leaves the map as it was.
  if (!AskInt32(kPromptMapWidth, w) || !AskInt32(kPromptMapHeight, h)) return;
  if (!map_.SetCustomSize(w, h)) return;
  if (parentWidget()) parentWidget()->move(0, 0);
  DrawColoredMap();
}

void TMapForm::ZoomIn() {
  if (!map_.ZoomIn()) return;
  DrawColoredMap();
  if (QAction* a = Action(A::OneToOneButton)) a->setEnabled(true);
}

void TMapForm::ZoomOut() {
  if (!map_.ZoomOut()) return;
  DrawColoredMap();
  if (QAction* a = Action(A::OneToOneButton)) a->setEnabled(true);
}

void TMapForm::OneToOne() {
  if (!map_.OneToOne()) return;
  DrawColoredMap();
  if (QAction* a = Action(A::OneToOneButton)) a->setEnabled(false);
}

// Returns to the whole grid and greys out the commands that act on a smaller view;
// EnableViewCommands turns most of them on again after the next zoom or pan.
void TMapForm::FullDEM() {
  map_.FullDEM();
  DrawColoredMap();
  for (tMapAction name : {A::Expandcolorrange1, A::FullDataSet, A::CenterMap, A::CenterDisplay1, A::FullDEM1})
    if (QAction* a = Action(name)) a->setEnabled(false);
  if (QAction* a = Action(A::OneToOneButton)) a->setEnabled(true);
}

void TMapForm::SubsetZoom() {
  // OnRelease goes back to this mode once the box has been dragged.
  modeBeforeSubset_ = MouseMode();
  SetMouseMode(kMouseSubsetZoom);
  for (tMapAction name : {A::Expandcolorrange1, A::OneToOneButton})
    if (QAction* a = Action(name)) a->setEnabled(true);
}

void TMapForm::KeyboardCorners() {
  if (!map_.KeyboardCorners()) return;
  DrawColoredMap();
  for (tMapAction name : {A::UndoSubset, A::CenterDisplay1, A::FullDEM1})
    if (QAction* a = Action(name)) a->setEnabled(true);
}

void TMapForm::UndoSubset() {
  map_.UndoSubset();
  DrawColoredMap();
  // A single step can be undone; the command stays off until another view change enables it.
  if (QAction* a = Action(A::UndoSubset)) a->setEnabled(false);
}

void TMapForm::SaveArea() {
  std::string path = Paths().demFolder;
  if (!SaveFileDialog("saving map area", "Map area|*.DMP", path)) return;
  if (SplitPath(path).ext.empty()) path += ".DMP";
  // The picture on screen is stored along with the area, including anything the tools have drawn
  // into it.
  if (!SaveMapArea(path, map_, FromQImage(image_->Image()))) ShowInfo("Could not write " + path);
}

void TMapForm::RestoreArea() {
  std::string path = Paths().demFolder;
  int filter = 1;
  if (!OpenFileDialog("map area", "Map area|*.DMP", path, filter)) return;
  std::string why;
  const tRestoreOutcome outcome = RestoreMapArea(path, map_, why);
  // Redraws only on success; other failures show the reason that RestoreMapArea gave.
  if (outcome == tRestoreOutcome::Restored) DrawColoredMap();
  // Another DEM's area was already reported with the name it goes with.
  else if (outcome != tRestoreOutcome::WrongDEM) ShowInfo(why);
}

}  // namespace tv::gui
