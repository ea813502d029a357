/*
 * Turns the state of a map into text for the user: its size and sampling, corner positions,
 * printed size, measured distances and bearings, and the effect of a datum change. The functions
 * that take a map only read it. Positions given as pixels go through the map's own screen
 * conversions, so they need a map that has been drawn, while grid positions go straight to the
 * DEM. DatumShiftAt needs no map and works from two datum codes and a position.
 */
#include "map/map_info.h"

#include <cmath>
#include <cstdio>

#include "core/dem_dataset.h"
#include "geodesy/coord_text.h"
#include "geodesy/datum.h"
#include "geodesy/grid_reference.h"
#include "map/map_draw.h"
#include "map/colour_scales.h"
#include "map/map_tools.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// On a geographic DEM wider than the limit, the quadrant form of a bearing is left out of the
// messages.
bool QuadrantApplies(const tDEMDataSet& dem) {
  return !(dem.DEMHeader.IsLatLongBased() && dem.LongExtent > kQuadrantBearingLongExtent);
}

}  // namespace

std::string MapInformationText(const tMapDraw& map) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return "";
  // Adding 1 counts points instead of intervals: columns 0 to 1200 are 1201 points. A subset can
  // have fractional corners, so the counts are rounded for display.
  const double cols = map.GridColMax - map.GridColMin + 1, rows = map.GridRowMax - map.GridRowMin + 1;
  std::string t = "Screen Pixels: " + IntToText(map.MapWidth) + " x " + IntToText(map.MapHeight) + "\n";
  t += "Screen pixel size: " + DistanceText(map.MetresPerPixel) + "\n";
  t += std::string("DEM") + " points on map: " + IntToText(RoundEven(cols)) + " x " + IntToText(RoundEven(rows)) + "\n";
  // Compares map pixels with grid points. For 1001 by 501 points, a map of 1600 by 800 shows every
  // point 2.55 times, and one of 800 by 400 shows 63.8% of them.
  const double pixels = double(map.MapWidth) * map.MapHeight, points = cols * rows;
  if (pixels > points)
    t += "Every point appears " + FixedText(pixels / points, 0, 2) + " times";
  else
    t += FixedText(100 * pixels / points, 0, 1) + "% of points on map";
  t += "\n";
  if (dem->DEMHeader.IsLatLongBased())
    t += std::string("True") + " north at top of map";
  else
    t += "UTM grid (zone " + IntToText(dem->DEMHeader.UTMZone) + ")" + " north at top of map";
  t += "\nDisplay Datum: " + DatumNameOf(map.DisplayDatum.datumCode);
  t += "\nDEM native datum: " + DatumName(dem->DEMHeader.DatumIndex);
  return t;
}

// Without a DEM only the three heading lines come back, and a point that the map cannot convert is
// skipped.
std::vector<std::string> MapCornerLines(const tMapDraw& map) {
  std::vector<std::string> out = {"Current map window, corners and center:", std::string(44, '='),
                                  "Map margins not included"};
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return out;
  // Bitmap x includes the left margin, so it is added to every x. The right edge is l + w, one
  // past the last map pixel, which converts exactly to GridColMax.
  const int l = map.LeftMargin, w = map.MapWidth, h = map.MapHeight;
  struct P {
    const char* name;
    double x, y;
  };
  for (P p : {P{"NW corner", double(l), 0.0}, P{"NE corner", double(l + w), 0.0},
              P{"Center", l + w / 2.0, h / 2.0}, P{"SW corner", double(l), double(h)},
              P{"SE corner", double(l + w), double(h)}}) {
    const std::optional<tLatLongDeg> here = map.ScreenToLatLong({p.x, p.y});
    if (!here) continue;
    out.push_back(std::string(p.name) + ": " + LocationText(map.DisplayDatum, here->latDeg, here->lonDeg));
  }
  return out;
}

// Gives the size in inches of the whole image, margins included; w and h stay untouched on
// failure. Metres become feet, then inches, are divided by the scale and stretched by the margin's
// share: 12192 m at a scale of 24000 is 20 inches, and an image 1060 wide with a LeftMargin of 60
// makes that 21.2.
bool PrintedMapSize(const tMapDraw& map, int imageWidth, int imageHeight, double scale, double& w,
                    double& h) {
  if (!(scale > 0) || imageWidth <= map.LeftMargin || imageHeight <= map.BottomMargin) return false;
  w = (map.SECornerX - map.NWCornerX) / 0.3048 * 12 / scale * imageWidth / (imageWidth - map.LeftMargin);
  h = std::fabs((map.NWCornerY - map.SECornerY) / 0.3048 * 12 / scale * imageHeight /
                (imageHeight - map.BottomMargin));
  return true;
}

// The map must have a DEM, as the pointer is not tested. Distance and bearing come from the grid
// positions, dx and dy from the pixels, so the two can differ slightly. The caller keeps totalKm
// between segments and sets it to 0 for a new line.
std::string DistanceMessage(const tMapDraw& map, tGridPoint from, tPoint fromPixel, tGridPoint to,
                            tPoint toPixel, double& totalKm) {
  const tDEMDataSet& dem = *map.DEM();
  double km, bearing;
  DistanceAndBearing(dem, from.column, from.row, to.column, to.row, km, bearing);
  totalKm += km;
  const auto [e1, n1] =
      map.ScreenToUTM({double(fromPixel.x), double(fromPixel.y)}).value_or(tEastNorthM{});
  const auto [e2, n2] = map.ScreenToUTM({double(toPixel.x), double(toPixel.y)}).value_or(tEastNorthM{});
  std::string t = "Distance:  " + DistanceText(km * 1000) + "\n dx=" + DistanceText(e2 - e1) +
                  "   dy =" + DistanceText(n2 - n1) + "\nBearing:" + FixedText(bearing, 8, 1) + "\xB0   " +
                  (QuadrantApplies(dem) ? QuadrantBearing(bearing) : "") + "\n\n";
  // The difference is the length of the earlier segments, so the first segment shows no cumulative
  // line. A 3 km segment after one of 2 km shows 5 km.
  if (totalKm - km > 0.0001) t += "Cumulative: " + DistanceText(totalKm * 1000) + "\n\n";
  return t + "Add another segment";
}

// Needs a map with a DEM, like DistanceMessage; the distance is worked out but not shown.
std::string BearingMessage(const tMapDraw& map, double c1, double r1, double c2, double r2) {
  const tDEMDataSet& dem = *map.DEM();
  double km, bearing;
  DistanceAndBearing(dem, c1, r1, c2, r2, km, bearing);
  return "Bearing (Grid):" + FixedText(bearing, 8, 1) + "\xB0 grid\n" +
         (QuadrantApplies(dem) ? QuadrantBearing(bearing) : "") + "\n\nAnother";
}

std::string LiveMeasureText(const tMapDraw& map, double c1, double r1, double c2, double r2) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return "";
  double km, bearing;
  DistanceAndBearing(*dem, c1, r1, c2, r2, km, bearing);
  std::string t = "Distance " + DistanceText(km * 1000) + "   Bearing " + FixedText(bearing, 0, 1) + "\xB0";
  tAverageSlope slope;
  std::string reason;
  // When no slope can be found, the text simply ends after the bearing and the reason is dropped.
  if (AverageSlope(*dem, c1, r1, c2, r2, slope, reason))
    t += "   Slope " + FixedText(slope.percent, 0, 2) + "% (" + FixedText(slope.degrees, 0, 1) + "\xB0)";
  return t;
}

tDatumShift DatumShiftAt(const std::string& displayCode, const std::string& secondCode, double lat,
                         double lon) {
  tDatumShift out;
  // One zone, taken from the longitude, serves both datums, so the eastings compared below share a
  // central meridian.
  const int zone = UTMZoneOfLongitude(lon);
  tDatumRecord d1, d2;
  DefineDatum(displayCode, zone, d1);
  DefineDatum(secondCode, zone, d2);
  const int format = Settings().LatLongFormat;
  const tLatLongDeg second = MolodenskyShift({lat, lon}, d1, d2);
  out.lat2 = second.latDeg;
  out.lon2 = second.lonDeg;
  out.lines.push_back(d1.datumCode + ":   " + LatLongText(format, lat, lon) + "   " + LatLongToMGRS(d1, lat, lon));
  out.lines.push_back(d2.datumCode + ":   " + LatLongText(format, out.lat2, out.lon2) + "   " +
                      LatLongToMGRS(d2, out.lat2, out.lon2));
  // Reads the same latitude and longitude as if they were on the second datum and brings them to
  // the first. The distance from u1 is the error made by mixing up the datums.
  const tLatLongDeg p3 = MolodenskyShift({lat, lon}, d2, d1);
  const tEastNorthM u1 = LatLongToUTM(d1, {lat, lon});
  const tEastNorthM u3 = LatLongToUTM(d1, p3);
  out.llE = std::fabs(u1.eastingM - u3.eastingM);
  out.llN = std::fabs(u1.northingM - u3.northingM);
  // Does the same with the UTM coordinates: u1 is read on the second datum and brought back. A
  // northing does not tell its hemisphere, so the letter comes from lat, with the equator counted
  // as north.
  const tLatLongDeg p4 = UTMToLatLong(lat < 0 ? 'S' : 'N', d2, u1);
  const tLatLongDeg p5 = MolodenskyShift(p4, d2, d1);
  const tEastNorthM u5 = LatLongToUTM(d1, p5);
  out.utmE = std::fabs(u1.eastingM - u5.eastingM);
  out.utmN = std::fabs(u1.northingM - u5.northingM);
  auto line = [](const char* head, double dE, double dN) {
    char buf[160];
    // The total is the straight-line length of both parts: 30 m E and 40 m N give 50.0 m.
    std::snprintf(buf, sizeof buf, "%s%8.1f m E, %8.1f m N, %8.1f m total", head, dE, dN, std::hypot(dE, dN));
    return std::string(buf);
  };
  out.lines.push_back(line("Lat/long shift:", out.llE, out.llN));
  out.lines.push_back(line("UTM Shift:", out.utmE, out.utmN));
  return out;
}

}  // namespace tv
