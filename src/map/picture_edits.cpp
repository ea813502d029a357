#include "map/picture_edits.h"

#include <algorithm>
#include <cstdint>

#include "map/colour_scales.h"

namespace tv {

namespace {

// Applies `grey` to the luminance of every pixel and stores the result in
// all three channels.
template <class Grey>
void ReplaceByGrey(tRGBImage& picture, Grey grey, const tPictureProgress& progress) {
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x, p += 3) {
      const std::uint8_t g = grey(Luminance(tRGB{p[0], p[1], p[2]}));
      p[0] = p[1] = p[2] = g;
    }
    // Every 50 rows, as often as a progress bar can show a change.
    if (progress && y % 50 == 0) progress(double(y) / picture.Height());
  }
}

}  // namespace

int Luminance(tRGB c) { return int(RoundEven(0.3 * c.r + 0.59 * c.g + 0.11 * c.b)); }

void GreyscalePicture(tRGBImage& picture) {
  ReplaceByGrey(picture, [](int g) { return ClampByte(g); }, {});
}

void SubduePicture(tRGBImage& picture, const tPictureProgress& progress) {
  ReplaceByGrey(picture, [](int g) { return std::uint8_t(std::min(255, g / 2 + 128)); }, progress);
}

void ClearPicture(tRGBImage& picture) { picture = tRGBImage(picture.Width(), picture.Height()); }

}  // namespace tv
