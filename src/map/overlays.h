// Everything drawn over or beside the painted map: the UTM and lat/long
// grids with their labels, the MGRS grid zones and 100 km squares, and the
// marginalia (scale bar, colour legend, declination diagram). On a DEM
// with a projection of its own the grids follow that projection: lines
// lean and curve as they do on its plane.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geodesy/coordinates.h"
#include "map/canvas.h"
#include "map/rgb_image.h"

namespace tv {

class tMapDraw;
struct tMarginBox;
struct tDatumRecord;

// Called by DrawMap after painting: margins white, the grid(s) by the grid
// kind, the MGRS overlays that are on, then the marginalia.
void DrawGridAndMarginalia(tMapDraw& map, tRGBImage& bitmap);

// UTM grid spacing (m) for a nominal scale; lat/long grid spacing
// (degrees) for a longitude extent.
double AutoUTMGridSpacing(double nominalScale);
double AutoLatLongGridSpacing(double longExtent);

// The UTM grid in `datum` (its zone) with a pen; labels when asked. The
// spacing is the map's or the automatic one.
void DrawUTMGrid(tMapDraw& map, tCanvas& canvas, const tDatumRecord& datum, tRGB colour,
                 int width);
// Two-digit kilometre (or full) labels of the grid lines in the margins.
void DrawUTMLabels(tMapDraw& map, tCanvas& canvas, const tDatumRecord& datum);
// Crosses at the intersections, and their labels in the margins.
void DrawLatLongGrid(tMapDraw& map, tCanvas& canvas);
void DrawLatLongLabels(tMapDraw& map, tCanvas& canvas);
void DrawMGRSZones(tMapDraw& map, tCanvas& canvas);
void DrawMGRS100kSquares(tMapDraw& map, tCanvas& canvas);

// Scale bar with its top-left near (x, y); false (nothing drawn) when the
// map is not between 0.001 and 7500 km wide.
struct tScaleBar {
  double lengthKm = 0;
  double blockPixels = 0;  // one fifth of the bar
  std::string label;
};
bool ScaleBarFor(double mapWidthKm, int mapWidthPixels, tScaleBar& bar);
bool DrawScaleBar(tMapDraw& map, tCanvas& canvas, int x, int y, tMarginBox* drawn = nullptr);

// The colour legend of the map type at (x, y): the elevation scale of the
// elevation maps, the slope scale or categories of slope maps and slope
// merges, the direction wheel of aspect maps, the merge scale, the
// underwater scale of shaded relief. False when the map has none.
bool DrawColourLegend(tMapDraw& map, tCanvas& canvas, int x, int y, tMarginBox* drawn = nullptr);
// The label step of a legend spanning `range`.
double LegendStep(double range);

// A number with at most `decimals` decimals, trailing zeros removed.
std::string TrimmedReal(double v, int decimals);

// GridDeclination of the map (degrees), measured between the map centre
// and a point a fixed distance north of it.
double MeasureGridDeclination(tMapDraw& map);
void DrawDeclinationDiagram(tMapDraw& map, tCanvas& canvas, int x, int y, tMarginBox* drawn = nullptr);

// The bitmap pixel of a position (in the DEM's datum); empty for a point
// the DEM's projection does not show or that lies far off the map.
std::optional<tPoint> LatLongToScreen(const tMapDraw& map, tLatLongDeg position);
// True for a pixel of the map area itself, margins left out.
bool InMapArea(const tMapDraw& map, int x, int y);

}  // namespace tv
