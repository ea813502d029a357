/*
 * Draws the map area into a larger picture with a graduated border, and works out how far such a
 * picture is scaled to fit a page. The latitude extent picks one graduation interval, which then
 * sets the bars, ticks and labels of both axes. Positions go through the map's own projection, so
 * bars and ticks follow the map's pixels. The map pixels are copied in last, unscaled.
 */
#include "map/printer_image.h"

#include <algorithm>
#include <cmath>

#include "core/dem_dataset.h"
#include "geodesy/coord_text.h"
#include "map/canvas.h"
#include "map/image_files.h"
#include "map/map_draw.h"
#include "map/overlays.h"
#include "shell/paths.h"

namespace tv {

// Thresholds run from large to small and the first match wins. An extent of 3 degrees gives 0.5,
// so six intervals; 0.25 gives one minute, so fifteen.
double BorderGraduation(double d) {
  if (d >= 50) return 10;
  if (d >= 20) return 5;
  if (d >= 10) return 2;
  if (d >= 5) return 1;
  if (d >= 2.5) return 0.5;
  if (d >= 1) return 5.0 / 60;
  if (d >= 0.5) return 2.0 / 60;
  if (d >= 0.25) return 1.0 / 60;
  if (d >= 0.125) return 30.0 / 3600;
  if (d >= 0.05) return 15.0 / 3600;
  if (d >= 0.01) return 6.0 / 3600;
  if (d >= 0.005) return 3.0 / 3600;
  return 1.0 / 3600;
}

tRGBImage BuildPrinterImage(const tMapDraw& map, const tRGBImage& src) {
  const int w = map.MapWidth, h = map.MapHeight;
  tRGBImage out(src.Width() + 100, src.Height() + 60);
  tCanvas c(out);
  c.SetPen(kBlack, 1);
  // The two frames lie 4 pixels apart on every side. The columns left of 90 hold latitude labels,
  // the rows below h + 10 longitude labels.
  c.Frame(90, 0, w + 100, h + 10);
  c.Frame(94, 4, w + 96, h + 6);
  const double south = std::min(map.SELat, map.NWLat), north = std::max(map.SELat, map.NWLat);
  const double west = std::min(map.NWLong, map.SELong), east = std::max(map.NWLong, map.SELong);
  const double s = BorderGraduation(north - south);
  // The small tolerances keep intervals of exactly 1 degree or 1 minute in the coarser format
  // despite rounding.
  const int format = s > 0.99999 ? 3 : (s > 1.0 / 60 - 0.0001 ? 4 : 5);
  // Map pixel of a lat/long, shifted into the frame as the map image is.
  auto at = [&](double lat, double lon, int& x, int& y) {
    const std::optional<tPoint> pixel = LatLongToScreen(map, {lat, lon});
    if (!pixel) return false;
    // Clamping keeps x within 95 to w + 95, so a point projected just off the map still meets the
    // frame.
    x = std::clamp(pixel->x, map.LeftMargin, map.LeftMargin + w) - map.LeftMargin + 95;
    y = std::clamp(pixel->y, 0, h) + 5;
    return true;
  };
  tFont font;
  const int th = TextHeight(font);
  // Left and right edges: latitude bars.
  for (double v = std::round(south / s) * s; v < north; v += 2 * s) {
    int x0, y0, x1, y1;
    // The start is rounded to a multiple of s and can fall below south, so the bar is cut to the
    // map. Stepping by 2 * s leaves every other interval blank.
    if (!at(std::max(v, south), west, x0, y0) || !at(std::min(v + s, north), west, x1, y1)) continue;
    c.FillRect(90, std::min(y0, y1), 95, std::max(y0, y1) + 1, kBlack);
    int x2, y2, x3, y3;
    if (at(std::max(v, south), east, x2, y2) && at(std::min(v + s, north), east, x3, y3))
      c.FillRect(w + 95, std::min(y2, y3), w + 100, std::max(y2, y3) + 1, kBlack);
  }
  for (double v = std::round(south / s) * s; v <= north; v += s) {
    int x, y;
    if (v < south || !at(v, west, x, y)) continue;
    c.Line(85, y, 90, y);
    const std::string t = LatText(format, v);
    c.DrawText(85 - TextWidth(t, font), y - th / 2, t, font);
  }
  // Bottom and top edges: longitude bars.
  for (double v = std::round(west / s) * s; v < east; v += 2 * s) {
    int x0, y0, x1, y1;
    if (at(south, std::max(v, west), x0, y0) && at(south, std::min(v + s, east), x1, y1))
      c.FillRect(std::min(x0, x1), h + 6, std::max(x0, x1) + 1, h + 11, kBlack);
    if (at(north, std::max(v, west), x0, y0) && at(north, std::min(v + s, east), x1, y1))
      c.FillRect(std::min(x0, x1), 1, std::max(x0, x1) + 1, 6, kBlack);
  }
  int lastEnd = -1000;
  for (double v = std::round(west / s) * s; v <= east; v += s) {
    int x, y;
    if (v < west || !at(south, v, x, y)) continue;
    c.Line(x, h + 10, x, h + 15);
    const std::string t = LongText(format, v);
    // A label that would touch the previous one is dropped, but its tick stays.
    if (x - 5 <= lastEnd) continue;
    c.DrawText(x - 5, h + 16, t, font);
    lastEnd = x - 5 + TextWidth(t, font);
  }
  // The map area itself, unscaled.
  for (int y = 0; y < h && y < src.Height(); ++y)
    for (int x = 0; x < w; ++x) out.Set(95 + x, 5 + y, src.Get(map.LeftMargin + x, y));
  return out;
}

std::string WritePrinterImage(const tMapDraw& map, const tRGBImage& mapImage) {
  // The name is fixed, so a later call in the same run replaces the earlier picture.
  const std::string path = TempFolder() + "working.bmp";
  return WriteBMP(path, BuildPrinterImage(map, mapImage)) ? path : "";
}

double QuickPrintScale(int iw, int ih, int pw, int ph) {
  if (iw <= 0 || ih <= 0 || pw <= 0 || ph <= 0) return 1;
  // Shrinking takes the tighter ratio: 2000 x 500 on a 1000 x 1000 page gives 0.5. Enlarging
  // divides whole numbers: 300 x 200 on 1000 x 900 gives min(3, 4) = 3.
  if (iw > pw || ih > ph) return std::min(double(pw) / iw, double(ph) / ih);
  return std::max(1, std::min(pw / iw, ph / ih));
}

}  // namespace tv
