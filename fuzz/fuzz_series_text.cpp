// Feeds arbitrary bytes to the text series reader and what it accepts to
// the spectrum, the filters and the labels of a time axis over its x range:
// no input may crash them or allocate beyond what its size supports.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "graphs/fourier.h"
#include "graphs/series_file.h"
#include "graphs/time_axis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<tv::tGraphPoint> points;
  std::string why;
  const tv::tCalendarDate dayZero{1 + int(size % 4000), 1 + int(size % 12), 1 + int(size % 28)};
  if (tv::ParseSeriesText(text, points, why, &dayZero) && !points.empty()) {
    tv::tGraphLayout g;
    g.Grid = tv::kXTimeYFullGrid;
    g.Start = dayZero;
    g.X.Min = g.X.Max = points[0].x;
    for (const auto& p : points) g.X.Min = std::min(g.X.Min, p.x), g.X.Max = std::max(g.X.Max, p.x);
    std::vector<tv::tTimeLabel> labels;
    std::vector<double> ticks;
    if (tv::CheckTimeAxis(g, why)) tv::TimeAxisMarks(g, 1 + int(size % 2000), labels, ticks);
  }
  if (!tv::ParseSeriesText(text, points, why)) return 0;
  std::vector<double> values;
  for (const auto& p : points)
    if (!tv::IsPenLift(p)) values.push_back(p.y);
  tv::tFourierOptions o;
  o.OverlapSegments = size % 2 == 0;
  o.ZeroPadEnd = size % 3 != 0;
  o.WindowKind = tv::FFTWindow(size % 3);
  tv::tSpectrum s;
  if (tv::ComputeSpectrum(values, o, s, why)) tv::RankedTable(s);
  std::vector<tv::tGraphPoint> filtered;
  tv::MovingAverage(points, int(size % 11), filtered, why);
  return 0;
}
