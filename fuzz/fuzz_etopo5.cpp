// Feeds arbitrary bytes to the ETOPO5 world-grid reader, in either byte
// order (the first byte chooses), then sets the grid up as the loader does:
// a file shorter than the world grid is refused without reading past it.
#include "core/dem_dataset.h"
#include "fuzz_support.h"
#include "import/etopo5_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  if (size < 1) return 0;
  tv::tETOPO5Options options;
  options.byteSwap = data[0] & 1;
  const std::string path = tvfuzz::WriteInput("ETOPO5.DOS", data + 1, size - 1);
  if (path.empty()) return 0;
  tv::tDEMDataSet dem;
  if (tv::ReadETOPO5(dem, path, options) == tv::tReadOutcome::Loaded && dem.HasGrid()) {
    if (data[0] & 2) tv::StartETOPO5AtDateLine(dem);
    dem.SetUpGeometry();
    dem.ComputeElevExtremes();
  }
  return 0;
}
