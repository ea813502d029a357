// A graph as a picture without a window: the axes, grid, labels and series
// of a graph layout drawn into an image and saved. The graph window paints
// its client area with the same code (graph_painter.h).
#pragma once

#include <string>
#include <vector>

#include "graphs/graph_axes.h"
#include "graphs/series_file.h"

namespace tv {

// The mark drawn at each point of a point series.
enum class tMarkerSymbol : int { Disc = 0, Circle, Square, Triangle, Diamond, Cross, Plus };

// How one series is drawn.
struct tSeriesStyle {
  unsigned colour = 0x0000FF;  // 0xRRGGBB
  int lineWidth = 3;           // pixels, of lines and of outlined symbols
  bool points = false;         // symbols instead of lines
  int symbolSize = 12;         // pixels across
  tMarkerSymbol symbol = tMarkerSymbol::Disc;
};
constexpr int kSeriesStyleCount = 15;
const tSeriesStyle& DefaultSeriesStyle(int index);  // 15 styles, then repeating

// Margins from the font: bottom = 2 x text height + 40, left = width of the
// largest y label + text height + 40.
void ComputeGraphMargins(tGraphLayout& g);

// Draws the graph of `seriesFiles` (16-byte records) and writes it as PNG
// or BMP, by the extension. False with the reason when the picture
// cannot be drawn or written.
struct tGraphDecor;
bool RenderGraphFile(const tGraphLayout& g, const std::vector<std::string>& seriesFiles,
                     const std::string& outPath, std::string& why,
                     const tGraphDecor* decor = nullptr);

// Sets both axis ranges to the data of the series files (keeping the axis
// kinds), makes them drawable and computes the margins.
bool FitLayoutToSeries(const std::vector<std::string>& seriesFiles, tGraphLayout& g,
                       std::string& why);

}  // namespace tv
