// Files that the DEM loader does not read but another command does: what
// the file looks like and which command to use, for a refusal that helps.
#pragma once

#include <string>

namespace tv::cli {

// Before loading: "an ARC/Info ASCII grid: use tolvane-cli import arcgrid
// FILE OUT" for a file that only an import or unpack reads; empty for
// anything the loader may take.
std::string OtherCommandFor(const std::string& path);

// After the loader refused `path`: a hint for kinds the loader reads only
// in some forms (a gzip file that holds no DEM it knows); may be empty.
std::string HintAfterRefusal(const std::string& path);

}  // namespace tv::cli
