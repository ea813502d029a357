// ETOPO5: the 5-minute world grid, 2160 rows of 4320 16-bit values from
// 90 N, 0 E, little-endian unless written on a machine of the other order.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

struct tETOPO5Options {
  bool byteSwap = false;  // the file was written big-endian
};

// Fills `dem` (empty) with the whole grid, west edge at the prime
// meridian. Failed, with the reason, for a file that cannot be opened or is
// too short.
tReadResult ReadETOPO5(tDEMDataSet& dem, const std::string& path, const tETOPO5Options& options);

// Makes an ETOPO5 DEM start at 180 degrees: the columns move with the
// corner, so every cell keeps its place on the globe.
void StartETOPO5AtDateLine(tDEMDataSet& dem);

}  // namespace tv
