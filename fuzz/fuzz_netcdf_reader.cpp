// Feeds arbitrary bytes to the netCDF grid reader through a real file (the
// library reads from a path). The first byte picks the part of the grid
// kept: all of it, a thinning, a window of cells or a box.
#include <string>

#include "core/dem_dataset.h"
#include "fuzz_support.h"
#include "import/netcdf_grid_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  if (size < 2) return 0;
  const std::uint8_t pick = data[0];
  data += 1;
  size -= 1;
  tv::tDEMDataSet dem;
  switch (pick % 4) {
    case 1: dem.ReadWindow.thin = 1 + pick / 4 % 5; break;
    case 2:
      dem.ReadWindow.part = tv::tReadWindow::tPart::Cells;
      dem.ReadWindow.left = pick / 4 % 3, dem.ReadWindow.top = pick / 16 % 3;
      dem.ReadWindow.cols = 2 + pick / 4 % 7, dem.ReadWindow.rows = 2 + pick / 8 % 7;
      break;
    case 3:
      dem.ReadWindow.part = tv::tReadWindow::tPart::Box;
      dem.ReadWindow.southDeg = -10, dem.ReadWindow.westDeg = -10;
      dem.ReadWindow.northDeg = 10 + pick / 4, dem.ReadWindow.eastDeg = 10 + pick / 4;
      break;
    default: break;
  }
  tv::ReadNetCDFGrid(dem, tvfuzz::WriteInput("in.nc", data, size));
  return 0;
}
