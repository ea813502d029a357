// BC grids: a ".CSV" whose first line describes the grid in comma-separated
// fields, and a ".grd" of the same name holding its 16-bit rows from the
// north in the byte order the description names.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

tReadResult ReadBCGridFile(tDEMDataSet& dem, const std::string& path);
void RegisterBCGridReader();

}  // namespace tv
