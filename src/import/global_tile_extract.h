// Cutting a window of a GTOPO30 or GLOBE tile into a geographic DEM.
#pragma once

#include <string>

#include "core/reader_registry.h"
#include "import/global_tile_header.h"

namespace tv {

class tDEMDataSet;

// The window wanted, between two corners in degrees, and the name the DEM
// takes.
struct tGlobalTileWindow {
  double nwLat = 0, nwLong = 0;
  double seLat = 0, seLong = 0;
  std::string demName;
};

// Fills `dem` (empty) with the window of the tile's data file that
// `header` describes. Loaded when at least one cell held data; otherwise
// Failed with the reason ("Corner outside this data file", "Insufficient
// memory", "All water region", or what is wrong with the data file), the
// grid then released.
tReadResult ExtractGlobalTile(tDEMDataSet& dem, const std::string& dataFile,
                              const tGlobalGridHeader& header, const tGlobalTileWindow& window);

}  // namespace tv
