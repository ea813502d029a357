// Contour maps are traced on the worker pool and drawn in column order: the
// picture must be the one a single thread draws, and the one drawing every
// traced piece in turn gives (repeated pieces are skipped as drawing them
// changes nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "map/canvas.h"
#include "map/colour_scales.h"
#include "map/contours.h"
#include "map/map_draw.h"
#include "map/painters.h"
#include "map_test_support.h"
#include "shell/settings.h"

namespace {

using tvtest::MapTest;

// Every piece TraceContours gives, drawn in its order onto `bitmap`.
void DrawEveryPiece(const tv::tMapDraw& map, tv::tRGBImage& bitmap, int interval, int colouring) {
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(map.DEMOnMap);
  const int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount;
  auto clampRound = [](double v, int n) { return std::clamp(int(tv::RoundEven(v)), 0, n - 1); };
  const int c0 = clampRound(map.GridColMin, cols), c1 = clampRound(map.GridColMax, cols);
  const int r0 = clampRound(map.GridRowMin, rows), r1 = clampRound(map.GridRowMax, rows);
  int lowest = tv::kMissingElev, highest = -32768;
  for (int i = c0; i <= c1; ++i)
    for (int j = r0; j <= r1; ++j) {
      const int z = dem.Columns[std::size_t(i)][std::size_t(j)];
      if (z >= tv::kMissingThreshold) continue;
      lowest = std::min(lowest, z);
      highest = std::max(highest, z);
    }
  const tv::tIndexLevels index = tv::IndexLevels(lowest, highest, interval);
  tv::tCanvas canvas(bitmap);
  const int width = std::clamp<int>(tv::Settings().ContourWidth, 0, 5);
  tv::TraceContours(dem, c0, c1, r0, r1, interval, [&](const tv::tContourPiece& p) {
    canvas.SetPen(tv::ContourColour(p.level, interval, index, colouring, map.MinZShown, map.MaxZShown), width);
    canvas.Line(int(tv::RoundEven((p.c0 - map.GridColMin) * map.PixelsPerCol)) + map.LeftMargin,
                int(tv::RoundEven((map.GridRowMax - p.r0) * map.PixelsPerRow)),
                int(tv::RoundEven((p.c1 - map.GridColMin) * map.PixelsPerCol)) + map.LeftMargin,
                int(tv::RoundEven((map.GridRowMax - p.r1) * map.PixelsPerRow)));
  });
}

TEST_F(MapTest, ContourMapsEqualTheSingleThreadAndEveryPieceDrawings) {
  const int slot = AddGrid(900, 700, [](int x, int y) {
    if (x > 400 && x < 430 && y > 100 && y < 160) return int(tv::kMissingElev);
    return int(800 + 600 * std::sin(x / 37.0) * std::cos(y / 53.0) + (x * 3 + y) % 7);
  });
  struct Case {
    int width, height;  // 0: one pixel per cell; smaller: zoomed out
    int colouring;      // the overlay colour, chroma depth, terrain
    int interval;
  };
  for (const Case c : {Case{0, 0, 1, 20}, Case{300, 233, 2, 10}, Case{150, 117, 3, 5}, Case{450, 350, 0, 25}}) {
    SCOPED_TRACE(std::to_string(c.width) + " wide, colouring " + std::to_string(c.colouring));
    tv::Settings().ContourColouring = c.colouring == 1 ? 0 : c.colouring;
    auto draw = [&](int threads, bool everyPiece, bool contours = true) {
      tv::SetPainterThreads(threads);
      tv::tMapDraw map;
      map.SetDEMOnMap(slot, tv::kMapElevGrey);
      map.SetMapSize(c.width, c.height);
      map.MapType = std::uint8_t(tv::kMapElevGrey);
      // The grey map under the contours, which sizes the map as well.
      tv::tRGBImage bitmap;
      std::string caption;
      EXPECT_TRUE(map.DrawMap(bitmap, caption));
      if (!contours) {
      } else if (everyPiece)
        DrawEveryPiece(map, bitmap, c.interval, c.colouring == 1 ? 1 : c.colouring);
      else
        EXPECT_TRUE(tv::DrawContourMap(map, bitmap, c.interval, c.colouring == 1));
      tv::SetPainterThreads(0);
      return bitmap;
    };
    const tv::tRGBImage pooled = draw(0, false), single = draw(1, false), reference = draw(1, true);
    EXPECT_TRUE(pooled.Bytes() == single.Bytes());
    EXPECT_TRUE(pooled.Bytes() == reference.Bytes());
    EXPECT_FALSE(pooled.Bytes() == draw(0, false, false).Bytes()) << "no contour was drawn";
  }
  tv::CloseDEM(slot);
}

}  // namespace
