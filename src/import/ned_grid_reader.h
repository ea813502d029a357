// NED grids in BIL form (16- or 32-bit integers) or GridFloat form (32-bit
// floats): a keyword header (".hdr") beside the data, with a ".blw" world
// file and a ".prj" used when present.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

// Fills `dem` (empty) with the grid. GridFloat heights are stored in the
// finest unit their range fits, as for every float source. Failed, with the
// reason, when the files are incomplete or do not describe a grid this
// program can hold.
tReadResult ReadNEDGrid(tDEMDataSet& dem, const std::string& path);

// Whether a path names a NED float grid ("DEMFLOAT" or ".FLT").
bool IsNEDFloatGrid(const std::string& path);

}  // namespace tv
