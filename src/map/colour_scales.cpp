/*
 * Maps an elevation to a colour on one of several scales, and supplies the rounding and clamping
 * they share. The chroma depth, terrain and sea scales first turn the value into a position of
 * 0..255 through ScalePosition and then pick a band by that position. The spectrum scale works
 * from a continuous wavelength instead, and IHSToRGB takes its three components directly.
 * Everything here is a pure function over constant tables.
 */
#include "map/colour_scales.h"

#include <algorithm>
#include <cmath>

#include "geodesy/datum.h"

namespace tv {

const std::array<tRGB, 5> TerrainColourTable = {
    tRGB{2, 241, 45}, tRGB{102, 148, 97}, tRGB{219, 190, 26}, tRGB{243, 165, 1}, tRGB{201, 48, 44}};

const std::array<tRGB, 15> ColourBandTable = {
    tRGB{0, 0, 128},     tRGB{0, 0, 255},   tRGB{128, 128, 128}, tRGB{192, 192, 192},
    tRGB{255, 0, 255},   tRGB{128, 0, 128}, tRGB{0, 255, 255},   tRGB{0, 128, 128},
    tRGB{0, 128, 0},     tRGB{0, 255, 0},   tRGB{255, 255, 0},   tRGB{128, 128, 0},
    tRGB{255, 0, 0},     tRGB{128, 0, 0},   tRGB{255, 255, 255}};

// lrint follows the current floating-point rounding mode; in the default mode ties go to even, so
// 2.5 gives 2 and 3.5 gives 4.
long RoundEven(double v) { return std::lrint(v); }

// Clamps before narrowing, since a plain cast would wrap 256 round to 0.
std::uint8_t ClampByte(long v) { return std::uint8_t(std::clamp(v, 0L, 255L)); }

int ScalePosition(double max, double min, double v) {
  if (max == min) return 0;
  return int(std::clamp(RoundEven((v - min) * 255.0 / (max - min)), 0L, 255L));
}

tRGB ChromaDepthColour(double max, double min, double v) {
  int d = ScalePosition(max, min, v);
  // Each band restarts at 136 and climbs by 2 per position: d = 42 gives 84 + 136 = 220, and d =
  // 43 gives 86 + 50 = 136 in the next colour.
  long e = 2L * d;
  if (d <= 42) return tRGB{0, 0, ClampByte(e + 136)};
  if (d <= 85) return tRGB{0, ClampByte(e + 50), ClampByte(e + 50)};
  if (d <= 128) return tRGB{0, ClampByte(e - 36), 0};
  if (d <= 171) return tRGB{ClampByte(e - 122), ClampByte(e - 122), 0};
  if (d <= 214) return tRGB{ClampByte(e - 208), 0, 0};
  return tRGB{ClampByte(e - 294), 0, ClampByte(e - 294)};
}

namespace {
tRGB Blend(tRGB a, tRGB b, double t) {
  auto mix = [t](int x, int y) { return ClampByte(RoundEven(x + t * (y - x))); };
  return tRGB{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}
}  // namespace

tRGB TerrainColour(double max, double min, double v) {
  int d = ScalePosition(max, min, v);
  const auto& T = TerrainColourTable;
  if (d <= 80) return Blend(T[0], T[1], d / 80.0);
  if (d <= 170) return Blend(T[1], T[2], (d - 81) / 90.0);
  if (d <= 200) return Blend(T[2], T[3], (d - 171) / 29.0);
  return Blend(T[3], T[4], (d - 201) / 54.0);
}

tRGB SeaColour(double max, double min, double v) {
  int d = ScalePosition(max, min, v);
  if (d >= 130) return tRGB{0, ClampByte(d - 40), ClampByte(d - 40)};
  return tRGB{0, 0, ClampByte(d + 90)};
}

tRGB SpectrumColour(double max, double min, double v) {
  double lambda = max == min ? 380.0 : (v - min) * 400.0 / (max - min) + 380.0;
  // The band is chosen by the whole wavelength but shaded by the exact one. Values are not clamped
  // to the scale, so one well outside (max, min) matches no band and comes out black.
  double w = std::trunc(lambda);
  double r = 0, g = 0, b = 0;
  if (w >= 380 && w < 440) {
    r = -(lambda - 440) / 60;
    b = 1;
  } else if (w >= 440 && w < 490) {
    g = (lambda - 440) / 50;
    b = 1;
  } else if (w >= 490 && w < 510) {
    g = 1;
    b = -(lambda - 510) / 20;
  } else if (w >= 510 && w < 580) {
    r = (lambda - 510) / 70;
    g = 1;
  } else if (w >= 580 && w <= 644) {
    r = 1;
    g = -(lambda - 645) / 65;
  } else if (w >= 645 && w <= 780) {
    r = 1;
  }
  double factor = 0;
  if (w >= 380 && w < 420)
    factor = 0.3 + 0.7 * (lambda - 380) / 40;
  else if (w >= 420 && w <= 700)
    factor = 1;
  else if (w > 700 && w <= 780)
    factor = 0.3 + 0.7 * (780 - lambda) / 80;
  auto comp = [factor](double c) -> std::uint8_t {
    if (c == 0) return 0;
    double x = c * factor;
    if (x <= 0) return 0;
    return ClampByte(RoundEven(255 * std::pow(x, 0.6)));
  };
  return tRGB{comp(r), comp(g), comp(b)};
}

tRGB IHSToRGB(double intensity, double saturation, double hue) {
  // Zero saturation makes a and b zero, which leaves a grey of the given intensity.
  double a = saturation * std::cos(hue * kDegToRad);
  double b = saturation * std::sin(hue * kDegToRad) * 1.224745;
  double f = intensity - 0.408248 * a;
  return tRGB{ClampByte(RoundEven(f + b)), ClampByte(RoundEven(f - b)),
              ClampByte(RoundEven(intensity + 0.816497 * a))};
}

}  // namespace tv
