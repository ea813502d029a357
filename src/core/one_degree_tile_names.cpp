/*
 * Turns a tile's south-west corner into file and folder names, and a byte table of existing tiles
 * back into corners.
 */
#include "core/one_degree_tile_names.h"

#include <cstdlib>

#include "shell/text.h"

namespace tv {

std::string OneDegreeTileFolder(int lon) {
  std::string digits = IntToText(std::abs(lon));
  while (digits.size() < 3) digits = "0" + digits;
  // Zero counts as east: -77 gives W077, 0 gives E000.
  return (lon < 0 ? "W" : "E") + digits;
}

std::string OneDegreeTileName(bool globe, int lat, int lon) {
  std::string latDigits = IntToText(std::abs(lat));
  while (latDigits.size() < 2) latDigits = "0" + latDigits;
  return std::string(globe ? "GLOBE-" : "GT30-") + (lat < 0 ? "S" : "N") + latDigits +
         OneDegreeTileFolder(lon) + ".DEM";
}

bool IsOneDegreeTileTable(const std::string& bytes) {
  if (bytes.size() != kTileIndexSize) return false;
  for (const char c : bytes)
    if (c != 0 && c != 1) return false;
  return true;
}

std::vector<tTileCorner> MarkedTiles(const std::string& bytes) {
  std::vector<tTileCorner> tiles;
  // The size check keeps the indexing below in bounds; a malformed table gives an empty list, just
  // like one without marks.
  if (!IsOneDegreeTileTable(bytes)) return tiles;
  // Row 128, column 103 is byte 128 x 361 + 103 = 46311, corner 38, -77.
  for (int row = 0; row < kTileIndexRows; ++row)
    for (int col = 0; col < kTileIndexCols; ++col)
      if (bytes[std::size_t(row) * kTileIndexCols + std::size_t(col)] == 1)
        tiles.push_back({row - 90, col - 180});
  return tiles;
}

std::string OneDegreeIndexFileName(bool globe) {
  return std::string(globe ? "GLOBE" : "GTOPO30") + " index.DIX";
}

bool NamesGlobeIndex(const std::string& fileName) {
  // Matches only at the start, ignoring case, so a leading folder gives false.
  return UpperCase(fileName).rfind("GLOBE", 0) == 0;
}

}  // namespace tv
