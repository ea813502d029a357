// ARC/Info export (".e00") grids: a "GRD" section whose next three lines give
// the size, the spacing and the outer south-west corner, then the rows from
// the north in fixed-width reals, each row starting a new line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/dem_header.h"
#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

// What the grid's questions would be answered with. Each `ask...` hook,
// when set, is called at the point the grid needs that answer, starting
// from the value beside it; false from a hook cancels the read.
struct tE00GridOptions {
  std::uint8_t utmZone = 0;  // for a projected grid without a PRJ zone (0: the default zone)
  bool feet = false;         // the values are feet
  std::function<bool(std::uint8_t& zone)> askZone;
  std::function<bool(bool& feet)> askFeet;
  // The last look at the header before the grid is read (the header
  // editor); its size may not change.
  std::function<bool(tDEMHeader& header)> reviewHeader;
};

// Fills `dem` (empty) with the file's grid. The PRJ section after the grid
// gives the UTM zone, hemisphere and datum. Heights are stored in the
// finest unit their range fits (the header review may change it). Loaded
// with the grid; Failed with the reason for a file that cannot be read, or
// without one when a hook cancelled or memory ran out.
tReadResult ReadE00Grid(tDEMDataSet& dem, const std::string& path, const tE00GridOptions& options);

}  // namespace tv
