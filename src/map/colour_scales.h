// The colour scales of elevation maps. Each scale takes (max, min, value) and
// returns a colour; a scale whose max equals its min puts every value at its
// low end instead of dividing by zero.
#pragma once

#include <array>

#include "map/rgb_image.h"

namespace tv {

// Position of `v` on the scale (max, min) in 0..255, rounded to nearest
// with ties to even.
int ScalePosition(double max, double min, double v);

tRGB ChromaDepthColour(double max, double min, double v);
tRGB TerrainColour(double max, double min, double v);
tRGB SeaColour(double max, double min, double v);
tRGB SpectrumColour(double max, double min, double v);
// Intensity and saturation 0..255, hue in degrees.
tRGB IHSToRGB(double intensity, double saturation, double hue);

extern const std::array<tRGB, 5> TerrainColourTable;
extern const std::array<tRGB, 15> ColourBandTable;

constexpr tRGB kLime{0, 255, 0};
constexpr tRGB kGreen{0, 128, 0};
constexpr tRGB kYellow{255, 255, 0};
constexpr tRGB kRed{255, 0, 0};

// Rounding of every map computation: nearest, ties to even.
long RoundEven(double v);
std::uint8_t ClampByte(long v);

}  // namespace tv
