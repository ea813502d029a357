// The painters of DEM maps: elevation colour scales, shaded relief, slope
// and aspect. DrawMap calls one of them after sizing the map and filling
// RowLookup; each paints the map area of the bitmap (the margins are left
// alone). Rows are shared among threads; every pixel depends only on its
// own position, so the picture does not depend on how they are shared.
#pragma once

#include <array>
#include <functional>

#include "map/rgb_image.h"

namespace tv {

class tMapDraw;

using tPalette = std::array<tRGB, 256>;

// MapPalette (and, for land/sea, SeaPalette) of an elevation map type.
void BuildMapPalette(int mapType, tPalette& mapPalette, tPalette& seaPalette);
// Index 1..254 of z on the map's elevation scale.
int ElevationIndex(double z, int minZ, int maxZ);

// Paints the screen rows [first, last) of the map area (MapWidth pixels
// each) into a target. Several threads may paint different rows of one
// target at once.
using tRowPainter = std::function<void(int first, int last, const tRowTarget& target)>;

// The painter of the map's type with its tables built for one draw (the
// map must be sized, RowLookup filled); empty when the type paints nothing.
// Turns a land/sea map of a DEM without land or without sea into terrain
// colours.
//
// With `indexed`, a painter whose every pixel is one of at most 256 colours
// known beforehand lists them there (white among them, for the pixels it
// leaves alone; 256 greys in order when every colour is grey) and can then
// also paint indexed targets; otherwise `indexed` is left empty and the
// painter paints three-byte pixels only.
tRowPainter PrepareElevationPainter(tMapDraw& map, tColourTable* indexed = nullptr);
tRowPainter PrepareReflectancePainter(tMapDraw& map, tColourTable* indexed = nullptr);
tRowPainter PrepareSlopeOrAspectPainter(tMapDraw& map);
tRowPainter PrepareMapPainter(tMapDraw& map, tColourTable* indexed = nullptr);

// The 101-entry colour table of a slope map (slope in whole percent) for a
// SlopeColouring code; sets the slope category count setting.
std::array<tRGB, 101> SlopeColourTable(int slopeColouring);

// Worker threads of the painters: 0 (the default) uses every core.
void SetPainterThreads(int count);
// The workers a job of `lines` lines is shared among (1 for small jobs).
int PainterWorkers(int lines);

// Runs body(first, last) over [0, count) in blocks of lines shared by
// worker threads; between blocks the calling thread moves the progress
// window and tests the abort flag. False when aborted.
bool ForEachLineBlock(int count, const std::function<void(int, int)>& body);
// The same over the lines [first, last) of a picture of `total` lines of
// which `doneBefore` were painted earlier (for the progress window).
bool ForEachLineBlock(int first, int last, int total, int doneBefore,
                      const std::function<void(int, int)>& body);

}  // namespace tv
