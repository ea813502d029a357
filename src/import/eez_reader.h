// NOS EEZ bathymetry: a ".PRU" text header (from its "<IROW>" line on, one
// value per line) and a ".DAT" of the same name holding one integer per
// line, column after column, each column from the north.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

tReadResult ReadEEZFile(tDEMDataSet& dem, const std::string& path);
void RegisterEEZReader();

}  // namespace tv
