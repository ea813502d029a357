// The highest and lowest stored heights of some cells, missing cells left
// out: gathered a column at a time while the cells are being written (on
// several threads, one tally per column) and put together afterwards. The
// result is the one ComputeElevExtremes finds over the whole grid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/dem_header.h"

namespace tv {

struct tElevExtremes {
  std::int16_t hi = kNoElevMax, lo = kNoElevMin;

  void Add(const std::int16_t* cells, std::size_t count) {
    std::int16_t h = hi, l = lo;
    // A missing cell stands in as the start value, which leaves the result
    // as it is: plain selects the compiler vectorises.
    for (std::size_t i = 0; i < count; ++i) {
      const std::int16_t v = cells[i];
      const bool missing = v == kMissingElev;
      const std::int16_t up = missing ? kNoElevMax : v, down = missing ? kNoElevMin : v;
      h = up > h ? up : h;
      l = down < l ? down : l;
    }
    hi = h;
    lo = l;
  }
  void Merge(const tElevExtremes& other) {
    hi = other.hi > hi ? other.hi : hi;
    lo = other.lo < lo ? other.lo : lo;
  }
  void StoreIn(tDEMHeader& h) const {
    h.ElevMax = hi;
    h.ElevMin = lo;
  }
};

}  // namespace tv
