// Painting a graph with QPainter: used by the headless renderer and by the
// graph window alike.
#pragma once

#include <string>
#include <vector>

#include "graphs/graph_axes.h"

class QPainter;

namespace tv {

// Paints axes, grid, titles and every series on a white picture of the
// layout's size. With `progress`, each series runs the session's progress
// window ("Plotting series  1"), and its abort button stops the plotting,
// leaving the picture drawn so far.
void PaintGraph(QPainter& p, const tGraphLayout& g, const std::vector<std::string>& seriesFiles,
                bool progress = false);

// Ensures a Qt Gui application exists so that fonts can be measured and
// drawn; the batch tool runs it on the offscreen platform.
void EnsureGuiApplication();

}  // namespace tv
