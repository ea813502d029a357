// Painting a graph with QPainter: used by the headless renderer and by the
// graph window alike.
#pragma once

#include <string>
#include <vector>

#include "graphs/graph_axes.h"

class QPainter;

namespace tv {

// Paints axes, grid, titles and every series on a white picture of the
// layout's size. `abort`, when given, is polled between blocks of points.
void PaintGraph(QPainter& p, const tGraphLayout& g, const std::vector<std::string>& seriesFiles,
                bool (*abort)() = nullptr);

// Ensures a Qt Gui application exists so that fonts can be measured and
// drawn; the batch tool runs it on the offscreen platform.
void EnsureGuiApplication();

}  // namespace tv
