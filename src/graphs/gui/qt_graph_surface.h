// A graph drawn on a QPainter: the graph window's picture and its printing,
// where lines and text stay vectors on the page.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "graphs/graph_surface.h"

namespace tv::gui {

class tQtGraphSurface : public tGraphSurface {
public:
  explicit tQtGraphSurface(QPainter& p);

  void SetPen(const tGraphPen& pen) override;
  void Line(int x0, int y0, int x1, int y1) override;
  void Polyline(const std::vector<tPoint>& points) override;
  void Dot(int x, int y) override;
  void Symbol(int x, int y, int radius) override;
  void Frame(int x0, int y0, int x1, int y1) override;
  void FillRect(int x0, int y0, int x1, int y1, tRGB colour) override;
  void SetClip(int x0, int y0, int x1, int y1) override;
  void ClearClip() override;

  void SetFont(const tGraphFont& font) override;
  int TextWidth(const std::string& text) override;
  int Ascent() override { return metrics_.ascent(); }
  int Descent() override { return metrics_.descent(); }
  void Text(int x, int baseline, const std::string& text) override;
  void TextUp(int baseline, int y, const std::string& text) override;

private:
  QPainter& p_;
  QFontMetrics metrics_;
};

}  // namespace tv::gui
