// Feeds arbitrary bytes to the native DEM reader through a real file, as the
// loader would: no input may crash it, read past the end or allocate more
// than the file can fill.
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "fuzz_support.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  tvfuzz::AlternatePartialPolicy(size);
  tv::Settings().WrapETOPO5 = true;
  // Named like a global grid so the widening path is exercised too.
  std::string path = tvfuzz::WriteInput("ETOPO5.DEM", data, size);
  if (path.empty()) return 0;
  tv::tDEMDataSet dem;
  if (tv::ReadDEMFile(dem, path) == tv::tReadOutcome::Loaded && dem.HasGrid()) {
    dem.SetUpGeometry();
    dem.ComputeElevExtremes();
    double z;
    dem.ElevAtPosition(dem.DEMHeader.ColCount / 2.0, dem.DEMHeader.RowCount / 3.0, z);
  }
  return 0;
}
