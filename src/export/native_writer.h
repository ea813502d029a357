// The program's own DEM file as an export format (dialog item 0).
#pragma once

#include <string>

#include "core/dem_header.h"
#include "export/writer_registry.h"

namespace tv {

// The DEM's header with its extremes taken from the grid, as the file
// stores them.
tDEMHeader HeaderWithExtremes(const tDEMDataSet& dem);
// Whether a header's extremes say the grid holds no value at all.
bool HoldsNoValue(const tDEMHeader& header);

// Writes `dem` with its extremes recomputed. A grid without any value is
// written only with options.writeAllMissing, a grid with a projection of
// its own (lost in the file) only with options.writeWithoutProjection.
tWriteOutcome WriteNativeExport(const tDEMDataSet& dem, const std::string& path, const tWriteOptions& options);

void RegisterNativeWriter();

}  // namespace tv
