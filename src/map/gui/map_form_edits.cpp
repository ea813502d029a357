// The map window's edits of its DEM: marking heights as missing, filling
// holes, saving the DEM, and the subset picked by dragging a box.
#include "map/gui/map_form.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

#include "core/grid_ops.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "map/colour_scales.h"
#include "map/gui/map_form_shared.h"
#include "shell/log.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"

namespace tv::gui {

using A = tMapAction;

void TMapForm::SaveDEM() {
  if (tDEMDataSet* dem = map_.DEM()) {
    std::string name;
    WriteDEMFile(*dem, name, true);
  }
}

void TMapForm::MarkMissing(int lo, int hi) {
  tDEMDataSet* dem = map_.DEM();
  if (!dem) return;
  MarkRangeMissing(*dem, lo, hi);
  // The extremes must be recomputed after the marking and before the next two lines, which take
  // the shown range from them: an ElevMax of 1200 with an ElevFactor of 0.1 gives a MaxZShown of
  // 120.
  dem->ComputeElevExtremes();
  map_.MinZShown = std::int32_t(RoundEven(dem->DEMHeader.ElevMin * dem->ElevFactor));
  map_.MaxZShown = std::int32_t(RoundEven(dem->DEMHeader.ElevMax * dem->ElevFactor));
  DrawColoredMap();
}

void TMapForm::MarkRange() {
  std::int32_t hi = 0, lo = 0;
  // Cancelling either prompt leaves the DEM untouched, since both answers are needed before
  // MarkMissing runs.
  if (!AskInt32(kPromptHighMissing, hi) || !AskInt32(kPromptLowMissing, lo)) return;
  MarkMissing(lo, hi);
}
// Land starts at 1 and water ends at 0, so a height of 0 falls on the water side.
void TMapForm::MarkLand() { MarkMissing(1, 32767); }
void TMapForm::MarkWater() { MarkMissing(-32767, 0); }

void TMapForm::FillDEMHoles() {
  tDEMDataSet* dem = map_.DEM();
  if (!dem) return;
  FillHoles(*dem, true, Settings().MaxGapToFill);
  dem->ComputeElevExtremes();
  DrawColoredMap();
}

void TMapForm::MissingToSeaLevel() {
  tDEMDataSet* dem = map_.DEM();
  if (!dem) return;
  ReplaceMissing(*dem, 0);
  dem->ComputeElevExtremes();
  DrawColoredMap();
}

void TMapForm::GraphicalSubset() {
  tDEMDataSet* dem = map_.DEM();
  // A press and release on the same pixel spans no box, so it just ends the mode.
  if (!dem || boxStart_ == lastMouse_) {
    SetMouseMode(kMouseIdle);
    return;
  }
  const tGridPoint start =
      map_.ScreenToGrid({double(boxStart_.x()), double(boxStart_.y())}).value_or(tGridPoint{});
  const tGridPoint end =
      map_.ScreenToGrid({double(lastMouse_.x()), double(lastMouse_.y())}).value_or(tGridPoint{});
  // Rows grow northwards, so the start corner supplies the west column and north row. A drag from
  // (12.6, 80.2) to (40.3, 55.7) calls SubsetDEM with 13, 56, 80, 40: west, south, north, east.
  double c1 = start.column, r1 = start.row, c2 = end.column, r2 = end.row;
  LogLine("Mouse up to pick new box");
  LogLine("Resizing DEM map");
  c1 = std::max(c1, 0.0);
  r2 = std::max(r2, 0.0);
  c2 = std::min<double>(c2, dem->DEMHeader.ColCount - 1);
  r1 = std::min<double>(r1, dem->DEMHeader.RowCount - 1);
  // Clamping comes before the cast because converting a double beyond the range of int is
  // undefined.
  auto grid = [](double v) { return int(std::clamp(std::nearbyint(v), -1e9, 1e9)); };
  const bool written = SubsetDEM(*dem, grid(c1), grid(r2), grid(r1), grid(c2));
  SetMouseMode(kMouseIdle);
  for (tMapAction name : {A::FullDataSet, A::CenterMap, A::UndoSubset, A::FullDEM1})
    if (QAction* a = Action(name)) a->setEnabled(true);
  if (written && GraphicalSubsetDone()) GraphicalSubsetDone()();
}

// The callback is static, so one function serves the map windows together and a later call
// replaces it.
void TMapForm::SetGraphicalSubsetDone(std::function<void()> done) {
  GraphicalSubsetDone() = std::move(done);
}

void TMapForm::StartSubsetting(int colMin, int rowMin, int rowMax, int colMax) {
  // Screen y grows downwards while rows grow upwards, so the highest row belongs to the top left
  // corner.
  const tPoint nw = map_.GridToScreen({double(colMin), double(rowMax)});
  const tPoint se = map_.GridToScreen({double(colMax), double(rowMin)});
  image_->SetBox(QRect(QPoint(nw.x, nw.y), QPoint(se.x, se.y)));
  // Lets the box be painted before the caller goes on to its confirmation.
  QApplication::processEvents();
}

void TMapForm::EndSubsetting() { image_->SetBox(QRect()); }

}  // namespace tv::gui
