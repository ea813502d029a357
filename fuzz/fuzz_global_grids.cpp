// Feeds arbitrary bytes to the global grid readers: the input is a header
// text and a data file separated by the first "\n--\n" (the whole input is
// the header when there is none). The first byte picks the reader: GTOPO30
// or GLOBE (the whole tile is cut out) or NED (BIL or GridFloat). No header
// may make them read past the data file, allocate beyond the grid limit or
// leave a DEM open.
#include <cstring>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "fuzz_support.h"
#include "import/global_tile_extract.h"
#include "import/global_tile_header.h"
#include "import/ned_grid_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  if (size < 1) return 0;
  const int kind = data[0] % 4;
  const std::string all(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto cut = all.find("\n--\n");
  const std::string header = all.substr(0, cut);
  const std::string body = cut == std::string::npos ? std::string() : all.substr(cut + 4);
  const auto* bodyBytes = reinterpret_cast<const std::uint8_t*>(body.data());
  if (kind < 2) {
    const bool globe = kind == 1;
    const std::string hdr = tvfuzz::WriteInput("TILE.HDR", data + 1, header.size());
    const std::string dat = tvfuzz::WriteInput(globe ? "TILE" : "TILE.DEM", bodyBytes, body.size());
    tv::tGlobalGridHeader h;
    std::string why;
    if (!hdr.empty() && tv::ReadGlobalGridHeader(hdr, globe, h, why)) {
      tv::tDEMDataSet dem;
      tv::ExtractGlobalTile(dem, dat, h, {h.uly, h.ulx, h.SouthLat(), h.EastLong(), "F"});
    }
  } else {
    const bool isFloat = kind == 3;
    tvfuzz::WriteInput(isFloat ? "grid.hdr" : "bil.hdr", data + 1, header.size());
    const std::string grid = tvfuzz::WriteInput(isFloat ? "grid.flt" : "bil.bil", bodyBytes, body.size());
    tv::tDEMDataSet dem;
    if (!grid.empty()) tv::ReadNEDGrid(dem, grid);
  }
  tv::CloseAllDEMs(true);
  return 0;
}
