// Feeds arbitrary bytes to the loader as a ".tif": no directory, offset,
// count or compressed stream may make the reader read outside the file,
// allocate beyond what the file can hold, or loop. The registration
// question is answered from the input.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  tvfuzz::LoadLikeInfo(tvfuzz::WriteInput("fuzz.tif", data, size));
  return 0;
}
