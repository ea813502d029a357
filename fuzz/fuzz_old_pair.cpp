// Feeds arbitrary bytes to the loader as an old header/grid pair: the first
// header's worth of bytes is "OLD.HDR", the rest the "OLD.DEM" grid beside
// it. No header may make the reader allocate more than the grid file can
// fill.
#include "core/dem_header.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  const std::size_t header = std::min(size, tv::kDEMHeaderSize);
  tvfuzz::WriteInput("OLD.DEM", data + header, size - header);
  tvfuzz::LoadLikeInfo(tvfuzz::WriteInput("OLD.HDR", data, header));
  return 0;
}
