/*
 * Draws graphs on an in-memory canvas and picks the font face for them. Text arrives as UTF-8 with
 * a baseline, and is converted to Latin-1 and shifted by the ascent before it reaches the canvas.
 */
#include "graphs/graph_surface.h"

#include <algorithm>

#include "shell/text.h"

namespace tv {

tFont GraphFontFace(const tGraphFont& font) {
  tFont f;
  f.points = std::clamp(font.Points, kMinGraphFontPoints, kMaxGraphFontPoints);
  f.bold = font.Bold;
  f.italic = font.Italic;
  const std::string name = UpperCase(font.Name);
  // The name only decides between fixed pitch and proportional; upper case makes the match ignore
  // case.
  f.mono = name.find("MONO") != std::string::npos || name.find("COURIER") != std::string::npos ||
           name.find("FIXED") != std::string::npos || name.find("CONSOL") != std::string::npos;
  return f;
}

void tCanvasGraphSurface::SetPen(const tGraphPen& pen) {
  // Kept because Line needs the dotted flag and Symbol the colour.
  pen_ = pen;
  canvas_.SetPen(pen.colour, pen.width);
}

void tCanvasGraphSurface::Line(int x0, int y0, int x1, int y1) {
  // Only horizontal and vertical lines can be dotted; slanted ones are drawn solid.
  if (!pen_.dotted || (x0 != x1 && y0 != y1)) {
    canvas_.Line(x0, y0, x1, y1);
    return;
  }
  // Grid lines run along an axis: every third pixel from the start.
  const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  const int sx = x1 > x0 ? 1 : x1 < x0 ? -1 : 0, sy = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
  // A line from 0 to 7 sets pixels 0, 3 and 6.
  for (int i = 0; i <= n; i += 3) canvas_.Line(x0 + i * sx, y0 + i * sy, x0 + i * sx, y0 + i * sy);
}

void tCanvasGraphSurface::FillRect(int x0, int y0, int x1, int y1, tRGB colour) {
  canvas_.FillRect(x0, y0, x1, y1, colour);
}

int tCanvasGraphSurface::TextWidth(const std::string& text) {
  // The qualifier is needed because the member function hides the free one.
  return tv::TextWidth(Utf8ToLatin1(text), font_);
}

void tCanvasGraphSurface::Text(int x, int baseline, const std::string& text) {
  canvas_.DrawText(x, baseline - TextAscent(font_), Utf8ToLatin1(text), font_);
}

void tCanvasGraphSurface::TextUp(int baseline, int y, const std::string& text) {
  // The text is turned, so the ascent shifts it along x.
  canvas_.DrawTextUp(baseline - TextAscent(font_), y, Utf8ToLatin1(text), font_);
}

}  // namespace tv
