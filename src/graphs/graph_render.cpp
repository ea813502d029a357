/*
 * Supplies the repeating default series styles and fits a layout to its data, scanning the series
 * files for their ranges, then normalising the axes and computing the margins that painting needs.
 */
#include "graphs/graph_render.h"

#include <cmath>

namespace tv {

const tSeriesStyle& DefaultSeriesStyle(int index) {
  static const tSeriesStyle styles[15] = {
      {0x0000FF, 3}, {0xFF0000, 3}, {0x008000, 3}, {0x800080, 3}, {0xFF8000, 3},
      {0x008080, 3}, {0x808000, 3}, {0x000080, 3}, {0x800000, 3}, {0x00C000, 3},
      {0xC000C0, 3}, {0x00C0C0, 3}, {0x808080, 3}, {0x404040, 3}, {0x000000, 3},
  };
  // The second modulo brings negative indexes into range: -1 gives 14, and 15 gives 0.
  return styles[((index % 15) + 15) % 15];
}

}  // namespace tv

namespace tv {

bool FitLayoutToSeries(const std::vector<std::string>& seriesFiles, tGraphLayout& g,
                       std::string& why) {
  // The range of the data; a logarithmic axis takes the smallest positive
  // value as its minimum, since nothing at or below 0 has a place on it.
  bool any[2] = {false, false};
  double lo[2] = {0, 0}, hi[2] = {0, 0};
  const bool logAxis[2] = {g.X.Kind == AxisKind::Log, g.Y.Kind == AxisKind::Log};
  for (const auto& f : seriesFiles) {
    tSeriesReader reader(f);
    std::vector<tGraphPoint> block;
    while (reader.Next(block, 4096))
      for (const auto& p : block) {
        if (IsPenLift(p)) continue;
        const double v[2] = {p.x, p.y};
        for (int a = 0; a < 2; ++a) {
          // Each coordinate is judged alone: a point with y = -1 on a logarithmic y axis still
          // widens the x range.
          if (!std::isfinite(v[a]) || (logAxis[a] && v[a] <= 0)) continue;
          if (!any[a]) lo[a] = hi[a] = v[a], any[a] = true;
          lo[a] = std::min(lo[a], v[a]);
          hi[a] = std::max(hi[a], v[a]);
        }
      }
  }
  if (!any[0] || !any[1]) {
    why = "the series holds no values that can be plotted";
    return false;
  }
  // The layout is untouched up to here, but a failure in NormaliseAxis leaves the new ranges in
  // it.
  g.X.Min = lo[0], g.X.Max = hi[0];
  g.Y.Min = lo[1], g.Y.Max = hi[1];
  if (!NormaliseAxis(g.X, why) || !NormaliseAxis(g.Y, why)) return false;
  // Last, since the left margin depends on the labels of the final y range.
  ComputeGraphMargins(g);
  return true;
}

}  // namespace tv
