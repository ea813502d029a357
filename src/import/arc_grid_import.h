// ARC/Info ASCII grids (".ASC") and their binary float form (a ".HDR" with
// the same keyword header beside a ".flt" of 32-bit floats): rows from the
// north, the header parsed by keyword.
#pragma once

#include <string>

namespace tv {

struct tArcGridHeader {
  long long cols = 0, rows = 0;
  double x = 0, y = 0;  // south-west grid point (cell centre)
  double cellSize = 0;
  bool hasNoData = false;
  double noData = 0;
  bool bigEndian = true;  // the .flt's byte order (BYTEORDER)
  int headerLines = 0;
  bool decimalComma = false;  // numbers written "0,5" (the header shows it)    // lines taken by the header in a text grid
};

// Reads the keyword lines at the start of `text`: ncols, nrows,
// xllcorner/xllcenter, yllcorner/yllcenter, cellsize, nodata_value and
// byteorder (others such as nbits are ignored). Numbers may use a decimal
// comma. False with `why` when a needed keyword is missing or bad.
bool ParseArcGridHeader(const std::string& text, tArcGridHeader& h, std::string& why,
                        std::size_t& dataOffset);

// The "ASCII Arc Grid" import. Returns true when a DEM was written.
bool ImportArcGrid(const std::string& inputPath = "", const std::string& outputPath = "");

}  // namespace tv
