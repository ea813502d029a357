// Two project grids of 32-bit floats with no header at all (".BIN" and
// ".BIL"), recognised only by the user's answer once every other reader has
// declined the file: a fixed 2380 x 1970 grid (big-endian, rows from the
// south) or a grid whose layout the user types (little-endian, rows from
// the north).
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

constexpr const char* kVurezoPrompt = "Vurezo DEM";
constexpr const char* kRoraredoPrompt = "Roraredu or similar DEM";

tReadResult ReadFixedBinaryGrid(tDEMDataSet& dem, const std::string& path);
void RegisterFixedBinaryReader();

}  // namespace tv
