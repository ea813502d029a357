// Feeds arbitrary bytes to the loader as an old header/grid pair: the first
// byte splits the rest into "OLD.HDR" and the "OLD.DEM" grid beside it.
// No header may make the reader allocate more than the grid file can fill.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  tvfuzz::LoadLikeInfo(tvfuzz::WriteSplitInput("OLD.HDR", "OLD.DEM", data, size));
  return 0;
}
