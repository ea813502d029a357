// What a graph is drawn on: a few pens, lines, boxes, symbols and
// horizontal or upward text. The graph painting (graph_painter.h) is written
// once against this; the batch tool draws on a picture in memory
// (tCanvasGraphSurface, no display needed) and the graph window and its
// printing draw on a QPainter (graphs/gui), which keeps vectors on paper.
#pragma once

#include <string>
#include <vector>

#include "graphs/graph_axes.h"
#include "map/canvas.h"

namespace tv {

struct tGraphPen {
  tRGB colour = kBlack;
  int width = 1;
  bool dotted = false;  // one pixel on, two off, for grid lines
};

// A 0xRRGGBB colour of the series styles.
inline tRGB GraphColour(unsigned rgb) {
  return tRGB{std::uint8_t((rgb >> 16) & 255), std::uint8_t((rgb >> 8) & 255), std::uint8_t(rgb & 255)};
}

// The face a graph font is drawn with: DejaVu Sans, or DejaVu Sans Mono for
// a fixed-pitch name, in the font's size, weight and slant. Both surfaces
// use it, so the window, its print and the batch tool's pictures measure
// text alike.
tFont GraphFontFace(const tGraphFont& font);

class tGraphSurface {
public:
  virtual ~tGraphSurface() = default;

  virtual void SetPen(const tGraphPen& pen) = 0;
  // Both ends included.
  virtual void Line(int x0, int y0, int x1, int y1) = 0;
  virtual void Polyline(const std::vector<tPoint>& points) = 0;
  // One point as wide as the pen.
  virtual void Dot(int x, int y) = 0;
  // A disc of the pen's colour around (x, y).
  virtual void Symbol(int x, int y, int radius) = 0;
  // The outline of the box from (x0, y0) to (x1, y1) inclusive.
  virtual void Frame(int x0, int y0, int x1, int y1) = 0;
  // [x0, x1) × [y0, y1).
  virtual void FillRect(int x0, int y0, int x1, int y1, tRGB colour) = 0;
  // Only [x0, x1) × [y0, y1) is drawn on until ClearClip().
  virtual void SetClip(int x0, int y0, int x1, int y1) = 0;
  virtual void ClearClip() = 0;

  // Text in black; UTF-8.
  virtual void SetFont(const tGraphFont& font) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int Ascent() = 0;
  virtual int Descent() = 0;
  int LineHeight() { return Ascent() + Descent(); }
  // Text starting at x on the baseline y.
  virtual void Text(int x, int baseline, const std::string& text) = 0;
  // Text reading upwards from y, its baseline on the column x.
  virtual void TextUp(int baseline, int y, const std::string& text) = 0;
};

// Draws on a picture in memory.
class tCanvasGraphSurface : public tGraphSurface {
public:
  explicit tCanvasGraphSurface(tRGBImage& image) : canvas_(image) {}

  void SetPen(const tGraphPen& pen) override;
  void Line(int x0, int y0, int x1, int y1) override;
  void Polyline(const std::vector<tPoint>& points) override { canvas_.Polyline(points); }
  void Dot(int x, int y) override { canvas_.Line(x, y, x, y); }
  void Symbol(int x, int y, int radius) override { canvas_.FillEllipse(x, y, radius, pen_.colour); }
  void Frame(int x0, int y0, int x1, int y1) override { canvas_.Frame(x0, y0, x1, y1); }
  void FillRect(int x0, int y0, int x1, int y1, tRGB colour) override;
  void SetClip(int x0, int y0, int x1, int y1) override { canvas_.SetClip(x0, y0, x1, y1); }
  void ClearClip() override { canvas_.ClearClip(); }

  void SetFont(const tGraphFont& font) override { font_ = GraphFontFace(font); }
  int TextWidth(const std::string& text) override;
  int Ascent() override { return TextAscent(font_); }
  int Descent() override { return TextHeight(font_) - TextAscent(font_); }
  void Text(int x, int baseline, const std::string& text) override;
  void TextUp(int baseline, int y, const std::string& text) override;

private:
  tCanvas canvas_;
  tGraphPen pen_;
  tFont font_;
};

}  // namespace tv
