// tolvane-cli render.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

// The figures after "settings:" are fixed text. RunRenderCommand starts from the current
// Settings(), so an edited settings file changes the picture but not this help. An option added
// here also needs its place in the render row of Commands(): with the values if it takes one, with
// the flags if not.
inline constexpr const char* kRenderUsage =
    "Usage: tolvane-cli render IN OUT [OPTIONS]\n"
    "Draws the DEM IN as a map picture and writes it to OUT (.png or .bmp).\n\n"
    "  --map-type TYPE      reflectance (default), elevation, slope, aspect, grey,\n"
    "                       terrain, bands, colour-bands, ihs, land-sea, spectrum,\n"
    "                       chroma-interpolated, grey-interpolated,\n"
    "                       terrain-interpolated, contour, merge, or a map type\n"
    "                       code\n"
    "  --interval W         contour interval of --map-type contour (settings: 50)\n"
    "  --contours INTERVAL  contours over the map at this interval\n"
    "  --grid KIND          utm, latlong or both: the coordinate grid with labels\n"
    "  --legend             the colour legend below the map\n"
    "  --scale-bar          the scale bar below the map\n"
    "  --mgrs               the MGRS grid zones and 100 km squares\n"
    "  --ihs-from-reflectance  with --map-type ihs: saturation from the shaded\n"
    "                       relief, so the colours carry the ground's shading\n"
    "  --width W --height H the largest map size in pixels (default from the\n"
    "                       settings, 640 x 480); one side shrinks to keep the\n"
    "                       ground proportions\n"
    "  --sun-azimuth A      degrees clockwise from north (settings: 335)\n"
    "  --sun-elevation E    degrees above the horizon (settings: 45)\n"
    "  --vert-exag V        vertical exaggeration of the relief (settings: 1)\n"
    "  --slope-method M     slope and aspect method 0..7 (settings: 1)\n"
    "  --slope-colours C    standard, trafficability, grey, rainbow, pastel or\n"
    "                       go-no-go: the colours of slope maps and their legend\n"
    "  --merge KIND         elevation, slope or reflectance: the map is a merge\n"
    "                       of that kind (its legend follows)\n";

// Checks the options before it loads the DEM. Sun, slope and grid choices go into the shared
// Settings() record and stay there after the return, so a caller that needs the earlier values
// must keep a copy. The picture is held whole only when contours, a grid, MGRS lines or marginalia
// are drawn.
int RunRenderCommand(Context& ctx);

}  // namespace tv::cli
