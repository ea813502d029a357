// The colour legend of each kind of map: a strip of 256 labelled colours
// for the continuous scales, blocks for slope categories, and a wheel of
// directions for aspect maps.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "geodesy/datum.h"
#include "map/colour_scales.h"
#include "map/map_draw.h"
#include "map/overlays.h"
#include "map/painters.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// 256 entries; entry 0 is drawn at the right end of the strip.
struct tLegendStrip {
  std::array<tRGB, 256> colour{};
  std::array<double, 256> value{};
  std::string unit;
};

// SlopeColouring codes that colour a slope scale rather than categories.
constexpr int kSlopeGrey = 2, kSlopeRainbow = 3, kSlopePastel = 4, kSlopeGoNoGo = 5;

tMarginBox DrawStrip(tCanvas& canvas, int x, int y, const tLegendStrip& strip) {
  const auto& value = strip.value;
  tFont font;
  canvas.SetPen(kBlack, 1);
  const tMarginBox box{x - 5, y, x + 276 + TextWidth(strip.unit, font) + 1, y + 46, "legend"};
  canvas.Rectangle(box.x0, box.y0, box.x1 - 1, box.y1 - 1, kWhite);
  for (int i = 0; i < 256; ++i) {
    canvas.SetPen(strip.colour[i], 1);
    canvas.Line(x + 256 - i, y, x + 256 - i, y + 15);
  }
  const double lowest = std::min(value[0], 9999.0), highest = value[255];
  const double t = LegendStep(highest - lowest);
  double v = lowest > 0 ? std::ceil((lowest - 0.0001) / t) * t : std::trunc(lowest / t) * t;
  int previousStart = 1 << 30;
  bool first = true;
  canvas.SetPen(kBlack, 1);
  for (int guard = 0; v <= highest + 1e-9 && guard < 1000; v += t, ++guard) {
    int i = 0;
    while (i < 254 && std::fabs(value[i + 1] - v) < std::fabs(value[i] - v)) ++i;
    canvas.Line(x + 256 - i, y + 15, x + 256 - i, y + 25);
    std::string text = TrimmedReal(v, 2);
    if (first) text += "  " + strip.unit;
    const int start = x + 251 - i;
    if (start + TextWidth(text, font) < previousStart) {
      canvas.DrawText(start, y + 28, text, font);
      previousStart = start;
    }
    first = false;
  }
  return box;
}

// The unit label of an elevation legend and the factor its values are
// shown with.
std::string ElevationUnit(int zu, double& factor) {
  factor = (zu == kZHundredthMa || zu == kZHundredthPercentSlope || zu == kZHundredthsUnnamed) ? 0.01
           : (zu == kZThousandths || zu == kZThousandthsOther)                                  ? 0.001
                                                                                                : 1;
  // Lengths other than metres are shown in metres.
  if (zu == kZFeet || zu == kZDecimetres || zu == kZTenthFeet || zu == kZCentimetres) return " m";
  if (zu == kZHundredthMa) return " Ma";
  if (zu == kZHundredthPercentSlope) return "% slope";
  if (zu == kZHundredthsUnnamed) return "";
  return ZUnitName(zu);
}

tLegendStrip ElevationStrip(const tMapDraw& map, int zu) {
  tLegendStrip s;
  double factor = 1;
  s.unit = ElevationUnit(zu, factor);
  tPalette pal, sea;
  BuildMapPalette(map.MapType, pal, sea);
  const ProgramSettings& st = Settings();
  for (int i = 0; i < 256; ++i) {
    s.value[i] = (map.MinZShown + i / 255.0 * (map.MaxZShown - map.MinZShown)) * factor;
    s.colour[i] = pal[i];
    if (map.MapType == kMapElevIHS)
      s.colour[i] = IHSToRGB(st.IHSIntensity, st.IHSSaturation, 360 - st.IHSHueRange / 255.0 * (i / 255.0 * 360));
  }
  return s;
}

// The merge scale: elevations (elevation merge) or slopes up to
// MaxMergeSlope (pastel slopes, slope merge) along the IHS hues.
tLegendStrip MergeStrip(const tMapDraw& map) {
  tLegendStrip s;
  const ProgramSettings& st = Settings();
  const bool elevations = map.MergeMode == kMergeElevation;
  s.unit = elevations ? " m" : "%";
  for (int i = 0; i < 256; ++i) {
    const double e = i / 255.0;
    s.colour[i] = IHSToRGB(st.IHSIntensity, st.IHSSaturation, 360 - st.IHSHueRange / 255.0 * e * 360);
    s.value[i] = elevations ? map.MinZShown + e * (map.MaxZShown - map.MinZShown) : st.MaxMergeSlope * 100 * e;
  }
  return s;
}

// The grey and rainbow slope colourings as a continuous 0..100 % strip.
tLegendStrip SlopeStrip(int colouring) {
  tLegendStrip s;
  s.unit = "%";
  const auto table = SlopeColourTable(colouring);
  for (int i = 0; i < 256; ++i) {
    s.value[i] = i / 255.0 * 100;
    s.colour[i] = table[std::size_t(RoundEven(s.value[i]))];
  }
  return s;
}

// One block per slope category, labelled with its upper limit.
tMarginBox DrawSlopeBlocks(tCanvas& canvas, int x, int y, int colouring) {
  std::vector<std::pair<int, tRGB>> blocks;
  int width = 50;
  if (colouring == kSlopeGoNoGo) {
    blocks = {{30, tRGB{147, 230, 153}}, {100, tRGB{252, 113, 106}}};
  } else {
    // The categories the slope map is painted with.
    const ProgramSettings& st = Settings();
    if (colouring != 0) {
      blocks = {{1, kBlack}, {30, kLime}, {45, kYellow}, {254, kRed}};
    } else {
      width = 25;
      for (std::size_t i = 0; i < st.SlopeLimits.size(); ++i)
        if (st.SlopeLimits[i] <= 254) blocks.push_back({st.SlopeLimits[i], ColourFromValue(st.SlopeColours[i])});
    }
  }
  tFont font;
  const int n = int(blocks.size());
  const std::string last = IntToText(blocks.empty() ? 0 : blocks.back().first) + "%";
  canvas.SetPen(kBlack, 1);
  const tMarginBox box{x - 5, y, x + n * width + 10 + TextWidth(last, font) / 2 + 1, y + 46, "legend"};
  canvas.Rectangle(box.x0, box.y0, box.x1 - 1, box.y1 - 1, kWhite);
  for (int i = 0; i < n; ++i) {
    canvas.FillRect(x + i * width, y + 2, x + (i + 1) * width, y + 27, blocks[std::size_t(i)].second);
    canvas.SetPen(kBlack, 1);
    canvas.Frame(x + i * width, y + 2, x + (i + 1) * width, y + 27);
  }
  // Labels from the last (with the unit) leftwards; one that would run into
  // the label right of it is left out.
  int nextStart = 1 << 30;
  for (int i = n - 1; i >= 0; --i) {
    const std::string text = IntToText(blocks[std::size_t(i)].first) + (i == n - 1 ? "%" : "");
    const int w = TextWidth(text, font), start = x + (i + 1) * width - w / 2;
    if (start + w + 2 < nextStart) {
      canvas.DrawText(start, y + 29, text, font);
      nextStart = start;
    }
  }
  return box;
}

// The aspect colours around a wheel: the wedge pointing in a downhill
// direction has that direction's colour on the map.
tMarginBox DrawAspectWheel(tCanvas& canvas, int x, int y) {
  const int r = 22, cx = x + r + 2, cy = y + r + 1;
  tFont font;
  const std::string caption = "Downhill Direction";
  canvas.SetPen(kBlack, 1);
  const tMarginBox box{x - 5, y - 2, cx + r + 12 + TextWidth(caption, font) + 1, y + 2 * r + 6, "legend"};
  canvas.Rectangle(box.x0, box.y0, box.x1 - 1, box.y1 - 1, kWhite);
  for (int k = 0; k < 180; ++k) {
    const double a0 = 2.0 * k, a1 = a0 + 2;
    std::vector<tPoint> wedge{{cx, cy}};
    for (double a : {a0 - 0.5, a0 + 1, a1 + 0.5})
      wedge.push_back({int(std::lround(cx + r * std::sin(a * kDegToRad))),
                       int(std::lround(cy - r * std::cos(a * kDegToRad)))});
    canvas.FillPolygon(wedge, ChromaDepthColour(360, 0, std::fmod(a0 + 1 + 180, 360)));
  }
  canvas.DrawText(cx + r + 8, cy - TextHeight(font) / 2, caption, font);
  return box;
}

}  // namespace

double LegendStep(double R) {
  static const double kSteps[][2] = {
      {0.01, 0.001},  {0.1, 0.01},    {1, 0.1},        {10, 1},          {20, 2},
      {40, 5},        {50, 10},       {100, 20},       {250, 50},        {500, 100},
      {1000, 200},    {1500, 250},    {2500, 500},     {5000, 1000},     {15000, 2500},
      {30000, 5000},  {100000, 10000}, {500000, 50000}, {1000000, 250000}, {5000000, 500000},
      {10000000, 1000000}};
  for (const auto& st : kSteps)
    if (R < st[0]) return st[1];
  return 5000000;
}

bool DrawColourLegend(tMapDraw& map, tCanvas& canvas, int x, int y, tMarginBox* drawn) {
  tMarginBox ignored;
  tMarginBox& box = drawn ? *drawn : ignored;
  const tDEMDataSet* dem = map.DEM();
  if (!dem || !map.IsDEMMap()) return false;
  const ProgramSettings& st = Settings();
  const bool slopeColours = map.MapType == kMapSlope || map.MergeMode == kMergeSlope;
  // The merge scale replaces every other legend.
  if (map.MergeMode == kMergeElevation || (st.SlopeColouring == kSlopePastel && slopeColours)) {
    box = DrawStrip(canvas, x, y, MergeStrip(map));
    return true;
  }
  if (IsElevationMapType(map.MapType)) {
    box = DrawStrip(canvas, x, y, ElevationStrip(map, dem->DEMHeader.ZUnits));
    return true;
  }
  if (slopeColours) {
    if (st.SlopeColouring == kSlopeGrey || st.SlopeColouring == kSlopeRainbow)
      box = DrawStrip(canvas, x, y, SlopeStrip(st.SlopeColouring));
    else
      box = DrawSlopeBlocks(canvas, x, y, st.SlopeColouring);
    return true;
  }
  if (map.MapType == kMapAspect) {
    box = DrawAspectWheel(canvas, x, y);
    return true;
  }
  if (map.MapType == kMapReflectance && st.UnderwaterElevs && map.MinZShown < 0) {
    // The chroma-depth colours the relief gives the sea floor.
    tLegendStrip s;
    double factor = 1;
    s.unit = ElevationUnit(dem->DEMHeader.ZUnits, factor);
    for (int i = 0; i < 256; ++i) {
      const double z = map.MinZShown + i / 255.0 * (0 - map.MinZShown);
      s.colour[i] = ChromaDepthColour(0, map.MinZShown, z);
      s.value[i] = z * factor;
    }
    box = DrawStrip(canvas, x, y, s);
    return true;
  }
  return false;
}

}  // namespace tv
