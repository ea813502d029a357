// Feeds arbitrary bytes to the text series reader and what it accepts to
// the spectrum and the filters: no input may crash them or allocate beyond
// what its size supports.
#include <string>

#include "fuzz_support.h"
#include "graphs/fourier.h"
#include "graphs/series_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<tv::tGraphPoint> points;
  std::string why;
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
