// The map window's information texts: "Info", "Map window corners and
// center", "Printed map size", and the messages of the two-point tools.
#pragma once

#include <string>
#include <vector>

#include "core/grid_point.h"
#include "map/canvas.h"

namespace tv {

class tMapDraw;

std::string MapInformationText(const tMapDraw& map);
std::vector<std::string> MapCornerLines(const tMapDraw& map);

// Printed width and height (inches) at 1:scale; false for a scale of 0 or
// less.
bool PrintedMapSize(const tMapDraw& map, int imageWidth, int imageHeight, double scale,
                    double& widthInches, double& heightInches);

// The distance tool's message (without the final question) for a segment
// between two grid points and the bitmap pixels they were picked at, the
// running total in km kept by the caller.
std::string DistanceMessage(const tMapDraw& map, tGridPoint from, tPoint fromPixel, tGridPoint to,
                            tPoint toPixel, double& totalKm);
std::string BearingMessage(const tMapDraw& map, double c1, double r1, double c2, double r2);

// One line for the status bar while a two-point tool waits for its second
// point: distance, grid bearing and average slope from the first point
// (c1, r1) to the pointer (c2, r2); the slope is left out where either
// elevation is missing or the points coincide.
std::string LiveMeasureText(const tMapDraw& map, double c1, double r1, double c2, double r2);

// The datum shift tool at (lat, lon) read in `display`: the position in
// both datums, and how far the same lat/long (and the same UTM
// coordinates) lie apart when read in the two datums.
struct tDatumShift {
  double lat2 = 0, lon2 = 0;        // the point in the second datum
  double llE = 0, llN = 0;          // lat/long shift, m
  double utmE = 0, utmN = 0;        // UTM shift, m
  std::vector<std::string> lines;   // the four lines of the message
};
struct tDatumRecord;
tDatumShift DatumShiftAt(const std::string& displayCode, const std::string& secondCode, double latDeg,
                         double lonDeg);

}  // namespace tv
