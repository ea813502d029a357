// ARC/Info ASCII grids (".ASC") and their binary float form (a ".HDR" with
// the same keyword header beside a ".flt" of 32-bit floats): rows from the
// north, the header parsed by keyword.
#pragma once

#include <string>

namespace tv {

struct tArcGridHeader {
  long long cols = 0, rows = 0;
  double x = 0, y = 0;  // south-west grid point (cell centre)
  double cellSize = 0;    // dx; dy differs only in BIL-style headers
  double cellSizeY = 0;
  long long skipBytes = 0;  // before the first row of a .flt
  bool hasNoData = false;
  double noData = 0;
  bool bigEndian = true;  // the .flt's byte order (BYTEORDER)
  int headerLines = 0;
  bool decimalComma = false;  // numbers written "0,5" (the header shows it)    // lines taken by the header in a text grid
};

// Reads the keyword lines at the start of `text` (keywords in any case):
// ncols, nrows, xllcorner/xllcenter, yllcorner/yllcenter, cellsize,
// nodata_value and byteorder; the BIL-style keywords of a float grid's
// header (ulxmap, ulymap, xdim, ydim, nodata, skipbytes) likewise; a .flt
// of other than one band of 32-bit floats is refused. Numbers may use a
// decimal comma. False with `why` when a needed keyword is missing or bad.
bool ParseArcGridHeader(const std::string& text, tArcGridHeader& h, std::string& why,
                        std::size_t& dataOffset);

// The "ASCII Arc Grid" import. Returns true when a DEM was written.
bool ImportArcGrid(const std::string& inputPath = "", const std::string& outputPath = "");

}  // namespace tv
