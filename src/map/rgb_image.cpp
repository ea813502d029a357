/*
 * Builds the grey table and supplies the picture's sizing, filling and copying. Sides are settled
 * on construction, and the later calls clip to them before any pixel is touched.
 */
#include "map/rgb_image.h"

#include <algorithm>
#include <cstring>

namespace tv {

tColourTable GreyColourTable() {
  tColourTable t(256);
  for (int i = 0; i < 256; ++i) t[i] = tRGB{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
  return t;
}

bool IsGreyColourTable(const tColourTable& table) { return table == GreyColourTable(); }

tRGBImage::tRGBImage(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      data_(std::size_t(width_) * height_ * 3, 255) {
  // A 5 × 0 picture becomes 0 × 0, in step with its empty data.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

void tRGBImage::FillRect(int x0, int y0, int x1, int y1, tRGB c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Set(x, y, c);
}

tRGBImage tRGBImage::Crop(int x, int y, int w, int h) const {
  int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
  // Starting the range at x0 turns a negative w into an empty crop. With width 10, x = -3 and w =
  // 5 give columns 0 to 1.
  int x1 = std::clamp(x + w, x0, width_), y1 = std::clamp(y + h, y0, height_);
  tRGBImage out(x1 - x0, y1 - y0);
  for (int row = 0; row < out.Height(); ++row)
    std::memcpy(out.Row(row), Row(y0 + row) + std::size_t(x0) * 3, out.RowBytes());
  return out;
}

}  // namespace tv
