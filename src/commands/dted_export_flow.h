// "Export", "DEM in DTED format": DEMs chosen one after the other are each
// resampled onto a WGS84 latitude/longitude lattice and written as a DTED
// cell, until the user cancels the choice of DEM.
#pragma once

#include <string>

#include "export/writer_registry.h"

namespace tv {

class tDEMDataSet;

// The export of one DEM: asks the two intervals, plans the lattice ("Too
// many rows requested" and its relatives end it as Failed), asks for the
// file when `fileName` is empty (Cancelled when the user cancels), then
// writes.
tWriteOutcome ExportDEMAsDTED(const tDEMDataSet& dem, std::string& fileName);

// The menu command. The working datum is WGS84 while it runs, so that each
// DEM opened for it is referenced to WGS84; it is restored however the
// command ends.
void WriteDTED();

}  // namespace tv
