// The one-degree DEMs cut from GTOPO30 and GLOBE tiles: their names, their
// longitude folders, and the table of which degrees exist that the tile
// index builder writes (read back by the index map).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tv {

// The name of the one-degree tile with south-west corner (lat, lon), e.g.
// "GT30-N38W077.DEM" (or "GLOBE-..."), and its longitude folder ("W077").
std::string OneDegreeTileName(bool globe, int lat, int lon);
std::string OneDegreeTileFolder(int lon);

// The one-degree index: 180 rows (latitude + 90) of 361 bytes (longitude +
// 180), 1 where a tile exists.
constexpr int kTileIndexRows = 180, kTileIndexCols = 361;
constexpr std::size_t kTileIndexSize = std::size_t(kTileIndexRows) * kTileIndexCols;  // 64980

// Whether `bytes` is such an index: exactly kTileIndexSize bytes, each 0 or 1.
bool IsOneDegreeTileTable(const std::string& bytes);

struct tTileCorner {
  int latDeg = 0, lonDeg = 0;  // south-west corner of the one-degree tile
};
// The tiles the table marks, from the south and west.
std::vector<tTileCorner> MarkedTiles(const std::string& bytes);

// The index file the builder writes beside the base folder: "GTOPO30 index.DIX"
// or "GLOBE index.DIX"; whether a file of that name indexes GLOBE tiles.
std::string OneDegreeIndexFileName(bool globe);
bool NamesGlobeIndex(const std::string& fileName);

}  // namespace tv
