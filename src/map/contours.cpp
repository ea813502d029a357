#include "map/contours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/dem_dataset.h"
#include "map/canvas.h"
#include "map/colour_scales.h"
#include "map/map_draw.h"
#include "map/painters.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/worker_pool.h"

namespace tv {

namespace {

// Floor division, so that levels below zero are multiples of the interval
// like those above.
inline int FloorDiv(int a, int w) { return a >= 0 ? a / w : -((-a + w - 1) / w); }

// A point where a level meets a cell edge, in grid coordinates. Once it is an end of a piece, used
// keeps it from being joined again.
struct Crossing {
  int level;
  double c, r;
  bool used;
};

// One cell: corners SW (i, j), SE, NE, NW. Returns nothing; calls the sink
// for each joined pair.
void TraceCell(int i, int j, const int z[4], int interval, const tContourSink& sink) {
  // The first corner is repeated so that edge e always runs from zs[e] to zs[e + 1], round the
  // cell and back to the start.
  const int zs[5] = {z[0], z[1], z[2], z[3], z[0]};
  int w = interval;
  int k[5];
  // The difference of the floor quotients at two corners is the number of levels between them.
  // With corners 0 and 300 at interval 10 an edge has 30 crossings, more than 25, so w becomes 20
  // and 15 remain. Doubled levels are still multiples of the original interval.
  for (;;) {
    for (int e = 0; e < 5; ++e) k[e] = FloorDiv(zs[e], w);
    int most = 0;
    for (int e = 0; e < 4; ++e) most = std::max(most, std::abs(k[e + 1] - k[e]));
    if (most == 0) return;
    if (most <= kMaxCrossingsPerEdge || w > kMaxContourInterval) break;
    w *= 2;  // a steep cell is drawn at a coarser interval
  }
  Crossing cross[4][kMaxCrossingsPerEdge + 1];
  int count[4] = {0, 0, 0, 0};
  for (int e = 0; e < 4; ++e) {
    const int n = std::min(std::abs(k[e + 1] - k[e]), kMaxCrossingsPerEdge);
    if (n == 0) continue;
    const int U = zs[e], V = zs[e + 1], d = V - U;
    const double ad = std::abs(double(d));
    const bool falling = d < 0;
    // A corner exactly on a level counts as above it, whichever way the edge runs. With w = 10,
    // going from 12 up to 31 meets 20 and 30, and going from 31 down to 12 meets 30 and 20. This
    // gives each level an even number of crossings round the cell, so that they can be paired.
    int level = falling ? k[e] * w : (k[e] + 1) * w;
    for (int m = 0; m < n; ++m) {
      const double f = falling ? double(U - level) / ad : double(level - U) / ad;
      double c, r;
      // Edges run south, east, north, west. The last two are walked backwards along their axis,
      // hence the minus f.
      switch (e) {
        case 0: c = i + f; r = j; break;
        case 1: c = i + 1; r = j + f; break;
        case 2: c = i + 1 - f; r = j + 1; break;
        default: c = i; r = j + 1 - f; break;
      }
      cross[e][count[e]++] = Crossing{level, c, r, false};
      level += falling ? -w : w;
    }
  }
  // Which way round a saddle is joined: towards the higher corners' side.
  const bool reverse = (z[0] > z[1] && z[0] > z[3]) || (z[2] > z[1] && z[2] > z[3]);
  static constexpr int kForward[4] = {0, 1, 2, 3}, kBackward[4] = {3, 2, 1, 0};
  // With SW and NE high, the backward order joins south to west and east to north, cutting off
  // those two corners. With SE and NW high, the forward order joins south to east and north to
  // west.
  const int* order = reverse ? kBackward : kForward;
  for (int e = 0; e < 4; ++e)
    for (int a = 0; a < count[e]; ++a) {
      Crossing& p = cross[e][a];
      if (p.used) continue;
      for (int oi = 0; oi < 4 && !p.used; ++oi) {
        const int o = order[oi];
        if (o == e) continue;
        for (int b = 0; b < count[o]; ++b) {
          Crossing& q = cross[o][b];
          if (q.used || q.level != p.level) continue;
          p.used = q.used = true;
          sink(tContourPiece{p.level, p.c, p.r, q.c, q.r});
          break;
        }
      }
    }
}

}  // namespace

bool ValidContourInterval(long interval) { return interval >= 1 && interval <= kMaxContourInterval; }

bool TraceContours(const tDEMDataSet& dem, int c0, int c1, int r0, int r1, int interval,
                   const tContourSink& sink, const std::function<bool(int)>& columnDone) {
  if (!ValidContourInterval(interval) || !dem.HasGrid()) return false;
  c0 = std::max(c0, 0);
  r0 = std::max(r0, 0);
  // A cell also reads column i + 1 and row j + 1, so the exclusive ends may be at most the last
  // column and row.
  c1 = std::min(c1, dem.DEMHeader.ColCount - 1);
  r1 = std::min(r1, dem.DEMHeader.RowCount - 1);
  for (int i = c0; i < c1; ++i) {
    const std::int16_t* west = dem.Columns[i].data();
    const std::int16_t* east = dem.Columns[i + 1].data();
    for (int j = r0; j < r1; ++j) {
      const int z[4] = {west[j], east[j], east[j + 1], west[j + 1]};
      // One missing corner drops the whole cell and leaves a gap in the line, as nothing can be
      // interpolated towards it.
      if (z[0] >= kMissingThreshold || z[1] >= kMissingThreshold || z[2] >= kMissingThreshold ||
          z[3] >= kMissingThreshold)
        continue;
      // Most cells lie between two levels.
      const int k = FloorDiv(z[0], interval);
      if (FloorDiv(z[1], interval) == k && FloorDiv(z[2], interval) == k &&
          FloorDiv(z[3], interval) == k)
        continue;
      TraceCell(i, j, z, interval, sink);
    }
    if (columnDone && !columnDone(i)) return false;
  }
  return true;
}

// For 130 to 620 at w = 20 the step is 100, so low goes from 100 up to 200 and high is 600. If no
// multiple lies inside the range, as for 110 to 190, low (200) ends up above high (100) and
// neither is a level in the range.
tIndexLevels IndexLevels(int lowest, int highest, int w) {
  // The first and last multiples of five intervals inside the range.
  tIndexLevels out;
  const int step = 5 * w;
  out.low = FloorDiv(lowest, step) * step;
  if (out.low < lowest) out.low += step;
  out.high = FloorDiv(highest, step) * step;
  return out;
}

tRGB ContourColour(int level, int w, const tIndexLevels& index, int colouring, int minZ, int maxZ) {
  const ProgramSettings& s = Settings();
  switch (colouring) {
    case 1: return ColourFromValue(s.OverlayContourColour);
    case 2: return ChromaDepthColour(maxZ, minZ, level);
    case 3: return TerrainColour(maxZ, minZ, level);
    default: break;
  }
  // The order of the tests decides when levels coincide: zero comes before the index colours, and
  // the highest index before the lowest.
  if (level == 0) return ColourFromValue(s.ZeroContourColour);
  if (level == index.high) return ColourFromValue(s.HighIndexContourColour);
  if (level == index.low) return ColourFromValue(s.LowIndexContourColour);
  if (level % (5 * w) != 0) return ColourFromValue(s.RegularContourColour);
  return ColourFromValue(s.IndexContourColour);
}

bool DrawContourMap(tMapDraw& map, tRGBImage& bitmap, int interval, bool overlay) {
  tDEMDataSet* dem = map.DEM();
  if (!dem || !ValidContourInterval(interval) || map.PixelsPerCol == 0) return false;
  const int cols = dem->DEMHeader.ColCount, rows = dem->DEMHeader.RowCount;
  const int c0 = std::clamp(int(RoundEven(map.GridColMin)), 0, cols - 1);
  const int c1 = std::clamp(int(RoundEven(map.GridColMax)), 0, cols - 1);
  const int r0 = std::clamp(int(RoundEven(map.GridRowMin)), 0, rows - 1);
  const int r1 = std::clamp(int(RoundEven(map.GridRowMax)), 0, rows - 1);
  int lowest = kMissingElev, highest = -32768;
  for (int i = c0; i <= c1; ++i)
    for (int j = r0; j <= r1; ++j) {
      const int z = dem->Columns[i][j];
      if (z >= kMissingThreshold) continue;
      lowest = std::min(lowest, z);
      highest = std::max(highest, z);
    }
  if (highest < lowest) lowest = highest = 0;
  const tIndexLevels index = IndexLevels(lowest, highest, interval);
  const ProgramSettings& s = Settings();
  const int colouring = overlay ? 1 : s.ContourColouring;

  tCanvas canvas(bitmap);
  const int width = std::clamp<int>(s.ContourWidth, 0, 5);
  // Screen positions exactly as GridToScreen rounds them.
  const double ppc = map.PixelsPerCol, ppr = map.PixelsPerRow, cmin = map.GridColMin,
               rmax = map.GridRowMax;
  const int left = map.LeftMargin;
  // A piece as drawn: its colour and screen ends, worked out by the worker
  // that traced it.
  struct tScreenPiece {
    tRGB colour;
    int x0, y0, x1, y1;
  };
  auto onScreen = [&](const tContourPiece& p) {
    return tScreenPiece{ContourColour(p.level, interval, index, colouring, map.MinZShown, map.MaxZShown),
                        int(RoundEven((p.c0 - cmin) * ppc)) + left, int(RoundEven((rmax - p.r0) * ppr)),
                        int(RoundEven((p.c1 - cmin) * ppc)) + left, int(RoundEven((rmax - p.r1) * ppr))};
  };
  auto SamePiece = [](const tScreenPiece& a, const tScreenPiece& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.colour.r == b.colour.r &&
           a.colour.g == b.colour.g && a.colour.b == b.colour.b;
  };
  auto draw = [&](const tScreenPiece& p) {
    canvas.SetPen(p.colour, width);
    canvas.Line(p.x0, p.y0, p.x1, p.y1);
  };

  tProgressScope progress("Contouring", tProgressKind::WithAbort);
  // Columns are traced by the workers a block at a time into small lists
  // and drawn in column order by this thread, so the picture does not
  // depend on the number of workers.
  const int workers = PainterWorkers(c1 - c0);
  const int perTask = 16;
  // Several tasks per worker in a round keep the workers busy while a few
  // blocks hold more contour than others.
  const int tasksPerRound = 4 * std::max(workers, 1);
  const int perRound = perTask * tasksPerRound;
  std::vector<std::vector<tScreenPiece>> pieces(static_cast<std::size_t>(tasksPerRound));
  bool aborted = false;
  for (int a = c0; a < c1 && !aborted; a += perRound) {
    const int tasks = std::min(tasksPerRound, (c1 - a + perTask - 1) / perTask);
    auto trace = [&](int t) {
      const int x0 = a + t * perTask, x1 = std::min(c1, x0 + perTask);
      pieces[std::size_t(t)].clear();
      if (x0 < x1)
        TraceContours(*dem, x0, x1, r0, r1, interval, [&](const tContourPiece& p) {
          // Drawing in copy mode, a piece that repeats the one before it
          // (zoomed out, many land on the same pixels) changes nothing.
          auto& list = pieces[std::size_t(t)];
          const tScreenPiece q = onScreen(p);
          if (list.empty() || !SamePiece(list.back(), q)) list.push_back(q);
        });
    };
    if (workers <= 1)
      for (int t = 0; t < tasks; ++t) trace(t);
    else
      RunTasks(tasks, trace);
    for (int t = 0; t < tasks; ++t)
      for (const auto& p : pieces[std::size_t(t)]) draw(p);
    const int done = std::min(c1, a + perRound);
    if ((done - c0) / 10 != (a - c0) / 10 || done == c1)
      SetProgress(double(done - c0) / std::max(1, c1 - c0));
    aborted = AbortRequested();
  }
  progress.End();
  LogLine("End Contour map");
  return !aborted;
}

bool HasContourOverlay(const tMapDraw& map) {
  const auto& list = map.OverlayLists[0];
  return std::find(list.begin(), list.end(), kContourOverlayName) != list.end();
}

bool OverlayContours(tMapDraw& map, tRGBImage& bitmap) {
  LogLine("Overlaying contours");
  if (!DrawContourMap(map, bitmap, map.ContourInterval, true)) return false;
  // The name is added once, and only after a complete drawing; an aborted overlay does not enter
  // the list.
  if (!HasContourOverlay(map)) map.OverlayLists[0].push_back(kContourOverlayName);
  return true;
}

}  // namespace tv
