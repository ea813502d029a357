// The text the map window shows in the status bar for the pixel under the
// mouse: the position, then the elevation (and slope or aspect on those
// maps). Latin-1 text, like every position text.
#pragma once

#include <string>

namespace tv {

class tMapDraw;

struct tMapReadout {
  std::string position;  // status panel 1
  std::string latLong;   // status panel 3 (DEMs with a projection of their own)
  bool onMap = false;    // the pixel converted to a grid position
};

tMapReadout MapReadout(const tMapDraw& map, int x, int y);

// The elevation part alone: " z=..." in the units the settings ask for.
std::string ElevationReadoutText(const tMapDraw& map, double z);
// "    12% slope (7°)  " for the slope of the nearest grid point.
std::string SlopeReadoutText(const tMapDraw& map, double column, double row);

}  // namespace tv
