// Feeds arbitrary bytes to the SRTM tile reader through a real file named as
// a tile: no size may make it allocate beyond a tile, read past the file or
// index past its rows, whether a short file is kept or refused.
#include "core/dem_dataset.h"
#include "fuzz_support.h"
#include "import/hgt_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  tvfuzz::AlternatePartialPolicy(size);
  // Odd and even sizes also alternate the hemispheres of the name.
  const std::string path = tvfuzz::WriteInput(size % 4 < 2 ? "N27E086.hgt" : "s01w180.hgt", data, size);
  if (path.empty()) return 0;
  tv::tDEMDataSet dem;
  if (tv::ReadHGTFile(dem, path) == tv::tReadOutcome::Loaded && dem.HasGrid()) {
    dem.SetUpGeometry();
    double z;
    dem.ElevAtPosition(dem.DEMHeader.ColCount / 2.0, dem.DEMHeader.RowCount / 3.0, z);
  }
  return 0;
}
