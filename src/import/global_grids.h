// The global elevation sets and the binary grids that come with them:
// GTOPO30 and GLOBE tiles (a header of keywords beside 16-bit rows from the
// north), ETOPO5 (a fixed 5-minute world grid) and NED in BIL or GridFloat
// form. Each builds a geographic DEM in a slot of the open-DEM table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class tDEMDataSet;

// A GTOPO30 or GLOBE header. ULXMAP and ULYMAP (GLOBE's left_map_x and
// upper_map_y) are the centre of the north-west cell.
struct tGlobalGridHeader {
  bool globe = false;
  int rows = 0, cols = 0;
  double ulx = 0, uly = 0, xdim = 0, ydim = 0;
  double missing = -9999;
  bool haveMissing = false;
  bool bigEndian = true;  // GTOPO30 unless its BYTEORDER says I; GLOBE little-endian
  std::vector<std::string> lines;
  double SouthLat() const { return uly - (rows - 1) * ydim; }
  double EastLong() const { return ulx + (cols - 1) * xdim; }
};

// Reads a header; false, with the reason, when a size or spacing is
// missing or out of range.
bool ReadGlobalGridHeader(const std::string& path, bool globe, tGlobalGridHeader& header,
                          std::string& why);
// The data file beside a header: same name + ".DEM" (GTOPO30; ".dem" too)
// or no extension (GLOBE); empty when it does not exist.
std::string GlobalGridDataFile(const std::string& headerPath, bool globe);

// Cuts the window between the two corners (degrees) out of the data file
// into a new DEM slot. True when at least one cell held data; the DEM is
// then in `slot`. Otherwise the slot is closed, `slot` is 0 and `reason`
// says why ("Corner outside this data file", "Insufficient memory", "All
// water region", or what is wrong with the data file).
bool ExtractGlobalTile(const std::string& dataFile, const tGlobalGridHeader& header,
                       const std::string& demName, double nwLat, double nwLong, double seLat,
                       double seLong, int& slot, std::string& reason);

// ETOPO5: 2160 rows of 4320 16-bit values (little-endian unless swapped)
// from 90 N, 0 E, into a new slot. False, with the reason, for a file too
// short.
bool ReadETOPO5(const std::string& path, bool byteSwap, int& slot, std::string& reason);
// Makes an ETOPO5 DEM start at 180 degrees: the columns move with the
// corner, so every cell keeps its place on the globe.
void StartETOPO5AtDateLine(tDEMDataSet& dem);

// NED BIL (16- or 32-bit integers) or GridFloat (32-bit floats). The
// header (".hdr") is read by keyword; a ".blw" world file and a ".prj" are
// used when present. GridFloat heights are stored in the finest unit their
// range fits, as for every float source. False, with the reason, when the files are incomplete
// or do not describe a grid this program can hold.
bool ReadNEDGrid(const std::string& path, int& slot, std::string& reason);
// Whether a path names a NED float grid ("DEMFLOAT" or ".FLT").
bool IsNEDFloatGrid(const std::string& path);

// The name of the one-degree tile with south-west corner (lat, lon), e.g.
// "GT30-N38W077.DEM" (or "GLOBE-..."), and its longitude folder ("W077").
std::string OneDegreeTileName(bool globe, int lat, int lon);
std::string OneDegreeTileFolder(int lon);

// The one-degree index: 180 rows (latitude + 90) of 361 bytes (longitude +
// 180), 1 where a tile exists.
constexpr int kTileIndexRows = 180, kTileIndexCols = 361;
constexpr std::size_t kTileIndexSize = std::size_t(kTileIndexRows) * kTileIndexCols;  // 64980
// Marks the tiles found below `baseFolder` (longitude folders of tile
// files); returns the count of cells marked.
int BuildOneDegreeIndex(const std::string& baseFolder, bool globe,
                        std::vector<std::uint8_t>& table);

}  // namespace tv
