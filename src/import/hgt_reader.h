// SRTM height tiles (".hgt"): a square of big-endian signed 16-bit heights in
// metres, the northern row first, each row west to east, with no header.
// 1201 posts a side are 3" tiles, 3601 are 1" tiles; the first post of each
// edge lies on a whole degree, the south-west one named by the file
// ("N46E007.hgt"), on WGS 84. -32768 marks a void.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

// Latitude and longitude in whole degrees of the south-west post named by
// a tile's file name (the part before the first '.', e.g. "S09W078");
// false when the name is not a tile name.
bool ParseHGTTileName(const std::string& path, int& southDeg, int& westDeg);

tReadResult ReadHGTFile(tDEMDataSet& dem, const std::string& path);

// Binds ".HGT" to the reader.
void RegisterHGTReader();

}  // namespace tv
