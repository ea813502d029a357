// "Prepare Printer Image": the map area framed by a graduated lat/long
// border, in a picture 100 pixels wider and 60 higher than the map image.
#pragma once

#include <string>

#include "map/rgb_image.h"

namespace tv {

class tMapDraw;

// The graduation interval (degrees) for a latitude extent.
double BorderGraduation(double latExtent);

tRGBImage BuildPrinterImage(const tMapDraw& map, const tRGBImage& mapImage);
// Builds it and writes "working.bmp" in the run's private temporary folder;
// returns the path, empty when it could not be written.
std::string WritePrinterImage(const tMapDraw& map, const tRGBImage& mapImage);

// The whole factor a picture is magnified by to fill a page (at least 1),
// or the fraction it is shrunk by when it is larger than the page.
double QuickPrintScale(int imageWidth, int imageHeight, int pageWidth, int pageHeight);

}  // namespace tv
