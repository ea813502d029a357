// Painting a graph on a drawing surface: the headless renderer draws on a
// picture in memory, the graph window and its printing on a QPainter, both
// through this one piece of code.
#pragma once

#include <string>
#include <vector>

#include "graphs/graph_axes.h"
#include "graphs/graph_surface.h"

namespace tv {

// Paints axes, grid, titles and every series on a white picture of the
// layout's size. With `progress`, each series runs the session's progress
// window ("Plotting series  1"), and its abort button stops the plotting,
// leaving the picture drawn so far.
// `decor` adds the series styles, the fitted line, the density cells and
// their legend, and the point labels (graph_decor.h).
struct tGraphDecor;
void PaintGraph(tGraphSurface& s, const tGraphLayout& g, const std::vector<std::string>& seriesFiles,
                bool progress = false, const tGraphDecor* decor = nullptr);

}  // namespace tv
