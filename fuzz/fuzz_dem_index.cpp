// Feeds arbitrary bytes to the DEM index readers: a DTED disc list
// ("ONC.DIR", converted to an index of the cells it names) or an index file
// (".DIX"), read as the coverage map reads it, and through the loader, which
// hands an index to its opener. The first byte chooses. No line may make
// them read past it or crash.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "import/dted_reader.h"
#include "map/dem_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  if (size < 1) return 0;
  const bool discList = data[0] & 1;
  const std::string path = tvfuzz::WriteInput(discList ? "ONC.DIR" : "FUZZ.DIX", data + 1, size - 1);
  if (path.empty()) return 0;
  const std::string index = tv::DEMIndexFileFor(path);
  if (!index.empty()) {
    std::vector<tv::tIndexedDEM> entries;
    std::string reason;
    tv::ReadDEMIndex(index, entries, reason);
  }
  if (data[0] & 2) tvfuzz::LoadLikeInfo(path);
  return 0;
}
