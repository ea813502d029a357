// The index of which one-degree DEMs cut from GTOPO30 and GLOBE tiles exist
// below a base folder (their names and the table's layout: core).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/one_degree_tile_names.h"

namespace tv {

// Marks the tiles found below `baseFolder` (longitude folders of tile
// files); returns the count of cells marked.
int BuildOneDegreeIndex(const std::string& baseFolder, bool globe,
                        std::vector<std::uint8_t>& table);

}  // namespace tv
