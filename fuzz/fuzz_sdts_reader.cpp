// Feeds arbitrary bytes to the loader as one module of an SDTS transfer
// whose other modules are made here, as `tolvane-cli info` would meet the
// cell module: the first five bytes choose the grid size, the cell format
// and the unit, and which module the rest of the input is (the cell module
// "FUZZCEL0.DDF" mostly, else the layer definition, the data dictionary,
// the internal reference or the external reference). No module may make the
// reader allocate beyond what the transfer holds, read past a record, or
// store a value the grid cannot hold.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/paths.h"

namespace {

// One ISO 8211 record of the given fields (tag, data with terminator).
std::string Record(const char* kind, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string dir, area;
  for (const auto& [tag, data] : fields) {
    char entry[16];
    std::snprintf(entry, sizeof entry, "%s%03zu%04zu", tag.c_str(), data.size(), area.size());
    dir += entry;
    area += data;
  }
  dir += '\x1e';
  const std::size_t base = 24 + dir.size();
  char leader[32];
  std::snprintf(leader, sizeof leader, "%05zu%s%05zu   3404", base + area.size(), kind, base);
  return leader + dir + area;
}

// A module of one field `tag` with `labels` in `formats`, and one data
// record holding `values`.
std::string Module(const std::string& tag, const std::string& labels, const std::string& formats,
                   const std::vector<std::string>& values) {
  std::string description = std::string("1600;&") + tag + '\x1f' + labels + '\x1f' + formats + '\x1e';
  std::string data;
  for (std::size_t i = 0; i < values.size(); ++i) data += values[i] + (i + 1 < values.size() ? "\x1f" : "\x1e");
  return Record("2L 1 06", {{tag, description}}) + Record(" D     ", {{tag, data}});
}

// Writes a module unless the file already holds these bytes (most modules
// stay the same from one run to the next).
void Write(const std::string& path, const std::string& bytes) {
  static std::map<std::string, std::string> written;
  std::string& last = written[path];
  if (last == bytes && !bytes.empty()) return;
  last = bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  if (size < 5) return 0;
  const int cols = 1 + ((data[0] | (data[1] << 8)) % 512);
  const int rows = 1 + ((data[2] | (data[3] << 8)) % 512);
  const bool floats = data[4] & 1, feet = data[4] & 2;
  // Which module the input is: the cell module five times in eight.
  const int which = (data[4] >> 2) % 8;
  const std::string rest(reinterpret_cast<const char*>(data + 5), size - 5);
  auto module = [&](int index, const std::string& made) { return which == index ? rest : made; };
  const std::string p = tv::TempFolder() + "FUZZ";
  Write(p + "IDEN.DDF", Module("IDEN", "MODN!TITL", "(2A)", {"IDEN", "FUZZ"}));
  Write(p + "IREF.DDF", module(3, Module("IREF", "XLBL!XHRS!YHRS", "(A,2R)", {"EASTING", "30", "30"})));
  Write(p + "RSDF.DDF", Module("SADR", "X!Y", "(2R)", {"500000", "4000000"}));
  Write(p + "XREF.DDF", module(4, Module("XREF", "HDAT!ZONE", "(2A)", {"NAS", "16"})));
  Write(p + "DQPA.DDF", Module("DQPA", "COMT", "(A)", {"DEM LEVEL 2"}));
  Write(p + "LDEF.DDF", module(1, Module("LDEF", "NROW!NCOL", "(2I)",
                                         {std::to_string(rows), std::to_string(cols)})));
  Write(p + "DDSH.DDF", module(2, Module("DDSH", "UNIT!FMT", "(2A)",
                                         {feet ? "FEET" : "METERS", floats ? "BFP32" : "BI16"})));
  // The cell module when the input is another module: an empty grid of the
  // chosen size, so that the other module's fields decide.
  Write(p + "CEL0.DDF", which >= 5 || which == 0 ? rest : std::string());
  const bool loaded = tvfuzz::LoadLikeInfo(p + "CEL0.DDF");
  // TOLVANE_FUZZ_DEBUG=1 tells, for one input, what the loader made of it.
  if (std::getenv("TOLVANE_FUZZ_DEBUG")) std::fprintf(stderr, "loaded %d\n", int(loaded));
  return 0;
}
