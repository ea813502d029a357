// What the GIS import commands share: they ask for their file unless given
// one, build a DEM in a slot, write it as a native DEM and close it.
#pragma once

#include <string>

namespace tv {

class tDEMDataSet;

// The file to import: `given` when not empty, else the open dialog. False
// when cancelled.
bool ChooseImportInput(const std::string& caption, const std::string& filter,
                       const std::string& given, std::string& path, int filterIndex = 1);

// Writes `dem` as a native DEM to `output`: an existing file is replaced
// (atomically) only after "Overwrite file" is answered Yes; an empty name
// asks with the save dialog "new DEM". Sets up the geometry and recomputes
// the extremes first. True when written.
bool WriteImportedDEM(tDEMDataSet& dem, std::string& output);

// Shows a refusal (information box and session log) and returns false.
bool RefuseImport(const std::string& file, const std::string& why);

}  // namespace tv
