// Whether a header's corner and extent lie on the globe for the grid kind and
// units it declares. Readers call it before the geometry set-up, which turns
// the corner into latitudes, UTM coordinates and 100-km square numbers: a
// corner a billion degrees north makes every one of those meaningless and
// overflows the integer square numbers.
#pragma once

#include <string>

#include "core/dem_header.h"

namespace tv {

// Empty when the placement is possible; otherwise why not, in words for the
// message list (e.g. "the south-west corner lies at latitude 1962934271°").
std::string DEMPlacementProblem(const tDEMHeader& h);

}  // namespace tv
