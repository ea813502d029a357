// Feeds arbitrary bytes to the loader as a ".DEM" file, as `tolvane-cli info`
// would meet it: the native readers refuse it and the USGS ASCII reader
// identifies and reads it, with the file-size checks a real file gets. No
// input may crash it, write past a profile or loop at the end of the data.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  tvfuzz::LoadLikeInfo(tvfuzz::WriteInput("FUZZ.DEM", data, size));
  return 0;
}
