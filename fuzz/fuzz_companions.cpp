// Feeds arbitrary bytes to the loader as a grid with a companion file beside
// it: a GeoTIFF with its world file (".tfw") or a BT grid with its ".prj".
// The first byte picks the pair, the next two (little-endian) give the
// grid file's length, the rest after it is the companion. No
// world file or projection text may give the grid a corner or spacing the
// set-up cannot hold, or crash the reader.
#include <algorithm>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  if (size < 3) return 0;
  const bool bt = data[0] & 1;
  const std::size_t rest = size - 3;
  const std::size_t gridBytes = std::min<std::size_t>(data[1] | data[2] << 8, rest);
  const std::uint8_t* grid = data + 3;
  tvfuzz::WriteInput(bt ? "pair.prj" : "pair.tfw", grid + gridBytes, rest - gridBytes);
  tvfuzz::LoadLikeInfo(tvfuzz::WriteInput(bt ? "pair.bt" : "pair.tif", grid, gridBytes));
  return 0;
}
