// The Edit, Header command: open a DEM, let the user correct its header and
// store it again under its own name, keeping the datum index as edited.
#pragma once

#include <string>

namespace tv {

// `fileName` empty: the open dialog asks. True when the DEM was rewritten.
// The DEM is closed again in every case.
bool RewriteDEMHeader(const std::string& fileName = "");

}  // namespace tv
