/*
 * Answers questions about a mouse mode from one constant table, so a new mode needs a code in the
 * enum and a row here. The queries share one search by code and differ in what they return for a
 * code without a row: an empty prompt, no box and no second point, but announced.
 */
#include "map/mouse_modes.h"

namespace tv {

namespace {

// The codes have gaps, so rows are found by their mode field and not by position.
constexpr tMouseModeInfo kMouseModes[] = {
    //  mode                   prompt                                drags second announced
    {kMouseIdle, "", false, false, true},
    {kMouseDistanceFirst, "First point for distance", false, false, true},
    {kMouseDistanceSecond, "Second point for distance", false, true, true},
    {kMouseBearingFirst, "First point for bearing", false, false, true},
    {kMouseBearingSecond, "Second point for bearing", false, true, true},
    {kMouseSlopeFirst, "First point for average slope", false, false, true},
    {kMouseSlopeSecond, "Second point for average slope", false, true, true},
    {kMouseCentreMap, "Center map", false, false, true},
    {kMouseSubsetZoom, "NW corner", true, false, true},
    {kMouseOffsetPoint, "Point for offset", false, false, true},
    {kMouseGraphicalSubset, "NW corner", true, false, true},
    {kMouseSubsetDragged, "Drag to SE corner", false, false, true},
    {kMouseClosing, "Closing program", false, false, true},
    {kMouseAnswering, "", false, false, false},
    {kMouseDatumShift, "Datum shift", false, false, true},
    {kMouseCompareSlopes, "Point to compare slope algorithms", false, false, true},
    {kMouseHorizonBlocking, "Pick point for horizon blocking", false, false, true},
};

}  // namespace

// The row lives in static storage, so the pointer stays valid and the caller must not free it.
const tMouseModeInfo* FindMouseMode(int mode) {
  for (const tMouseModeInfo& info : kMouseModes)
    if (info.mode == mode) return &info;
  return nullptr;
}

std::string MouseModePrompt(int mode) {
  const tMouseModeInfo* info = FindMouseMode(mode);
  return info ? info->prompt : "";
}

bool MouseModeDragsBox(int mode) {
  const tMouseModeInfo* info = FindMouseMode(mode);
  return info && info->dragsBox;
}

bool MouseModeWaitsForSecondPoint(int mode) {
  const tMouseModeInfo* info = FindMouseMode(mode);
  return info && info->waitsForSecondPoint;
}

// An unknown code counts as announced, unlike the flags above, which fall back to false.
bool MouseModeAnnounced(int mode) {
  const tMouseModeInfo* info = FindMouseMode(mode);
  return !info || info->announced;
}

}  // namespace tv
