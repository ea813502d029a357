// Feeds arbitrary bytes to the USGS ASCII reader as an open stream: no input
// may crash it, write past a profile or loop for ever at the end of the data.
#include <cstdio>

#include "core/dem_dataset.h"
#include "fuzz_support.h"
#include "import/usgs_ascii_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  tvfuzz::AlternatePartialPolicy(size);
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!f) return 0;
  tv::tDEMDataSet dem;
  tv::ReadUSGSASCIIStream(dem, f);
  std::fclose(f);
  return 0;
}
