// Feeds arbitrary bytes to the settings record as the program reads its
// settings file (cut or padded to one record): decoding, the range repairs
// and the map data root check may not crash whatever the fields hold, and
// the repaired record encodes and decodes to the same settings.
#include <algorithm>
#include <cstdlib>

#include "fuzz_support.h"
#include "shell/data_paths.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  tv::ProgramSettings s;
  std::copy(data, data + std::min(size, tv::kSettingsSize), s.raw.begin());
  s.Decode();
  tv::RepairSettingsRanges(s);
  tv::MapDataRootProblem(s.MapDataRoot);
  const auto bytes = s.Encode();
  tv::ProgramSettings again;
  again.raw = bytes;
  again.Decode();
  if (again.Encode() != bytes) std::abort();  // a repaired record must read back as written
  return 0;
}
