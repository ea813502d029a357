// "Export", "DEM in DTED format": DEMs chosen one after the other are each
// resampled onto a WGS84 latitude/longitude lattice and written as a DTED
// cell, until the user cancels the choice of DEM.
#pragma once

namespace tv {

// The menu command. The working datum is WGS84 while it runs, so that each
// DEM opened for it is referenced to WGS84; it is restored however the
// command ends.
void WriteDTED();

}  // namespace tv
