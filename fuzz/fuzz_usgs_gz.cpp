// Feeds arbitrary bytes to the loader as a USGS 1:250,000 DEM compressed on
// its own ("NAME.GZ"): the USGS reader unpacks and reads it. No stream may
// make it unpack without end, allocate beyond the DEM it holds or crash.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  tvfuzz::LoadLikeInfo(tvfuzz::WriteInput("FUZZ.GZ", data, size));
  return 0;
}
