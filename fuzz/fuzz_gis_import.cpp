// Feeds arbitrary bytes to the GIS import commands (ERDAS LAN, ARC ASCII and
// float grids, E00 grids, Alberta points) through real files. The first byte
// picks the format; for a float grid the second byte splits the rest into
// the .hdr and the .flt, for a text grid with a projection file into the
// .prj and the .asc. No header may make an importer allocate beyond what
// the file holds, read past a row or loop at the end of the data.
#include <cstdio>
#include <string>

#include "commands/gis_grid_imports.h"
#include "fuzz_support.h"
#include "import/alberta_import.h"
#include "shell/paths.h"

namespace {

// Answers Yes to the questions that lead further in (UTM data, Overwrite).
class AnsweringSession : public tvfuzz::SilentSession {
public:
  bool AskYesNo(const std::string& text, bool) override { return text != "Another import from same file"; }
  bool RunDialog(const std::string&, std::vector<tv::DialogField>&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AnsweringSession session;
  tvfuzz::InstallOnce(session);
  if (size < 2) return 0;
  const std::string out = tv::TempFolder() + "fuzz_out.dem";
  std::remove(out.c_str());
  const std::uint8_t kind = data[0] % 6;
  data += 1;
  size -= 1;
  switch (kind) {
    case 0:
      tv::ImportERDASLAN(tvfuzz::WriteInput("in.lan", data, size), out);
      break;
    case 1:
      tv::ImportArcGrid(tvfuzz::WriteInput("in.asc", data, size), out);
      break;
    case 2: {
      const std::size_t split = std::size_t(data[0]) * (size - 1) / 255 + 1;
      tvfuzz::WriteInput("in.flt", data + split, size - split);
      tv::ImportArcGrid(tvfuzz::WriteInput("in.hdr", data + 1, split - 1), out);
      std::remove((tv::TempFolder() + "in.flt").c_str());
      break;
    }
    case 3:
      tv::ImportE00Grids(tvfuzz::WriteInput("in.e00", data, size), out);
      break;
    case 5: {
      const std::size_t split = std::size_t(data[0]) * (size - 1) / 255 + 1;
      tvfuzz::WriteInput("in_prj.prj", data + 1, split - 1);
      tv::ImportArcGrid(tvfuzz::WriteInput("in_prj.asc", data + split, size - split), out);
      std::remove((tv::TempFolder() + "in_prj.prj").c_str());
      break;
    }
    default:
      tv::ImportAlbertaDEM(tvfuzz::WriteInput("in.DD1", data, size), tv::TempFolder());
      break;
  }
  return 0;
}
