// Feeds arbitrary bytes to the loader as a native DEM, as `tolvane-cli info`
// would meet it: no input may crash the reader, read past the end or
// allocate more than the file can fill. Named like a global grid, with the
// widening setting on, so the widening path is taken too.
#include "fuzz_support.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  tv::Settings().WrapETOPO5 = true;
  tvfuzz::LoadLikeInfo(tvfuzz::WriteInput("ETOPO5.DEM", data, size));
  return 0;
}
