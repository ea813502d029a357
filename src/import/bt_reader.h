// Virtual Terrain Project binary terrain (".BT", and ".BTZ" gzip-compressed):
// a 256-byte little-endian header, then the grid column by column from the
// south as 16-bit or 32-bit integers or 32-bit floats. Where the grid lies
// (datum, UTM zone or geographic) is settled in bt_georeference.h.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

tReadResult ReadBTFile(tDEMDataSet& dem, const std::string& path);
void RegisterBTReader();

}  // namespace tv
