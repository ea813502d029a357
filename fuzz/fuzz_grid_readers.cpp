// Feeds arbitrary bytes to the loader as the extension-bound formats (BT and
// .btz, GRD98, EEZ, BC grid, NTF, fixed binary grids), as `tolvane-cli info`
// would meet them. The first byte picks the format; for the two-file
// formats (and a BT file with the projection file beside it) the second byte
// splits the rest into the two files. The fixed-grid layout questions are
// answered from the input.
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  if (size < 2) return 0;
  const std::uint8_t kind = data[0] % 8;
  const bool withCompanion = data[0] / 8 % 2;
  data += 1;
  size -= 1;
  std::string path;
  switch (kind) {
    case 0:
      if (withCompanion) {
        path = tvfuzz::WriteSplitInput("in.bt", "in.prj", data, size);
      } else {
        tvfuzz::RemoveInput("in.prj");  // none from an earlier input
        path = tvfuzz::WriteInput("in.bt", data, size);
      }
      break;
    case 1: path = tvfuzz::WriteInput("in.btz", data, size); break;
    case 2: path = tvfuzz::WriteInput("in.g03", data, size); break;
    case 3: path = tvfuzz::WriteSplitInput("in.PRU", "in.DAT", data, size); break;
    case 4: path = tvfuzz::WriteSplitInput("in.CSV", "in.grd", data, size); break;
    case 5: path = tvfuzz::WriteInput("DTMSU12.NTF", data, size); break;
    case 6: path = tvfuzz::WriteInput("DTSU12NE.NTF", data, size); break;
    default: path = tvfuzz::WriteInput("in.bin", data, size); break;
  }
  tvfuzz::LoadLikeInfo(path);
  return 0;
}
