// The Import commands for GIS grids: "ERDAS LAN DEM", "ASCII Arc Grid"
// (with the binary float grid) and "ASCII .E00 grid". Each asks for its file
// unless given one, answers the grid's questions from the user, reads the
// grid into a slot, writes it as a native DEM and closes the slot.
#pragma once

#include <string>

#include "core/read_window.h"

namespace tv {

// "ASCII Arc Grid": without a ".prj" that says, "UTM data" and, for UTM,
// "UTM zone" are asked; then "z Multiplier" (1 metres, 10 decimetres, 100
// centimetres; 0 leaves the unit to the heights' range), "Feet input" and
// the header editor. `window` names the part of the grid to keep. The DEM
// goes to `outputPath`, or beside the program's DEM folder under the grid's
// name. True when a DEM was written.
bool ImportArcGrid(const std::string& inputPath = "", const std::string& outputPath = "",
                   const tReadWindow& window = {});

// "ERDAS LAN DEM": the projection parameters, the output unless given and,
// for files larger than 8401, the window; then "Another import from same
// file". Returns the number of DEMs written.
int ImportERDASLAN(const std::string& inputPath = "", const std::string& outputPath = "");

// "ASCII .E00 grid": repeats until the open dialog is cancelled (a given
// input is imported once). Without a PRJ zone "UTM zone" is asked for a
// projected grid; then "Convert feet to meters" and the header editor.
// Returns the number of DEMs written.
int ImportE00Grids(const std::string& inputPath = "", const std::string& outputPath = "");

}  // namespace tv
