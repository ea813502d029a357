// Feeds arbitrary bytes to the SDTS DEM reader as the cell module of a
// transfer whose other modules are made here: the first five bytes choose
// the grid size, the cell format and the unit, the rest is "FUZZCEL0.DDF".
// No cell module may make the reader allocate beyond what it holds, read
// past a record, or store a value the grid cannot hold.
#include <cstdlib>
#include <vector>

#include "core/dem_dataset.h"
#include "fuzz_support.h"
#include "import/sdts_reader.h"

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

void Write(const std::string& path, const std::string& bytes) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  if (size < 5) return 0;
  const int cols = 1 + ((data[0] | (data[1] << 8)) % 512);
  const int rows = 1 + ((data[2] | (data[3] << 8)) % 512);
  const bool floats = data[4] & 1, feet = data[4] & 2;
  const std::string p = tv::TempFolder() + "FUZZ";
  static bool fixedWritten = false;
  if (!fixedWritten) {
    fixedWritten = true;
    Write(p + "IDEN.DDF", Module("IDEN", "MODN!TITL", "(2A)", {"IDEN", "FUZZ"}));
    Write(p + "IREF.DDF", Module("IREF", "XLBL!XHRS!YHRS", "(A,2R)", {"EASTING", "30", "30"}));
    Write(p + "RSDF.DDF", Module("SADR", "X!Y", "(2R)", {"500000", "4000000"}));
    Write(p + "XREF.DDF", Module("XREF", "HDAT!ZONE", "(2A)", {"NAS", "16"}));
    Write(p + "DQPA.DDF", Module("DQPA", "COMT", "(A)", {"DEM LEVEL 2"}));
  }
  Write(p + "LDEF.DDF", Module("LDEF", "NROW!NCOL", "(2I)", {std::to_string(rows), std::to_string(cols)}));
  Write(p + "DDSH.DDF", Module("DDSH", "UNIT!FMT", "(2A)",
                               {feet ? "FEET" : "METERS", floats ? "BFP32" : "BI16"}));
  const std::string cel0 = tvfuzz::WriteInput("FUZZCEL0.DDF", data + 5, size - 5);
  if (cel0.empty()) return 0;
  tv::tDEMDataSet dem;
  const tv::tReadResult outcome = tv::ReadSDTSDEM(dem, cel0);
  // TOLVANE_FUZZ_DEBUG=1 tells, for one input, what the reader made of it.
  if (std::getenv("TOLVANE_FUZZ_DEBUG"))
    std::fprintf(stderr, "outcome %d, %s\n", int(outcome.outcome), outcome.reason.c_str());
  if (outcome == tv::tReadOutcome::Loaded && dem.HasGrid()) dem.ComputeElevExtremes();
  return 0;
}
