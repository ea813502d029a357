// Feeds arbitrary bytes to the dBASE table reader behind the state-plane
// picker, through a real file: no input may crash it, read past the end or
// allocate more than the file holds.
#include "fuzz_support.h"
#include "geodesy/dbase_table.h"
#include "geodesy/state_plane.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  std::string path = tvfuzz::WriteInput("SPCS_TM_83.dbf", data, size);
  if (path.empty()) return 0;
  std::vector<tv::tStatePlaneZone> zones;
  std::string why;
  tv::LoadStatePlaneZones(path, zones, why);
  tv::tDBaseTable table;
  if (table.Load(path, why)) {
    for (std::size_t r = 0; r < table.RowCount(); ++r)
      for (std::size_t f = 0; f < table.Fields().size(); ++f) table.Text(r, f);
  }
  return 0;
}
