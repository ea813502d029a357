// The headers of GTOPO30 and GLOBE tiles: keywords beside a file of 16-bit
// rows from the north, and where that data file lies.
#pragma once

#include <string>
#include <vector>

namespace tv {

// A GTOPO30 or GLOBE header. ULXMAP and ULYMAP (GLOBE's left_map_x and
// upper_map_y) are the centre of the north-west cell.
struct tGlobalGridHeader {
  bool globe = false;
  int rows = 0, cols = 0;
  double ulx = 0, uly = 0, xdim = 0, ydim = 0;  // degrees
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

}  // namespace tv
