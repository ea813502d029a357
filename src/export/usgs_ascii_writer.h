// USGS ASCII DEM writer: 1024-byte records without line ends, logical
// record A, one record B (and its continuations) per column, record C.
#pragma once

#include <string>

#include "export/writer_registry.h"

namespace tv {

class tDEMDataSet;

// Writes the DEM of `slot` to `fileName`, asking ("USGS ASCII format DEM")
// when it is empty; the chosen name comes back in it.
tWriteOutcome WriteUSGSASCII(int slot, std::string& fileName);

// The file's bytes, as WriteUSGSASCII would write them (tests).
std::string USGSASCIIBytes(tDEMDataSet& dem);

// Dialog item 1, "usgs".
void RegisterUSGSAsciiWriter();

}  // namespace tv
