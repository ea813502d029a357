// Edits of the map picture itself, after it was drawn: turning it grey,
// fading it so that overlays stand out, and clearing it.
#pragma once

#include <functional>

#include "map/rgb_image.h"

namespace tv {

// The luminance of a colour (0.3 red + 0.59 green + 0.11 blue), rounded.
int Luminance(tRGB c);

// Every pixel becomes the grey of its luminance.
void GreyscalePicture(tRGBImage& picture);

// Called now and then with the fraction of rows done.
using tPictureProgress = std::function<void(double fraction)>;
// Every pixel becomes a light grey, halfway between its luminance and white
// (128 + luminance / 2), so that a map drawn over it stands out.
void SubduePicture(tRGBImage& picture, const tPictureProgress& progress = {});

// Every pixel becomes white.
void ClearPicture(tRGBImage& picture);

}  // namespace tv
