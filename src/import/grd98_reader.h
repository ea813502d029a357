// NGDC GRD98 grids (".G03"): a 128-byte header of 32 integers, then the rows
// from the north as 16-bit integers, all in the byte order the header's
// fixed words reveal (big-endian as specified; little-endian copies exist).
// Grid-line registered grids have their first points on the west and north
// edges the header gives; pixel-registered ones half a cell inside them.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

tReadResult ReadGRD98File(tDEMDataSet& dem, const std::string& path);
void RegisterGRD98Reader();

}  // namespace tv
