// What a graph shows besides its axes and plain series: a style per series
// (symbol, size, colour, width), the least-squares line, the point-density
// cells with their colour legend, and labelled points. The window keeps one
// of these per graph; the batch tool builds one from its options.
#pragma once

#include <string>
#include <vector>

#include "graphs/graph_analysis.h"
#include "graphs/graph_render.h"

namespace tv {

struct tGraphDecor {
  std::vector<tSeriesStyle> Styles;  // empty: the default styles
  bool ShowFit = false;
  tLinearFit Fit;                    // drawn across the x range
  bool ShowDensity = false;          // the cells replace the series
  tDensityGrid Density;
  bool ShowDensityLegend = false;
  std::vector<tGraphPoint> Labels;   // points written with their values
};

// The style of series `index` under `decor` (or the default one).
const tSeriesStyle& SeriesStyleOf(const tGraphDecor* decor, int index);

// The colour of a density cell holding `count` of at most `max` points.
unsigned DensityColour(int count, int max);

// "x, y" as a point label writes it.
std::string PointLabelText(const tGraphPoint& p);

// The marker settings as text: one entry per series that differs from the
// default style, "N=symbol,size,RRGGBB,width" (N from 1), entries separated
// by ';' or line breaks. Symbols: line, disc, circle, square, triangle,
// diamond, cross, plus ("line" draws the series as a line). Fields left out
// keep the default; a malformed entry is refused with the reason.
bool ParseMarkerSpec(const std::string& spec, std::vector<tSeriesStyle>& styles, std::string& why);
std::string MarkerSpecText(const std::vector<tSeriesStyle>& styles);
extern const char* const kMarkerSymbolNames[8];  // "line" first, then tMarkerSymbol order

// The user's markers are kept in the settings folder (GRAPHMARKERS.TXT
// beside the settings record); a missing or unreadable file gives the
// default styles.
std::string MarkerSettingsPath();
std::vector<tSeriesStyle> LoadMarkerSettings();
bool SaveMarkerSettings(const std::vector<tSeriesStyle>& styles);

}  // namespace tv
