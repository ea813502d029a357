// A 24-bit picture held in memory: rows of red, green, blue bytes, top row
// first. The map painters write into it; the image writers and the map window
// read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

struct tRGB {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const tRGB&, const tRGB&) = default;
};

constexpr tRGB kWhite{255, 255, 255};
constexpr tRGB kBlack{0, 0, 0};

// A settings colour value (red in the low byte, then green, then blue).
inline tRGB ColourFromValue(std::uint32_t v) {
  return tRGB{std::uint8_t(v & 0xFF), std::uint8_t((v >> 8) & 0xFF), std::uint8_t((v >> 16) & 0xFF)};
}
inline std::uint32_t ValueFromColour(tRGB c) {
  return std::uint32_t(c.r) | (std::uint32_t(c.g) << 8) | (std::uint32_t(c.b) << 16);
}

// At most 256 colours of a picture stored as one byte a pixel, the index
// of its colour here.
using tColourTable = std::vector<tRGB>;
// The 256 greys, index = level: the colour table of a grey picture.
tColourTable GreyColourTable();
bool IsGreyColourTable(const tColourTable& table);

// Where a painter puts screen rows: row y starts at row0 + (y - firstRow) *
// stride bytes (the stride may be negative, for files stored bottom row
// first). Pixels are three bytes, blue first when `bgr` (as BMP files keep
// them), red first otherwise; or, when `indexed`, one byte, an index into
// the colour table the painter announced (see PrepareMapPainter). Pixels a
// painter skips keep what was there.
struct tRowTarget {
  std::uint8_t* row0 = nullptr;
  std::ptrdiff_t stride = 0;
  int firstRow = 0;
  bool bgr = false;
  bool indexed = false;
  std::uint8_t* Row(int y) const { return row0 + std::ptrdiff_t(y - firstRow) * stride; }
  void Put(std::uint8_t* p, tRGB c) const {
    p[0] = bgr ? c.b : c.r;
    p[1] = c.g;
    p[2] = bgr ? c.r : c.b;
  }
};

class tRGBImage {
public:
  tRGBImage() = default;
  // A white picture; sides below 0 count as 0.
  tRGBImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  std::size_t RowBytes() const { return std::size_t(width_) * 3; }

  std::uint8_t* Row(int y) { return data_.data() + std::size_t(y) * RowBytes(); }
  const std::uint8_t* Row(int y) const { return data_.data() + std::size_t(y) * RowBytes(); }
  const std::vector<std::uint8_t>& Bytes() const { return data_; }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Writes are ignored outside the picture, so a painter's edge pixel can
  // never land past its end.
  void Set(int x, int y, tRGB c) {
    if (!Contains(x, y)) return;
    std::uint8_t* p = Row(y) + std::size_t(x) * 3;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  tRGB Get(int x, int y) const {
    if (!Contains(x, y)) return kWhite;
    const std::uint8_t* p = Row(y) + std::size_t(x) * 3;
    return tRGB{p[0], p[1], p[2]};
  }
  // Screen row y at pixel x0 of this picture, for painters.
  tRowTarget Target(int x0) {
    return tRowTarget{data_.data() + std::size_t(x0) * 3, std::ptrdiff_t(RowBytes()), 0, false};
  }
  void FillRect(int x0, int y0, int x1, int y1, tRGB c);  // [x0, x1) × [y0, y1), clipped
  // The part [x, x + w) × [y, y + h), clipped.
  tRGBImage Crop(int x, int y, int w, int h) const;

private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> data_;
};

}  // namespace tv
