// The drawing surface under the overlays and the map tools: lines of a given
// width, the inverting pen, outlined and filled shapes, and text, all drawn
// into a tRGBImage. It needs no display, so the map window and the batch
// tool's pictures are drawn by the same code.
//
// Text is rendered by FreeType with the font "DejaVu Sans" found through
// fontconfig (package fonts-dejavu-core): a named font keeps pictures the
// same on every machine. Without the font, text is measured by a fixed
// advance and not drawn, and DrawText returns false.
#pragma once

#include <string>
#include <vector>

#include "map/rgb_image.h"

namespace tv {

struct tPoint {
  int x = 0, y = 0;
  friend bool operator==(const tPoint&, const tPoint&) = default;
};

enum class tPenMode { kCopy, kInvert };

struct tFont {
  int points = 8;  // at 96 pixels an inch, as the window's fonts
  bool bold = false;
  bool mono = false;  // "DejaVu Sans Mono" for the fixed-pitch texts
  tRGB colour = kBlack;
  bool italic = false;  // the oblique face of the family
};

class tCanvas {
public:
  explicit tCanvas(tRGBImage& image) : image_(image) {}

  tRGBImage& Image() { return image_; }

  // Lines, shapes and text land only inside [x0, x1) × [y0, y1) until the
  // clip is lifted; pixels set through Pixel() and FillRect() are not clipped.
  void SetClip(int x0, int y0, int x1, int y1);
  void ClearClip();

  // Pen width 0 draws one pixel wide, as width 1.
  void SetPen(tRGB colour, int width = 1, tPenMode mode = tPenMode::kCopy);
  void Pixel(int x, int y, tRGB c) { image_.Set(x, y, c); }

  // Both ends included; a wide pen draws a square brush along the line.
  // With the inverting pen every pixel under the line is inverted exactly
  // once, so that drawing the same line again restores the picture.
  void Line(int x0, int y0, int x1, int y1);
  void Polyline(const std::vector<tPoint>& points, bool closed = false);
  // Outline with the pen, from (x0, y0) to (x1, y1) inclusive.
  void Frame(int x0, int y0, int x1, int y1);
  // A filled box [x0, x1) × [y0, y1).
  void FillRect(int x0, int y0, int x1, int y1, tRGB fill) { image_.FillRect(x0, y0, x1, y1, fill); }
  // A box filled with `fill` and outlined with the pen, as a window canvas
  // draws a rectangle: [x0, x1) × [y0, y1).
  void Rectangle(int x0, int y0, int x1, int y1, tRGB fill);
  // Even-odd scan fill of a closed polygon, pixel centres inside.
  void FillPolygon(const std::vector<tPoint>& points, tRGB fill);
  void FillEllipse(int cx, int cy, int radius, tRGB fill);

  // Text with its top-left corner at (x, y); Latin-1 bytes (0xB0 is the
  // degree sign). False when no font could be loaded.
  bool DrawText(int x, int y, const std::string& text, const tFont& font = {});
  // The same text turned a quarter to the left (reading upwards), with its
  // bottom-left corner at (x, y).
  bool DrawTextUp(int x, int y, const std::string& text, const tFont& font = {});

private:
  bool InClip(int x, int y) const {
    return image_.Contains(x, y) && (!clipped_ || (x >= clip_[0] && y >= clip_[1] && x < clip_[2] && y < clip_[3]));
  }
  void Plot(int x, int y);
  void PlotBrush(int x, int y, std::vector<tPoint>* collect);

  tRGBImage& image_;
  tRGB pen_ = kBlack;
  int width_ = 1;
  tPenMode mode_ = tPenMode::kCopy;
  bool clipped_ = false;
  int clip_[4] = {0, 0, 0, 0};
};

int TextWidth(const std::string& text, const tFont& font = {});
int TextHeight(const tFont& font = {});
// Pixels from the top of a line of text to its baseline.
int TextAscent(const tFont& font = {});
// True when the named font was found (for tests that compare text).
bool FontAvailable();

}  // namespace tv
