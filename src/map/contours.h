// Contour lines of a DEM traced cell by cell: the contour map and the
// contour overlay. Crossings live in small per-cell arrays; no line is ever
// stored, so the largest grid contours in constant memory.
#pragma once

#include <cstdint>
#include <functional>

#include "map/rgb_image.h"

namespace tv {

class tDEMDataSet;
class tMapDraw;

constexpr int kMaxContourInterval = 32767;
// More crossings than this on one cell edge and the cell is traced again at
// twice the interval.
constexpr int kMaxCrossingsPerEdge = 25;

// One straight piece of a contour: its level (stored units) and its two
// ends in grid coordinates (column, row), inside one cell.
struct tContourPiece {
  int level;
  double c0, r0, c1, r1;
};
using tContourSink = std::function<void(const tContourPiece&)>;

// Traces the cells with lower-left grid point (i, j), c0 <= i < c1,
// r0 <= j < r1, of a DEM with every corner present, at `interval` (1 ..
// 32767). Levels are floor multiples of the interval of the stored values,
// so negative values contour like positive ones. `columnDone` (optional) is
// called after each column of cells; returning false stops the tracing,
// and Trace returns false then.
bool TraceContours(const tDEMDataSet& dem, int c0, int c1, int r0, int r1, int interval,
                   const tContourSink& sink, const std::function<bool(int column)>& columnDone = {});

// The index levels of a grid window: LowIndex and HighIndex, multiples of
// five intervals next to the lowest and highest elevations.
struct tIndexLevels {
  int low = 0, high = 0;
};
tIndexLevels IndexLevels(int lowest, int highest, int interval);

// The pen colour of a level by the ContourColouring setting (Specified,
// Single, ChromaDepth, Terrain).
tRGB ContourColour(int level, int interval, const tIndexLevels& index, int colouring, int minZ,
                   int maxZ);

// Draws the contours of the map's grid window over `bitmap` at the map's
// interval: the whole picture of map type 2 (on white) or, with `overlay`,
// in the single overlay colour over the current picture. Progress
// "Contouring" (moved every 10 columns, abort stops after the column) and
// the log line "End Contour map". False when aborted or nothing to trace.
bool DrawContourMap(tMapDraw& map, tRGBImage& bitmap, int interval, bool overlay);

// The overlay command: logs "Overlaying contours", draws the contours in
// the overlay colour over the current picture and adds "Contours.Ovr" to
// the map's overlay list, so that redraws keep them.
bool OverlayContours(tMapDraw& map, tRGBImage& bitmap);
bool HasContourOverlay(const tMapDraw& map);
inline constexpr const char* kContourOverlayName = "Contours.Ovr";

// Checks a typed interval: 1..32767.
bool ValidContourInterval(long interval);

}  // namespace tv
