// USGS ASCII DEM writer: 1024-byte records without line ends, logical
// record A, one record B (and its continuations) per column, record C.
#pragma once

#include <string>

#include "export/writer_registry.h"

namespace tv {

// Writes `dem` to `fileName` (no options).
tWriteOutcome WriteUSGSASCII(const tDEMDataSet& dem, const std::string& fileName, const tWriteOptions& options);

// The file's bytes, as WriteUSGSASCII would write them (tests).
std::string USGSASCIIBytes(const tDEMDataSet& dem);

// Dialog item 1, "usgs".
void RegisterUSGSAsciiWriter();

}  // namespace tv
