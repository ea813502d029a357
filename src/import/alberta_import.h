// Alberta ASCII DEM files ("*.DD1"): fixed-column point records sorted by
// their feature code into five x y z text files; no DEM is built.
#pragma once

#include <string>

namespace tv {

// The "Alberta  ASCII DEM" import. `outputFolder` (ending '/') defaults to
// the DEM folder. Returns the number of points written, or -1 when the file
// could not be read or an output not written.
long ImportAlbertaDEM(const std::string& inputPath = "", const std::string& outputFolder = "");

}  // namespace tv
