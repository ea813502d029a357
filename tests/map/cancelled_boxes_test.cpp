// A cancelled number box stops the map command before it changes anything.
#include "map/map_draw.h"
#include "map_test_support.h"

namespace {

using Kind = tv::ScriptedSession::Kind;
using tvtest::MapTest;

TEST_F(MapTest, CancelledZoomFactorLeavesTheMapSizeAlone) {
  const int slot = AddGrid(100, 100, [](int x, int /*y*/) { return x; });
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  struct Case {
    const char* prompt;
    bool zoomIn;
  };
  for (const Case c : {Case{"zoom in factor", true}, Case{"zoom out factor", false}}) {
    SCOPED_TRACE(c.prompt);
    // Set again for each direction, so that a size changed by the first case could not pass for
    // the start of the second.
    map.MapWidth = 400;
    map.MapHeight = 300;
    script.ExpectEscape(Kind::Input, c.prompt);
    EXPECT_FALSE(c.zoomIn ? map.ZoomIn() : map.ZoomOut());
    EXPECT_EQ(map.MapWidth, 400);
    EXPECT_EQ(map.MapHeight, 300);
  }
}

TEST_F(MapTest, CancelAfterRefusingTheMemoryQuestionKeepsTheSize) {
  const int slot = AddGrid(100, 100, [](int x, int /*y*/) { return x; });
  tv::tMapDraw map;
  map.SetDEMOnMap(slot, tv::kMapElevChroma);
  map.MapWidth = map.MapHeight = 400;
  // The answers are used in this order. Factor 100 would make the 400 x 400 map 40000 x 40000
  // pixels, which at 4 bytes a pixel comes to the 6103 Mb in the question. Answering no brings the
  // factor box back, and the escape there has to end the loop with the size still 400.
  script.ExpectInput("zoom in factor", "100")
      .ExpectYesNo("Image will require6103Mb,\n  will display slowly and not fit on screen.\n"
                   "You should subset before using this zoom.\n\nAre you sure you want to continue",
                   false)
      .ExpectEscape(Kind::Input, "zoom in factor");
  EXPECT_FALSE(map.ZoomIn());
  EXPECT_EQ(map.MapWidth, 400);
  EXPECT_EQ(map.MapHeight, 400);
}

}  // namespace
