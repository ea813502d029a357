// The map window's choices of what the map shows and in which colours: map
// type, merges, elevation colours, reflectance and slope categories.
#include "map/gui/map_form.h"

#include <algorithm>
#include <cmath>

#include "map/colour_scales.h"
#include "map/gui/map_tools_gui.h"
#include "map/map_options.h"
#include "map/overlay_options.h"
#include "shell/log.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {

void TMapForm::ElevationColors() {
  if (ElevationOptions(map_)) DrawColoredMap();
}

void TMapForm::ExpandColorRange() {
  tDEMDataSet* dem = map_.DEM();
  if (!dem) return;
  // The limits start out reversed, so a view where every cell is skipped still has lo above hi
  // after the loops, and the shown range stays as it was.
  double lo = 1e9, hi = -1e9;
  // Rounds the view outwards to whole cells and clips it to the grid: columns 10.4 to 20.2 scan 10
  // to 21, and a left edge of -3.5 starts at 0.
  int c0 = std::max(0, int(std::floor(map_.GridColMin)));
  int c1 = std::min<int>(dem->DEMHeader.ColCount - 1, int(std::ceil(map_.GridColMax)));
  int r0 = std::max(0, int(std::floor(map_.GridRowMin)));
  int r1 = std::min<int>(dem->DEMHeader.RowCount - 1, int(std::ceil(map_.GridRowMax)));
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r) {
      double z = dem->ElevAtCell(c, r);
      if (z >= kGroundCeiling) continue;
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
  if (lo > hi) return;
  map_.MinZShown = std::int32_t(RoundEven(lo));
  map_.MaxZShown = std::int32_t(RoundEven(hi));
  LogLine("Expand color range to " + IntToText(map_.MinZShown) + "--" + IntToText(map_.MaxZShown));
  DrawColoredMap();
}

void TMapForm::ReflectanceOptionsCmd() {
  if (ReflectanceOptions()) DrawColoredMap();
}

// Accepting the dialog also switches the map type, which ReflectanceOptionsCmd leaves alone.
// MergeMode is not touched.
void TMapForm::ReflectancePopup() {
  if (ReflectanceOptions()) {
    map_.MapType = kMapReflectance;
    DrawColoredMap();
  }
}

// Accepting turns the elevation merge on; MergeColors opens the same dialog but keeps the current
// merge mode.
void TMapForm::IHSMerge() {
  if (IHSOptions(map_.IHSSaturationFromReflectance)) {
    map_.MergeMode = kMergeElevation;
    DrawColoredMap();
  }
}

void TMapForm::MergeColors() {
  if (IHSOptions(map_.IHSSaturationFromReflectance)) DrawColoredMap();
}

void TMapForm::ForceRedraw() {
  DrawColoredMap();
  RefreshVisibility();
}

void TMapForm::SetType(int mapType) {
  map_.MapType = std::uint8_t(mapType);
  DrawColoredMap();
}

void TMapForm::SetMergeMode(int mode) {
  // Checked before the narrowing cast, which would turn 256 into 0, the value for no merge.
  if (mode < kMergeNone || mode > kMergeReflectance) return;
  map_.MergeMode = std::uint8_t(mode);
  DrawColoredMap();
}

void TMapForm::MaxMergeSlopeCmd() {
  // The setting is a fraction while the prompt works in percent: 0.5 is offered as 50, and an
  // answer of 80 is stored as 0.8.
  double percent = Settings().MaxMergeSlope * 100;
  if (!AskReal(kPromptMaxMergeSlope, percent)) return;
  // The top of the merge legend's slope scale: a zero or negative top would
  // leave the legend without a range.
  if (!(percent > 0 && percent <= 100000)) {
    ShowInfo("Max slope on merge must be above 0 %");
    return;
  }
  Settings().MaxMergeSlope = percent / 100;
  DrawColoredMap();
}

void TMapForm::AbortOperation() { SetMouseMode(kMouseIdle); }

}  // namespace tv::gui
