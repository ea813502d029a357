// Feeds arbitrary bytes to the ISO 8211 module reader: the leader,
// directory and field descriptions of the first record, then every data
// record through the walk and the label lookups the SDTS reader makes. No
// offset, length or count may lead outside the bytes.
#include "fuzz_support.h"
#include "import/iso8211.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  tv::tSDTStable table(std::string(reinterpret_cast<const char*>(data), size), "FUZZCEL0.DDF");
  std::string value;
  for (const char* label : {"TITL", "XLBL", "NROW", "UNIT", "X", "HDAT", "ELEVATION"})
    table.Lookup(label, "", value);
  table.Lookup("COMT", "DEM LEVEL", value);
  tv::tSDTStable::tRecordWalk walk(table);
  std::vector<tv::tSDTSFieldRef> fields;
  std::size_t sum = 0;
  for (int records = 0; records < 100000 && walk.Next(fields); ++records)
    for (const auto& f : fields)
      if (f.length) sum += std::uint8_t(table.Bytes().at(f.offset + f.length - 1));
  return int(sum & 0);
}
