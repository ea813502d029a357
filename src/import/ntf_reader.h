// Ordnance Survey NTF height tiles: "51" records each holding one column of
// fixed-width heights from the south, on a National Grid square named by the
// file. Small files are 401 x 401 grids at 50 m in metres, large ones
// 501 x 501 grids at 10 m in decimetres.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

constexpr long long kNTFLargeTileBytes = 750000;

// The grid reference in an NTF file name: a leading "DTM" (7-character
// names) or "DT" (8-character names) removed.
std::string NTFGridReference(const std::string& fileName);

tReadResult ReadNTFFile(tDEMDataSet& dem, const std::string& path);
void RegisterNTFReader();

}  // namespace tv
