// Samples of a TIFF elevation image as heights: which samples are heights
// and how a height in its stored unit is rounded to the 16-bit grid.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/dem_header.h"

namespace tv {

enum class tSampleKind { UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

// The largest magnitude a 16-bit sample may have to be a height; signed
// samples beyond it are the format's missing values.
constexpr long kLargestSignedSample = 32000;

// Which float samples are elevations: not NaN, not the nodata value, and
// inside the sample range the file declares (widened by one each way).
// Plain compares without early exits, so that loops over many samples run
// several at once.
struct tFloatSampleTest {
  bool noData = false, range = false;
  float noDataValue = 0, lo = 0, hi = 0;  // lo, hi: the float bounds of the double range

  tFloatSampleTest(bool haveNoData, double noDataAt, bool haveRange, double smallest, double largest)
      : noData(haveNoData), range(haveRange), noDataValue(float(noDataAt)) {
    // A float compares with a double bound as it does with the nearest
    // float on the bound's inner side.
    const double low = smallest - 1, high = largest + 1;
    lo = float(low);
    if (double(lo) < low) lo = std::nextafter(lo, std::numeric_limits<float>::infinity());
    hi = float(high);
    if (double(hi) > high) hi = std::nextafter(hi, -std::numeric_limits<float>::infinity());
  }
  bool Valid(float v) const {
    const bool notNoData = !noData || v != noDataValue, inRange = !range || (v >= lo && v <= hi);
    return (v == v) & notNoData & inRange;
  }
};

// Over `count` samples (overwritten): whether any is valid, and the bit
// pattern of the largest magnitude among the finite valid ones. Each sample
// first becomes its magnitude, or -1 when not valid; then the patterns are
// compared as integers, which order like the values (negative ones below
// all others) and, unlike float compares, let the compiler take the
// maximum of many at once. Two plain loops, because it cannot do that with
// the two steps in one.
inline void ScanFloatMagnitudes(float* v, std::size_t count, const tFloatSampleTest& test,
                                std::int32_t& largestBits, bool& any) {
  constexpr std::int32_t kInfinityBits = 0x7f800000;
  for (std::size_t i = 0; i < count; ++i) v[i] = test.Valid(v[i]) ? std::fabs(v[i]) : -1.0f;
  std::int32_t top = -1, largest = largestBits;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t bits = std::bit_cast<std::int32_t>(v[i]);
    top = bits > top ? bits : top;
    const std::int32_t finite = bits < kInfinityBits ? bits : 0;
    largest = finite > largest ? finite : largest;
  }
  largestBits = largest;
  any = any || top >= 0;
}

// A height in its stored unit (metres x factor) as stored: rounded half
// away from zero in double precision, missing beyond ±32000. The part after
// the point is exact in a double, so comparing it with a half rounds as
// std::round would, without a call, in loops the compiler can widen.
inline std::int16_t StoreScaledHeight(double scaled) {
  if (!(std::fabs(scaled) < kLargestSignedSample + 0.5)) return kMissingElev;
  const long whole = long(scaled);
  const double rest = scaled - double(whole);
  return std::int16_t(whole + (rest >= 0.5) - (rest <= -0.5));
}

}  // namespace tv
