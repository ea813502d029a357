// Feeds arbitrary bytes to the TIFF reader through a real ".tif" file, as
// the loader would: no directory, offset, count or compressed stream may
// make it read outside the file, allocate beyond what the file can hold, or
// loop. The silent session answers the registration question with No.
#include "core/dem_dataset.h"
#include "fuzz_support.h"
#include "import/tiff_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  const std::string path = tvfuzz::WriteInput("fuzz.tif", data, size);
  if (path.empty()) return 0;
  tv::tDEMDataSet dem;
  if (tv::ReadGeoTIFF(dem, path) == tv::tReadOutcome::Loaded && dem.HasGrid()) {
    dem.SetUpGeometry();
    double z;
    dem.ElevAtPosition(dem.DEMHeader.ColCount / 2.0, dem.DEMHeader.RowCount / 3.0, z);
  }
  return 0;
}
