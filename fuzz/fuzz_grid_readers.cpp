// Feeds arbitrary bytes to the loader's extension-bound readers (BT and
// .btz, GRD98, EEZ, BC grid, NTF, fixed binary grids) through real files.
// The first byte picks the reader; for the two-file formats (and a BT file
// with the projection file beside it) the second byte splits the rest into
// the two files.
#include <cstdio>
#include <string>

#include "core/dem_dataset.h"
#include "fuzz_support.h"
#include "import/bc_grid_reader.h"
#include "import/bt_reader.h"
#include "import/eez_reader.h"
#include "import/fixed_binary_reader.h"
#include "import/grd98_reader.h"
#include "import/ntf_reader.h"
#include "shell/paths.h"

namespace {

// Answers the fixed-grid questions from the input so both layouts are
// tried; the typed layout keeps its presets.
class AnsweringSession : public tvfuzz::SilentSession {
public:
  int choice = 0;
  bool AskYesNo(const std::string& text, bool) override {
    if (text == tv::kVurezoPrompt) return choice == 1;
    if (text == tv::kRoraredoPrompt) return choice == 2;
    return false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AnsweringSession session;
  tvfuzz::InstallOnce(session);
  if (size < 2) return 0;
  const std::uint8_t kind = data[0] % 8;
  session.choice = data[0] / 8 % 3;
  data += 1;
  size -= 1;
  tv::tDEMDataSet dem;
  auto twoFiles = [&](const char* first, const char* second) {
    const std::size_t split = std::size_t(data[0]) * (size - 1) / 255 + 1;
    tvfuzz::WriteInput(second, data + split, size - split);
    return tvfuzz::WriteInput(first, data + 1, split - 1);
  };
  switch (kind) {
    case 0:
      if (session.choice == 1) {
        tv::ReadBTFile(dem, twoFiles("in.bt", "in.prj"));
      } else {
        std::remove((tv::TempFolder() + "in.prj").c_str());  // none from an earlier input
        tv::ReadBTFile(dem, tvfuzz::WriteInput("in.bt", data, size));
      }
      break;
    case 1: tv::ReadBTFile(dem, tvfuzz::WriteInput("in.btz", data, size)); break;
    case 2: tv::ReadGRD98File(dem, tvfuzz::WriteInput("in.g03", data, size)); break;
    case 3: tv::ReadEEZFile(dem, twoFiles("in.PRU", "in.DAT")); break;
    case 4: tv::ReadBCGridFile(dem, twoFiles("in.CSV", "in.grd")); break;
    case 5: tv::ReadNTFFile(dem, tvfuzz::WriteInput("DTMSU12.NTF", data, size)); break;
    case 6: tv::ReadNTFFile(dem, tvfuzz::WriteInput("DTSU12NE.NTF", data, size)); break;
    default: tv::ReadFixedBinaryGrid(dem, tvfuzz::WriteInput("in.bin", data, size)); break;
  }
  return 0;
}
