// ARC/Info ASCII grids (".ASC") and their binary float form (a ".HDR" with
// the same keyword header beside a ".flt" of 32-bit floats): rows from the
// north, the header parsed by keyword.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/dem_header.h"
#include "core/read_window.h"
#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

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

// What the grid's questions would be answered with. Each `ask...` hook,
// when set, is called at the point the grid needs that answer, starting
// from the value beside it; false from a hook cancels the read.
struct tArcGridOptions {
  // The part of the grid to keep; a grid larger than a DEM holds asks "DEM
  // too large to load" when it names none.
  tReadWindow window;
  bool utm = false;            // the grid is UTM when its .prj does not say
  std::uint8_t utmZone = 0;    // for a UTM grid whose .prj gives none (0: the default zone)
  double zMultiplier = 0;      // stored unit: 1 metres, 10 decimetres, 100 centimetres;
                               // 0 leaves it to the heights' range
  bool feet = false;           // the values are feet
  std::function<bool(bool& utm)> askUTM;
  std::function<bool(std::uint8_t& zone)> askZone;
  std::function<bool(double& zMultiplier)> askZMultiplier;
  std::function<bool(bool& feet)> askFeet;
  // The last look at the header before the grid is read (the header
  // editor); its size may not change.
  std::function<bool(tDEMHeader& header)> reviewHeader;
};

// Fills `dem` (empty) from an ASCII grid or a float grid's ".HDR". A ".prj"
// beside the grid gives the UTM zone, hemisphere and datum (or says the grid
// is geographic). Loaded with the grid; Failed with the reason for a file
// that cannot be read, or without one when a hook cancelled or memory ran
// out.
tReadResult ReadArcGrid(tDEMDataSet& dem, const std::string& path, const tArcGridOptions& options);

}  // namespace tv
