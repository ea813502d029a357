// The program's own DEM file as an export format (dialog item 0).
#pragma once

#include <string>

#include "export/writer_registry.h"

namespace tv {

// Writes the DEM of `slot` with its extremes recomputed; an empty name asks
// ("new DEM").
tWriteOutcome WriteNativeExport(int slot, std::string& fileName);

void RegisterNativeWriter();

}  // namespace tv
