// ARC/Info ASCII grids (".ASC") and their binary float form (a ".HDR" with
// the same keyword header beside a ".flt" of 32-bit floats): rows from the
// north, the header parsed by keyword.
#pragma once

#include <string>

#include "core/read_window.h"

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
  int headerLines = 0;         // lines taken by the header in a text grid
  bool decimalComma = false;  // numbers written "0,5" (the header shows it)
};

// Reads the keyword lines at the start of `text` (keywords in any case):
// ncols, nrows, xllcorner/xllcenter, yllcorner/yllcenter, cellsize,
// nodata_value and byteorder; the BIL-style keywords of a float grid's
// header (ulxmap, ulymap, xdim, ydim, nodata, skipbytes) likewise; a .flt
// of other than one band of 32-bit floats is refused. Numbers may use a
// decimal comma. False with `why` when a needed keyword is missing or bad.
bool ParseArcGridHeader(const std::string& text, tArcGridHeader& h, std::string& why,
                        std::size_t& dataOffset);

// The "ASCII Arc Grid" import. A ".prj" beside the grid gives the UTM zone,
// hemisphere and datum (or says the grid is geographic); without one "UTM
// data" and, for UTM, "UTM zone" are asked. "z Multiplier" names the stored
// height unit (1 metres, 10 decimetres, 100 centimetres; 0 leaves it to the
// heights' range). `window` names the part of the grid to keep; a grid
// larger than a DEM holds asks "DEM too large to load" when it names none.
// Returns true when a DEM was written.
bool ImportArcGrid(const std::string& inputPath = "", const std::string& outputPath = "",
                   const tReadWindow& window = {});

}  // namespace tv
