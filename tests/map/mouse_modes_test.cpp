// The table of mouse modes: each mode's prompt and what a press, a drag and
// the pointer do in it.
#include <gtest/gtest.h>

#include "map/mouse_modes.h"

namespace {

// One row of expected answers for a mode. The tests look the mode up by its integer code, so the
// table holds the enum value and the number side by side and a renumbered enum fails.
struct ModeCase {
  tv::tMouseMode mode;
  int code;
  const char* prompt;
  bool dragsBox, waitsForSecondPoint, announced;
};

// The codes have gaps, and the behaviour flags don't follow from the prompt: codes 1 and 50 both
// have an empty prompt, yet only 50 is not announced. Code 34 drags a box while 35, the step with
// the SE corner prompt, does not.
const ModeCase kModes[] = {
    {tv::kMouseIdle, 1, "", false, false, true},
    {tv::kMouseDistanceFirst, 2, "First point for distance", false, false, true},
    {tv::kMouseDistanceSecond, 3, "Second point for distance", false, true, true},
    {tv::kMouseBearingFirst, 4, "First point for bearing", false, false, true},
    {tv::kMouseBearingSecond, 6, "Second point for bearing", false, true, true},
    {tv::kMouseSlopeFirst, 7, "First point for average slope", false, false, true},
    {tv::kMouseSlopeSecond, 8, "Second point for average slope", false, true, true},
    {tv::kMouseCentreMap, 12, "Center map", false, false, true},
    {tv::kMouseSubsetZoom, 19, "NW corner", true, false, true},
    {tv::kMouseOffsetPoint, 25, "Point for offset", false, false, true},
    {tv::kMouseGraphicalSubset, 34, "NW corner", true, false, true},
    {tv::kMouseSubsetDragged, 35, "Drag to SE corner", false, false, true},
    {tv::kMouseClosing, 48, "Closing program", false, false, true},
    {tv::kMouseAnswering, 50, "", false, false, false},
    {tv::kMouseDatumShift, 51, "Datum shift", false, false, true},
    {tv::kMouseCompareSlopes, 93, "Point to compare slope algorithms", false, false, true},
    {tv::kMouseHorizonBlocking, 98, "Pick point for horizon blocking", false, false, true},
};

TEST(MouseModes, EveryModeHasItsCodePromptAndBehaviour) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(int(c.mode), c.code);
    const tv::tMouseModeInfo* info = tv::FindMouseMode(c.code);
    // Stops the test on a null result, since the next check dereferences info.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mode, c.mode);
    EXPECT_EQ(tv::MouseModePrompt(c.code), c.prompt);
    EXPECT_EQ(tv::MouseModeDragsBox(c.code), c.dragsBox);
    EXPECT_EQ(tv::MouseModeWaitsForSecondPoint(c.code), c.waitsForSecondPoint);
    EXPECT_EQ(tv::MouseModeAnnounced(c.code), c.announced);
  }
}

TEST(MouseModes, CodesThatAreNoModeDoNothing) {
  // Numbers in the gaps beside real codes (5 lies between 4 and 6, 49 between 48 and 50), plus
  // zero, a negative and one far too large, so a lookup that picks the nearest entry would fail.
  for (int code : {0, 5, 13, 36, 49, 99, -1, 1000}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(tv::FindMouseMode(code), nullptr);
    EXPECT_EQ(tv::MouseModePrompt(code), "");
    EXPECT_FALSE(tv::MouseModeDragsBox(code));
    EXPECT_FALSE(tv::MouseModeWaitsForSecondPoint(code));
  }
}

}  // namespace
