// Saved map areas (".DMP"): one 157-byte record, the DEM's name as a counted
// string of 12 characters followed by the view fields of the map.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "map/map_draw.h"

namespace tv {

constexpr std::size_t kMapAreaSize = 157;

std::array<std::uint8_t, kMapAreaSize> EncodeMapArea(const std::string& demName, const tMapView& v);
void DecodeMapArea(const std::uint8_t* p, std::string& demName, tMapView& v);

// Writes the record and the picture beside it (same name, ".BMP").
bool SaveMapArea(const std::string& path, const tMapDraw& map, const tRGBImage& picture);

enum class tRestoreOutcome { Restored, WrongDEM, Unreadable, OffGrid };
// Reads a saved area for the map's DEM. The stored view is used only when it
// names this DEM and its grid window lies on this DEM's grid with width and
// height; otherwise the map is unchanged ("Map area goes with DEM " + name
// for another DEM's area). The saved picture is left as it is.
tRestoreOutcome RestoreMapArea(const std::string& path, tMapDraw& map);
// The same, with what was wrong with the file when it is not restored: the
// file unreadable, shorter than a record, or its window off this DEM's grid.
tRestoreOutcome RestoreMapArea(const std::string& path, tMapDraw& map, std::string& why);

}  // namespace tv
