// What a click or a double-click on a map window does: the window is always
// in one mouse mode, which names the next point it waits for. The codes are
// the values the map windows share and the tests refer to.
#pragma once

#include <string>

namespace tv {

enum tMouseMode : int {
  kMouseIdle = 1,
  kMouseDistanceFirst = 2,
  kMouseDistanceSecond = 3,
  kMouseBearingFirst = 4,
  kMouseBearingSecond = 6,
  kMouseSlopeFirst = 7,
  kMouseSlopeSecond = 8,
  kMouseCentreMap = 12,
  kMouseSubsetZoom = 19,
  kMouseOffsetPoint = 25,
  kMouseGraphicalSubset = 34,
  kMouseSubsetDragged = 35,
  kMouseClosing = 48,
  kMouseAnswering = 50,
  kMouseDatumShift = 51,
  kMouseCompareSlopes = 93,
  kMouseHorizonBlocking = 98
};

// One row of the mode table.
struct tMouseModeInfo {
  tMouseMode mode;
  // Shown in the status bar when the mode starts; empty for none.
  const char* prompt;
  // A press starts a rubber-band box, which the release ends.
  bool dragsBox;
  // A two-point tool whose first point is set: the pointer's distance,
  // bearing or slope from it is shown live.
  bool waitsForSecondPoint;
  // Entering the mode changes the status bar (the answering mode leaves it
  // to the question being answered).
  bool announced;
};

// The row of `mode`, or null for a code that is no mode.
const tMouseModeInfo* FindMouseMode(int mode);
// The prompt of `mode`; empty for a mode without one or an unknown code.
std::string MouseModePrompt(int mode);
bool MouseModeDragsBox(int mode);
bool MouseModeWaitsForSecondPoint(int mode);
bool MouseModeAnnounced(int mode);

}  // namespace tv
