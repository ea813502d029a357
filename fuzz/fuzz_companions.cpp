// Feeds arbitrary bytes to the loader as a grid with a companion file beside
// it: a GeoTIFF with its world file (".tfw") or a BT grid with its ".prj".
// The first byte picks the pair and splits the rest into the two files. No
// world file or projection text may give the grid a corner or spacing the
// set-up cannot hold, or crash the reader.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  if (size < 2) return 0;
  const bool bt = data[0] & 1;
  data += 1;
  size -= 1;
  tvfuzz::LoadLikeInfo(bt ? tvfuzz::WriteSplitInput("pair.bt", "pair.prj", data, size)
                          : tvfuzz::WriteSplitInput("pair.tif", "pair.tfw", data, size));
  return 0;
}
