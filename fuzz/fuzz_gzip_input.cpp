// Feeds arbitrary bytes to the batch tool's archive input as a plain ".gz"
// of a GeoTIFF: the stream is unpacked into the private folder and the
// member read by the loader. No stream may unpack past the output cap, leave
// a file behind or crash.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  tvfuzz::LoadLikeInfo(tvfuzz::WriteInput("fuzz.tif.gz", data, size));
  return 0;
}
