// Feeds arbitrary bytes to the loader as an SDTS transfer in a ".tar.gz":
// the archive input leaves it to the SDTS reader, which unpacks the modules
// and reads the cell module. No archive may make it unpack without end,
// leave its modules behind or crash.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  tvfuzz::LoadLikeInfo(tvfuzz::WriteInput("FUZZDEM.TAR.GZ", data, size));
  return 0;
}
