#include "map/overlays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/dem_dataset.h"
#include "geodesy/coord_text.h"
#include "geodesy/datum.h"
#include "geodesy/grid_reference.h"
#include "map/colour_scales.h"
#include "map/contours.h"
#include "map/map_draw.h"
#include "map/painters.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

// Zeros are stripped only when there is a decimal point, so 100 with no decimals keeps its zeros.
// With 3 decimals, 2.5 goes from "2.500" to "2.5", and 2 loses the point as well.
std::string TrimmedReal(double v, int decimals) {
  std::string s = FixedText(v, 0, decimals);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small negative such as -0.0004 at 3 decimals rounds to "-0.000" and is trimmed to "-0"; the
  // sign is dropped here.
  if (s == "-0") s = "0";
  return s;
}

namespace {

constexpr tRGB kPurple{128, 0, 128};
// A DEM this coarse (column spacing, m) gets no UTM grid.
constexpr double kUTMGridMaxSpacing = 500;

// The datum the map's lat/long are read in: the display datum, except on a
// DEM with a projection of its own, whose positions are in the DEM's datum
// (a grid in another datum is shifted onto it, so that the National Grid's
// OSGB36 map carries the WGS84 grid where WGS84 puts it).
const tDatumRecord& MapDatum(const tMapDraw& map) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem || !dem->DEMProjection) return map.DisplayDatum;
  // The datums a DEM header names by index are built into the tables; a
  // datum without one (the National Grid's) is read as the display datum.
  const std::string code = DatumCodeOfIndex(dem->DEMHeader.DatumIndex);
  // No second record is needed when the DEM names no datum or the same one, so the caller gets the
  // map's own record and sees later changes to it.
  if (code.empty() || code == map.DisplayDatum.datumCode) return map.DisplayDatum;
  // Drawing asks for it per point: the record is defined once per code.
  static tDatumRecord cached = [] {
    tDatumRecord none;
    none.datumCode.clear();
    return none;
  }();
  // The static record is shared by all maps. A reference returned earlier shows the new datum once
  // a DEM with another code has been asked about, so callers use it at once and do not keep it.
  if (cached.datumCode != code) DefineDatum(code, map.DisplayDatum.zone, cached);
  return cached;
}

// The lat/long of a point of `datum` shifted into the map's datum when
// they differ.
void IntoDisplayDatum(const tMapDraw& map, const tDatumRecord& datum, double& lat, double& lon) {
  const tDatumRecord& into = MapDatum(map);
  if (datum.datumCode == into.datumCode) return;
  const tLatLongDeg shifted = MolodenskyShift({lat, lon}, datum, into);
  lat = shifted.latDeg;
  lon = shifted.lonDeg;
}

void FromDisplayDatum(const tMapDraw& map, const tDatumRecord& datum, double& lat, double& lon) {
  const tDatumRecord& from = MapDatum(map);
  if (datum.datumCode == from.datumCode) return;
  const tLatLongDeg shifted = MolodenskyShift({lat, lon}, from, datum);
  lat = shifted.latDeg;
  lon = shifted.lonDeg;
}

// False without a DEM as well as for kDatumRect, so callers that have passed this test know that
// map.DEM() is not null.
bool GridsApply(const tMapDraw& map) {
  const tDEMDataSet* dem = map.DEM();
  return dem && dem->DEMHeader.DatumIndex != kDatumRect;
}

// The lat/long box of the map area, from points along its border: on a DEM
// with a projection of its own the meridians and parallels lean, and the
// corners alone do not bound them.
struct LatLongBox {
  // The limits start reversed, so the first point sets all four through min and max. West and east
  // are always updated together with south and north, which is why Empty needs to look at the
  // longitudes only.
  double west = 1e300, east = -1e300, south = 1e300, north = -1e300;
  bool Empty() const { return east < west; }
};

// Calls f(lat, lon) for points along the border of the map area.
template <class F>
void ForEachBorderPoint(const tMapDraw& map, F f) {
  const int samples = 16;
  for (int i = 0; i <= samples; ++i)
    for (int side = 0; side < 4; ++side) {
      const double t = double(i) / samples;
      double px = map.LeftMargin, py = 0;
      switch (side) {
        case 0: px += t * map.MapWidth; break;
        case 1: px += t * map.MapWidth; py = map.MapHeight; break;
        case 2: py = t * map.MapHeight; break;
        default: px += map.MapWidth; py = t * map.MapHeight; break;
      }
      if (const std::optional<tLatLongDeg> here = map.ScreenToLatLong({px, py}))
        f(here->latDeg, here->lonDeg);
    }
}

LatLongBox MapLatLongBox(const tMapDraw& map) {
  LatLongBox b;
  ForEachBorderPoint(map, [&](double lat, double lon) {
    b.west = std::min(b.west, lon);
    b.east = std::max(b.east, lon);
    b.south = std::min(b.south, lat);
    b.north = std::max(b.north, lat);
  });
  return b;
}

}  // namespace

std::optional<tPoint> LatLongToScreen(const tMapDraw& map, tLatLongDeg position) {
  const double lat = position.latDeg, lon = position.lonDeg;
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return std::nullopt;
  if (dem->DEMProjection) {
    // The projection may not show every point (beyond a cone's apex, a
    // hemisphere's horizon): such a point has no place on the map.
    const auto plane = dem->DEMProjection->Forward({lat * kDegToRad, lon * kDegToRad});
    if (!plane || !std::isfinite(plane->eastingM) || !std::isfinite(plane->northingM))
      return std::nullopt;
  }
  const tGridPoint g = dem->LatLongToGrid(position);
  if (!std::isfinite(g.column) || !std::isfinite(g.row)) return std::nullopt;
  const double fx = (g.column - map.GridColMin) * map.PixelsPerCol,
               fy = (map.GridRowMax - g.row) * map.PixelsPerRow;
  if (std::fabs(fx) > 1e8 || std::fabs(fy) > 1e8) return std::nullopt;
  return map.GridToScreen(g);
}

// Small scales are classed by units of 50,000 and the rest by units of 1,000. A scale of 100,000
// gives n = 2 and lines every 2,000 m. A scale of 24,000 gives n = 0, so it falls through to k =
// 24 and gets 1,000 m, while 5,000 gives k = 5 and 250 m.
double AutoUTMGridSpacing(double nominalScale) {
  const long n = RoundEven(nominalScale / 50000);
  if (n > 25) return 50000;
  if (n == 1) return 1000;
  if (n >= 2 && n <= 5) return 2000;
  if (n >= 6 && n <= 9) return 5000;
  if (n >= 10 && n <= 15) return 10000;
  if (n >= 16) return 20000;
  const long k = RoundEven(nominalScale / 1000);
  if (k < 2) return 100;
  if (k <= 5) return 250;
  if (k <= 10) return 500;
  return 1000;
}

// Both the extent and the result are in degrees, with the finer steps written as minutes over 60.
// An extent of 0.125 degrees gets one-minute steps, about 7 lines, and one of 4 degrees gets
// 1-degree steps. The tests run upwards, so each one relies on those before it having failed.
double AutoLatLongGridSpacing(double d) {
  if (d < 0.05) return 1.0 / 120;
  if (d < 0.15) return 1.0 / 60;
  if (d < 0.495) return 2.5 / 60;
  if (d < 0.95) return 5.0 / 60;
  if (d < 2.5) return 0.5;
  if (d < 5) return 1;
  if (d < 10) return 2;
  if (d < 25) return 5;
  return 10;
}

// ---- UTM grid -------------------------------------------------------------------

namespace {

struct UTMRange {
  // Reversed limits again: maxE below minE means that no border point could be converted, and the
  // drawing functions return on it.
  double minE = 1e300, maxE = -1e300, minN = 1e300, maxN = -1e300;
  char hemisphere = 'N';
};

// The map area's extent in the UTM zone of `datum`: the border of the map
// sampled and converted, so that a zone other than the DEM's gets its own
// range.
UTMRange RangeInZone(const tMapDraw& map, const tDatumRecord& datum) {
  UTMRange r;
  ForEachBorderPoint(map, [&](double lat, double lon) {
    FromDisplayDatum(map, datum, lat, lon);
    const auto [e, n] = LatLongToUTM(datum, {lat, lon});
    if (lat < 0) r.hemisphere = 'S';
    r.minE = std::min(r.minE, e);
    r.maxE = std::max(r.maxE, e);
    r.minN = std::min(r.minN, n);
    r.maxN = std::max(r.maxN, n);
  });
  return r;
}

bool UTMPointToScreen(const tMapDraw& map, const tDatumRecord& datum, char hemisphere, double e,
                      double n, tPoint& p) {
  auto [lat, lon] = UTMToLatLong(hemisphere, datum, {e, n});
  IntoDisplayDatum(map, datum, lat, lon);
  const std::optional<tPoint> pixel = LatLongToScreen(map, {lat, lon});
  if (!pixel) return false;
  p = *pixel;
  return true;
}

std::string TwoDigitKm(double v) {
  char buf[32];
  // The number is padded to 12 characters so that positions 10 and 11 are always its last two. A
  // northing of 4,512,000 m gives 4512 and the label "12"; 5,000 m gives a blank and "5".
  std::snprintf(buf, sizeof buf, "%12ld", RoundEven(v / 1000));
  return std::string(buf).substr(10, 2);
}

// Accepts values within about half a metre of a whole kilometre, to absorb rounding in coordinates
// built by adding the spacing. 4,511,999.6 gives a remainder of 0.0001 and passes; 4,512,250 gives
// 0.2505 and fails.
bool WholeKm(double v) { return std::fabs(std::fmod(v / 1000 + 0.0005, 1.0)) < 0.001; }

// More lines at spacing `s` than the picture has pixels.
bool TooDense(const tMapDraw& map, const UTMRange& range, double s) {
  return (range.maxE - range.minE) / s > map.MapWidth || (range.maxN - range.minN) / s > map.MapHeight;
}

// The grid and its labels share one spacing: the chosen one, or the one the
// scale suggests when the chosen one would be no grid.
double UTMLineSpacing(const tMapDraw& map, const UTMRange& range) {
  // A chosen spacing below 1 m counts as not chosen. The automatic spacing returned as the
  // fallback is not tested here, which is why DrawUTMGrid calls TooDense again on the result.
  const double s =
      map.UTMGridSpacing >= 1 ? map.UTMGridSpacing : AutoUTMGridSpacing(map.NominalScale);
  return TooDense(map, range, s) ? AutoUTMGridSpacing(map.NominalScale) : s;
}

}  // namespace

void DrawUTMGrid(tMapDraw& map, tCanvas& canvas, const tDatumRecord& datum, tRGB colour,
                 int width) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem || !GridsApply(map)) return;
  const UTMRange range = RangeInZone(map, datum);
  if (range.maxE < range.minE) return;
  const double s = UTMLineSpacing(map, range);
  if (TooDense(map, range, s)) return;
  canvas.SetPen(colour, width);
  // The first square starts at the multiple of s at or below the range, so that the map's left and
  // bottom edges are covered: with s = 1,000, an easting of 412,300 starts at 412,000. The ends
  // are rounded up past the next whole kilometre for the same reason.
  const double y0 = std::trunc(range.minN / s) * s, x0 = std::trunc(range.minE / s) * s;
  const double yEnd = (std::trunc(range.maxN / 1000) + 1) * 1000;
  const double xEnd = (std::trunc(range.maxE / 1000) + 1) * 1000;
  const int kPerSide = 10;
  std::vector<tPoint> square;
  for (double y = y0; y < yEnd; y += s)
    for (double x = x0; x < xEnd; x += s) {
      square.clear();
      bool ok = true;
      // The corners go round the square in order, so each side runs from corner `side` to corner
      // `nx`. Ten points per side let the lines bend with the projection. The far corner is left
      // to the next side, giving 40 points with no repeats.
      const double cx[4] = {x, x + s, x + s, x}, cy[4] = {y, y, y + s, y + s};
      for (int side = 0; side < 4 && ok; ++side) {
        const int nx = (side + 1) % 4;
        for (int k = 0; k < kPerSide && ok; ++k) {
          const double f = double(k) / kPerSide;
          tPoint p;
          ok = UTMPointToScreen(map, datum, range.hemisphere, cx[side] + f * (cx[nx] - cx[side]),
                                cy[side] + f * (cy[nx] - cy[side]), p);
          square.push_back(p);
        }
      }
      // One point without a screen position drops the whole square, since an outline missing a
      // point would cut across the map.
      if (ok) canvas.Polyline(square, true);
    }
}

namespace {

// Takes the box of a margin label when it lies within the picture and clear
// of everything placed in the margins so far; a label that would collide
// or be cut by the picture's edge is left out.
bool TakeMarginBox(tMapDraw& map, tMarginBox box) {
  if (box.x0 < 0 || box.y0 < 0 || box.x1 > map.LeftMargin + map.MapWidth ||
      box.y1 > map.MapHeight + map.BottomMargin)
    return false;
  for (const tMarginBox& placed : map.MarginBoxes)
    if (placed.Overlaps(box)) return false;
  map.MarginBoxes.push_back(std::move(box));
  return true;
}

}  // namespace

void DrawUTMLabels(tMapDraw& map, tCanvas& canvas, const tDatumRecord& datum) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem || !GridsApply(map)) return;
  const UTMRange range = RangeInZone(map, datum);
  if (range.maxE < range.minE) return;
  const double s = UTMLineSpacing(map, range);
  const ProgramSettings& st = Settings();
  tFont font;
  const int th = TextHeight(font);
  const double midE = (range.minE + range.maxE) / 2, midN = (range.minN + range.maxN) / 2;
  for (double y = std::ceil(range.minN / s) * s; y <= range.maxN + s; y += s) {
    if (!st.FullUTMLabels && !WholeKm(y)) continue;
    // Where the northing line meets the map's left edge.
    tPoint a, b;
    if (!UTMPointToScreen(map, datum, range.hemisphere, range.minE, y, a) ||
        !UTMPointToScreen(map, datum, range.hemisphere, midE, y, b))
      continue;
    int py = a.y;
    if (b.x != a.x) py = int(std::lround(a.y + double(b.y - a.y) * (map.LeftMargin - a.x) / (b.x - a.x)));
    if (py < 0 || py >= map.MapHeight) continue;
    if (st.FullUTMLabels) {
      const std::string t = IntToText(RoundEven(y));
      const int w = TextWidth(t, font);
      const int x = map.LeftMargin > 0 ? std::max(1, map.LeftMargin - 4 - th) : 1;
      if (!TakeMarginBox(map, {x, py - w / 2, x + th, py + w / 2 + 1, "northing " + t})) continue;
      canvas.DrawTextUp(x, py + w / 2, t, font);
    } else {
      const std::string t = TwoDigitKm(y);
      const int w = TextWidth(t, font);
      const int x = map.LeftMargin > 0 ? map.LeftMargin - 4 - w : 1;
      // A label cut by the top edge reads wrong.
      if (!TakeMarginBox(map, {x, py - th / 2, x + w, py - th / 2 + th, "northing " + t})) continue;
      canvas.DrawText(x, py - th / 2, t, font);
    }
  }
  for (double x = std::ceil(range.minE / s) * s; x <= range.maxE + s; x += s) {
    if (!st.FullUTMLabels && !WholeKm(x)) continue;
    tPoint a, b;
    if (!UTMPointToScreen(map, datum, range.hemisphere, x, range.minN, a) ||
        !UTMPointToScreen(map, datum, range.hemisphere, x, midN, b))
      continue;
    int px = a.x;
    if (b.y != a.y) px = int(std::lround(a.x + double(b.x - a.x) * (map.MapHeight - a.y) / (b.y - a.y)));
    if (px < map.LeftMargin || px >= map.LeftMargin + map.MapWidth) continue;
    const std::string t = st.FullUTMLabels ? IntToText(RoundEven(x)) : TwoDigitKm(x);
    const int w = TextWidth(t, font);
    const int ty = map.BottomMargin > 0 ? map.MapHeight + 4 : map.MapHeight - th - 1;
    // Two labels a few pixels apart: the second is left out.
    if (!TakeMarginBox(map, {px - w / 2 - 3, ty, px - w / 2 + w + 3, ty + th, "easting " + t})) continue;
    canvas.DrawText(px - w / 2, ty, t, font);
  }
}

// ---- lat/long grid -----------------------------------------------------------

namespace {

struct LatLongGridFrame {
  double west, east, south, north, s;
  int format;
};

LatLongGridFrame LatLongFrame(const tMapDraw& map) {
  LatLongGridFrame f;
  // The automatic spacing follows the longitude extent between the map's
  // corners; the lines drawn cover the whole map area.
  const double d = std::fabs(map.SELong - map.NWLong);
  const LatLongBox box = MapLatLongBox(map);
  // The corners are merged with the sampled border, so the range stays usable even when no border
  // point could be converted and the box is still reversed.
  f.west = std::min({map.NWLong, map.SELong, box.west});
  f.east = std::max({map.NWLong, map.SELong, box.east});
  f.south = std::min({map.NWLat, map.SELat, box.south});
  f.north = std::max({map.NWLat, map.SELat, box.north});
  // A spacing of practically zero means automatic. A chosen spacing finer than one line per pixel
  // is replaced by the automatic one, which also keeps the nested loops over the grid from running
  // away.
  f.s = map.LatLongGridSpacing >= 0.000001 ? map.LatLongGridSpacing : AutoLatLongGridSpacing(d);
  if ((f.east - f.west) / f.s > map.MapWidth || (f.north - f.south) / f.s > map.MapHeight)
    f.s = AutoLatLongGridSpacing(d);
  // The limits sit just under 1 degree and 1 minute, so that rounding cannot push those spacings
  // into the finer format. One minute (1/60) is above 1/61 and takes format 4, while 1/120 takes
  // format 5.
  f.format = f.s > 0.99 ? 3 : (f.s > 1.0 / 61 ? 4 : 5);
  return f;
}

}  // namespace

// The right and bottom limits are exclusive. There is a left and a bottom margin but none at the
// top, so y is measured from 0.
bool InMapArea(const tMapDraw& map, int x, int y) {
  return x >= map.LeftMargin && x < map.LeftMargin + map.MapWidth && y >= 0 && y < map.MapHeight;
}

void DrawLatLongGrid(tMapDraw& map, tCanvas& canvas) {
  if (!GridsApply(map)) return;
  const ProgramSettings& st = Settings();
  const LatLongGridFrame f = LatLongFrame(map);
  const bool second = st.SecondaryGrid && map.SecondDatum.datumCode != map.DisplayDatum.datumCode;
  auto cross = [&](int x, int y, tRGB c, int w) {
    canvas.SetPen(c, w);
    canvas.Line(x - 5, y, x + 5, y);
    canvas.Line(x, y - 5, x, y + 5);
  };
  for (double lat = std::ceil(f.south / f.s - 1e-9) * f.s; lat <= f.north + 1e-9; lat += f.s)
    for (double lon = std::ceil(f.west / f.s - 1e-9) * f.s; lon <= f.east + 1e-9; lon += f.s) {
      // The nominal lat/long read in the display datum.
      double laP = lat, loP = lon;
      IntoDisplayDatum(map, map.DisplayDatum, laP, loP);
      const std::optional<tPoint> at = LatLongToScreen(map, {laP, loP});
      if (!at || !InMapArea(map, at->x, at->y)) continue;
      if (second) {
        // The same nominal lat/long read in the secondary datum.
        double la = lat, lo = lon;
        IntoDisplayDatum(map, map.SecondDatum, la, lo);
        if (const std::optional<tPoint> at2 = LatLongToScreen(map, {la, lo}))
          cross(at2->x, at2->y, ColourFromValue(st.SecondaryGridColour), std::max<int>(1, st.SecondaryGridWidth));
      }
      cross(at->x, at->y, ColourFromValue(st.GridColour), std::max<int>(1, st.GridWidth));
    }
}

void DrawLatLongLabels(tMapDraw& map, tCanvas& canvas) {
  if (!GridsApply(map)) return;
  const ProgramSettings& st = Settings();
  if (!st.LatLongLabels) return;
  const LatLongGridFrame f = LatLongFrame(map);
  tFont font;
  const int th = TextHeight(font);
  if (map.LeftMargin > 0)
    for (double lat = std::ceil(f.south / f.s - 1e-9) * f.s; lat <= f.north + 1e-9; lat += f.s) {
      // A label cut by the top edge reads wrong.
      const std::optional<tPoint> at = LatLongToScreen(map, {lat, (f.west + f.east) / 2});
      if (!at || at->y >= map.MapHeight) continue;
      const int y = at->y;
      const std::string t = LatText(f.format, lat);
      if (!TakeMarginBox(map, {1, y - 5 - th, 1 + TextWidth(t, font), y - 5, "latitude " + t})) continue;
      canvas.DrawText(1, y - 5 - th, t, font);
    }
  if (st.ColourLegend) {
    int lastX = -1000;
    for (double lon = std::ceil(f.west / f.s - 1e-9) * f.s; lon <= f.east + 1e-9; lon += f.s) {
      const std::optional<tPoint> at = LatLongToScreen(map, {(f.north + f.south) / 2, lon});
      if (!at) continue;
      const int x = at->x;
      if (x < map.LeftMargin || x >= map.LeftMargin + map.MapWidth) continue;
      const int start = x - 18;
      if (start < lastX + 100) continue;
      // Under the easting labels when both grids are labelled.
      const int ty = map.MapHeight + 5 + (st.MapGridKind == kMapGridBoth && st.UTMLabels ? th + 2 : 0);
      const std::string t = LongText(f.format, lon);
      if (!TakeMarginBox(map, {start, ty, start + TextWidth(t, font), ty + th, "longitude " + t})) continue;
      canvas.DrawText(start, ty, t, font);
      lastX = start;
    }
  }
}

// ---- MGRS ------------------------------------------------------------------------

namespace {

struct ZoneCell {
  // Southern, northern, western and eastern edges in degrees.
  double lat0, lat1, lon0, lon1;
};

std::vector<ZoneCell> GridZoneCells(double south, double north, double west, double east) {
  std::vector<ZoneCell> cells;
  for (double lat = -80; lat < 84; lat += 8) {
    // Bands are 8 degrees high except the northernmost, which runs from 72 to 84.
    const double top = lat >= 72 ? 84 : lat + 8;
    if (top < south || lat > north) continue;
    for (double lon = -180; lon < 180; lon += 6) {
      std::vector<std::pair<double, double>> spans = {{lon, lon + 6}};
      // The irregular zones off Norway: in the band from 56 N, zone 31 is cut to 0..3 E and zone
      // 32 widened to 3..12 E.
      if (lat == 56 && lon == 0) spans = {{0, 3}};
      if (lat == 56 && lon == 6) spans = {{3, 12}};
      if (lat == 72 && lon >= 0 && lon < 42) {
        spans.clear();
        if (lon == 0) spans = {{0, 9}, {9, 21}, {21, 33}, {33, 42}};
      }
      for (auto [a, b] : spans) {
        // The comparisons are strict, so a cell that merely touches the range is kept.
        if (b < west || a > east) continue;
        cells.push_back({lat, top, a, b});
      }
      if (lat >= 72 && lon == 0) lon = 36;  // the four wide cells replace 0..42 E
    }
    // The top band already reaches 84, so the loop must end here; another step of 8 would add a
    // second row of cells from 80 to 84.
    if (lat >= 72) break;
  }
  return cells;
}

}  // namespace

void DrawMGRSZones(tMapDraw& map, tCanvas& canvas) {
  if (!GridsApply(map)) return;
  const LatLongBox box = MapLatLongBox(map);
  if (box.Empty()) return;
  const double west = box.west, east = box.east, south = box.south, north = box.north;
  canvas.SetPen(kPurple, 3);
  for (const ZoneCell& c : GridZoneCells(south, north, west, east)) {
    std::vector<tPoint> outline;
    const int n = 24;
    bool ok = true;
    auto add = [&](double lat, double lon) {
      tPoint p;
      if (ok) {
        const std::optional<tPoint> at = LatLongToScreen(map, {lat, lon});
        ok = at.has_value();
        if (ok) p = *at;
      }
      outline.push_back(p);
    };
    for (int i = 0; i < n; ++i) add(c.lat0, c.lon0 + (c.lon1 - c.lon0) * i / n);
    for (int i = 0; i < n; ++i) add(c.lat0 + (c.lat1 - c.lat0) * i / n, c.lon1);
    for (int i = 0; i < n; ++i) add(c.lat1, c.lon1 - (c.lon1 - c.lon0) * i / n);
    for (int i = 0; i < n; ++i) add(c.lat1 - (c.lat1 - c.lat0) * i / n, c.lon0);
    if (!ok) continue;
    canvas.Polyline(outline, true);
    const std::optional<tPoint> a = LatLongToScreen(map, {c.lat0, c.lon0});
    if (!a) continue;
    const std::optional<tPoint> b = LatLongToScreen(map, {c.lat1, c.lon1});
    if (!b) continue;
    const int xa = a->x, ya = a->y, xb = b->x, yb = b->y;
    const int cellWidth = std::abs(xb - xa);
    if (cellWidth <= 24) continue;
    tFont font;
    font.mono = true;
    font.colour = kPurple;
    font.points = 8;
    while (TextWidth("60W", tFont{font.points + 1, false, true, kPurple}) < cellWidth - 10 &&
           font.points < 72)
      ++font.points;
    const std::string label = GridZoneDesignator(c.lat0 + 0.5, c.lon0 + 0.5);
    const int w = TextWidth(label, font), h = TextHeight(font);
    canvas.DrawText((xa + xb) / 2 - w / 2, (ya + yb) / 2 - h / 2, label, font);
  }
}

void DrawMGRS100kSquares(tMapDraw& map, tCanvas& canvas) {
  if (!GridsApply(map)) return;
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return;
  const std::optional<tLatLongDeg> centre =
      map.ScreenToLatLong({map.LeftMargin + map.MapWidth / 2.0, map.MapHeight / 2.0});
  if (!centre) return;
  tDatumRecord datum = map.DisplayDatum;
  SetUTMZone(datum, UTMZoneOfLongitude(centre->lonDeg));
  const UTMRange range = RangeInZone(map, datum);
  const double s = 100000;
  if ((range.maxE - range.minE) / s > 200 || (range.maxN - range.minN) / s > 200) return;
  canvas.SetPen(kPurple, 2);
  tFont font;
  font.colour = kPurple;
  for (double y = std::floor(range.minN / s) * s; y < range.maxN; y += s)
    for (double x = std::floor(range.minE / s) * s; x < range.maxE; x += s) {
      std::vector<tPoint> sq;
      bool ok = true;
      const double cx[4] = {x, x + s, x + s, x}, cy[4] = {y, y, y + s, y + s};
      for (int side = 0; side < 4 && ok; ++side)
        for (int k = 0; k < 10 && ok; ++k) {
          tPoint p;
          const int nx = (side + 1) % 4;
          ok = UTMPointToScreen(map, datum, range.hemisphere, cx[side] + (cx[nx] - cx[side]) * k / 10,
                                cy[side] + (cy[nx] - cy[side]) * k / 10, p);
          sq.push_back(p);
        }
      if (!ok) continue;
      canvas.Polyline(sq, true);
      const std::string ref = UTMToMGRS(range.hemisphere, 2, datum, {x + s / 2, y + s / 2});
      // The reference is zone, band, two letters and digits: the letters
      // name the square.
      if (ref.size() < 4) continue;
      const std::string letters = ref.substr(ref.size() - 4, 2);
      tPoint c;
      if (!UTMPointToScreen(map, datum, range.hemisphere, x + s / 2, y + s / 2, c)) continue;
      canvas.DrawText(c.x - TextWidth(letters, font) / 2, c.y - TextHeight(font) / 2, letters, font);
    }
}

// ---- scale bar --------------------------------------------------------------------

bool ScaleBarFor(double W, int mapWidth, tScaleBar& bar) {
  // Written as negated comparisons so that a NaN width is refused too.
  if (!(W <= 7500) || !(W >= 0.001) || mapWidth <= 0) return false;
  // Each row holds the least map width and the bar length for it, both in km, from large to small;
  // the first row that fits wins. A map 12 km wide takes a 5 km bar, and at 600 pixels each block
  // is 0.2 * 5 / 12 * 600 = 50 pixels. Widths below 0.01 km match no row and keep the 1 m bar.
  static const double kSteps[][2] = {{5000, 2500}, {2500, 1000}, {1000, 500}, {500, 250},
                                     {200, 100},   {100, 50},    {50, 25},    {20, 10},
                                     {10, 5},      {4, 2.5},     {2, 1},      {1, 0.5},
                                     {0.5, 0.25},  {0.2, 0.1},   {0.1, 0.05}, {0.05, 0.01},
                                     {0.01, 0.005}};
  double L = 0.001;
  for (const auto& st : kSteps)
    if (W >= st[0]) {
      L = st[1];
      break;
    }
  bar.lengthKm = L;
  bar.blockPixels = 0.2 * L / W * mapWidth;
  bar.label = L > 1 ? TrimmedReal(L, 3) + " km" : TrimmedReal(L * 1000, 3) + " m";
  return true;
}

bool DrawScaleBar(tMapDraw& map, tCanvas& canvas, int x, int y, tMarginBox* drawn) {
  tScaleBar bar;
  if (!ScaleBarFor(map.MapWidth * map.MetresPerPixel / 1000, map.MapWidth, bar)) return false;
  const double s = bar.blockPixels;
  tFont font;
  const int tw = TextWidth(bar.label, font);
  canvas.SetPen(kBlack, 1);
  canvas.Rectangle(x - 5, y + 5, x + tw + int(std::lround(5 * s)) + 10, y + 29, kWhite);
  if (drawn) *drawn = {x - 5, y + 5, x + tw + int(std::lround(5 * s)) + 11, y + 30, "scale bar"};
  canvas.FillRect(x, y + 14, x + int(std::lround(5 * s)), y + 22, kWhite);
  for (int i = 1; i <= 5; ++i) {
    if (i % 2 == 0) continue;  // white blocks are the bar's own white
    const int top = y + 14;
    canvas.FillRect(x + int(std::lround((i - 1) * s)), top, x + int(std::lround(i * s)), top + 5, kBlack);
  }
  for (int i = 2; i <= 5; i += 2)
    canvas.FillRect(x + int(std::lround((i - 1) * s)), y + 17, x + int(std::lround(i * s)), y + 22, kBlack);
  canvas.DrawText(x + int(std::lround(5 * s)) + 5, y + 10, bar.label, font);
  return true;
}

// ---- declination diagram -----------------------------------------------------------

double MeasureGridDeclination(tMapDraw& map) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return 0;
  const double cx = map.LeftMargin + map.MapWidth / 2.0, cy = map.MapHeight / 2.0;
  const std::optional<tLatLongDeg> centre = map.ScreenToLatLong({cx, cy});
  if (!centre) return 0;
  const double lat = centre->latDeg, lon = centre->lonDeg;
  // A fixed distance north of the centre, whatever the margins: true north
  // on the grid of the map's UTM zone.
  const double lat2 = lat + 0.01;
  tEastNorthM here, north;
  // A geographic DEM, or one with a projection of its own, measures on its
  // own grid; a UTM DEM on the UTM grid of its datum.
  if (dem->DEMHeader.IsLatLongBased() || dem->DEMProjection) {
    here = dem->DEMLatLongToUTM({lat, lon}).value_or(tEastNorthM{});
    north = dem->DEMLatLongToUTM({lat2, lon}).value_or(tEastNorthM{});
  } else {
    here = LatLongToUTM(dem->DEMDatumRec, {lat, lon});
    north = LatLongToUTM(dem->DEMDatumRec, {lat2, lon});
  }
  // The signed angle from grid north to true north (east positive).
  return std::atan2(north.eastingM - here.eastingM, north.northingM - here.northingM) / kDegToRad;
}

void DrawDeclinationDiagram(tMapDraw& map, tCanvas& canvas, int x, int y, tMarginBox* drawn) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem || dem->DEMHeader.DatumIndex == kDatumSphere) return;
  if (drawn) *drawn = {x - 25, y, x + 101, y + 51, "declination diagram"};
  map.GridDeclination = MeasureGridDeclination(map);
  const double gt = double(map.GridDeclination), tm = 0;
  double gm = gt + tm;
  if (gm > 180) gm = 360 - gm;
  canvas.SetPen(kBlack, 1);
  canvas.Rectangle(x - 25, y, x + 100, y + 50, kWhite);
  tFont font;
  auto line = [&](const char* head, double v, int dy) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%.1f\xB0", head, v);
    canvas.DrawText(x + 43, y + dy, buf, font);
  };
  line("GT:", gt, 5);
  line("TM:", tm, 20);
  line("GM:", gm, 35);
  // Grid north: the line starts below its label.
  const tFont small{7};
  canvas.DrawText(x + 4, y + 1, "GN", small);
  canvas.Line(x + 10, y + 50, x + 10, y + 3 + TextHeight(small));
  const double a = std::fabs(gt);
  const int lean = a < 0.5 ? 0 : (a < 2 ? 15 : (a < 5 ? 20 : 30));
  const int tx = x + 10 + (gt < 0 ? lean : -lean);
  canvas.Line(x + 10, y + 50, tx, y + 12);
  canvas.DrawText(tx - 3, y + 2, "*", font);
}

// ---- all of it --------------------------------------------------------------------

void DrawGridAndMarginalia(tMapDraw& map, tRGBImage& bitmap) {
  tCanvas canvas(bitmap);
  bitmap.FillRect(0, map.MapHeight, bitmap.Width(), bitmap.Height(), kWhite);
  bitmap.FillRect(0, 0, map.LeftMargin, bitmap.Height(), kWhite);
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return;
  const ProgramSettings& st = Settings();
  const int kind = st.MapGridKind;
  // A DEM this coarse gets no UTM grid on its maps.
  std::optional<tLatLongDeg> centre;
  if ((kind == kMapGridUTM || kind == kMapGridBoth) && dem->XSpacingM < kUTMGridMaxSpacing)
    centre = map.ScreenToLatLong({map.LeftMargin + map.MapWidth / 2.0, map.MapHeight / 2.0});
  const bool utm = centre.has_value();
  const double lon = utm ? centre->lonDeg : 0;
  if (utm) {
    if (st.SecondaryGrid && map.SecondDatum.datumCode != map.DisplayDatum.datumCode) {
      SetUTMZone(map.SecondDatum, UTMZoneOfLongitude(lon));
      DrawUTMGrid(map, canvas, map.SecondDatum, ColourFromValue(st.SecondaryGridColour),
                  std::max<int>(1, st.SecondaryGridWidth));
    }
    SetUTMZone(map.DisplayDatum, UTMZoneOfLongitude(lon));
    DrawUTMGrid(map, canvas, map.DisplayDatum, ColourFromValue(st.GridColour),
                std::max<int>(1, st.GridWidth));
  }
  if (kind == kMapGridLatLong || kind == kMapGridBoth) DrawLatLongGrid(map, canvas);
  if (map.ShowMGRSZones) DrawMGRSZones(map, canvas);
  if (map.ShowMGRS100k) DrawMGRS100kSquares(map, canvas);
  // The margins belong to the labels and marginalia: lines leaving the map
  // stop at its edge.
  bitmap.FillRect(0, map.MapHeight, bitmap.Width(), bitmap.Height(), kWhite);
  bitmap.FillRect(0, 0, map.LeftMargin, map.MapHeight, kWhite);
  // The marginalia take their places first; the grid labels then fill the
  // room left, each left out where it would collide.
  map.MarginBoxes.clear();
  tMarginBox box;
  if (st.ScaleBar && map.ScaleBarAnchor.x >= 0 &&
      DrawScaleBar(map, canvas, map.ScaleBarAnchor.x + map.LeftMargin + 10, map.ScaleBarAnchor.y, &box))
    map.MarginBoxes.push_back(box);
  if (st.ColourLegend) {
    tMapAnchor a = map.ColourLegendAnchor;
    if (a.x < 0) a = {map.LeftMargin, map.MapHeight + map.BottomMargin - 50};
    if (DrawColourLegend(map, canvas, a.x + map.LeftMargin + 10, a.y, &box)) map.MarginBoxes.push_back(box);
  }
  if (st.DeclinationDiagram) {
    tMapAnchor a = map.DeclinationAnchor;
    if (a.x < 0) a = {map.LeftMargin + map.MapWidth - 101, map.MapHeight + map.BottomMargin - 55};
    box = {};
    DrawDeclinationDiagram(map, canvas, a.x, a.y, &box);
    if (!box.what.empty()) map.MarginBoxes.push_back(box);
  }
  if (utm && st.UTMLabels) DrawUTMLabels(map, canvas, map.DisplayDatum);
  if (kind == 1 || kind == 2) DrawLatLongLabels(map, canvas);
}

}  // namespace tv
