// The Import commands for the global elevation sets: "GTOPO30" and
// "GLOBE" (a window cut out of a tile), "ETOPO5" and "NED BIL", and the
// hidden tile conversion into one-degree DEMs and its index. Each builds a
// DEM, writes it as a native DEM at once and closes it.
#pragma once

#include <string>
#include <vector>

#include "core/read_window.h"

namespace tv {

// `output`, when not empty, is the native DEM to write instead of the one
// the command would otherwise ask for or choose (the command-line tool).
// Each returns true when a DEM was written.
bool ImportGlobalGridWindow(bool globe, const std::string& output = "");
bool ImportETOPO5(const std::string& output = "");
// `window` names the part of the NED grid kept (the batch tool's --window,
// --box, --thin); a grid larger than a DEM holds asks when it names none.
bool ImportNEDGrid(const std::string& output = "", const tReadWindow& window = tReadWindow());

// "GTOPO30-->1 degree" / "GLOBE--> 1 degree": every whole degree of the
// chosen tiles into its own DEM below the map data root.
// Asks for header files until the dialog is cancelled, then converts them
// without progress windows.
void ConvertGlobalTilesToDegrees(bool globe);
std::vector<std::string> AskGlobalTileHeaders(bool globe);
void ConvertGlobalTilesToDegrees(bool globe, const std::vector<std::string>& headers);
// "GTOPO30 index" / "GLOBE index": the 64980-byte table of the one-degree
// DEMs found below a base folder, written beside that folder.
void IndexOneDegreeTiles(bool globe);

// The folder the tile conversion writes to (map data root + "gtopo30/" or
// "globe/").
std::string OneDegreeTileRoot(bool globe);

}  // namespace tv
