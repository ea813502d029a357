// The profiles of a USGS ASCII DEM laid out in 1024-byte records (no line
// breaks), parsed side by side on the worker pool. Each profile starts a
// record of its own: its first record holds the header and 146 elevations,
// every further record 170. The starts are found from the counts alone and
// checked; the reader falls back to its stream when anything does not fit
// that layout (a damaged or cut-short file among others), so the cells and
// messages are always the stream's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The numbers of one profile as the reader's stream gives them.
struct tParsedProfile {
  std::int16_t m = 0;  // elevations in the profile
  double x = 0, y = 0, datumElev = 0;
  std::vector<std::int32_t> values;  // m of them
};

// [bytes, bytes + n) is the file after record A. True with `cols` profiles in `out`
// when profile k (1-based) sits where the layout puts it, its header names
// row 1 and column k, and its record holds its m elevations and blanks
// after them; false otherwise.
bool ParseBlockedProfiles(const char* bytes, std::size_t n, int cols, std::vector<tParsedProfile>& out);

}  // namespace tv
