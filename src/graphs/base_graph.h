// The state and commands of a graph window, without the window: its series
// files, axes, filters, the "Graph Modifications" dialog, drag-resize, and
// the Fourier spectrum graph derived from it. The Qt window (graphs/gui)
// shows these and forwards its menu items here; tests drive them through the
// scripted session.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphs/fourier.h"
#include "graphs/graph_axes.h"
#include "graphs/graph_decor.h"
#include "graphs/series_file.h"

namespace tv {

constexpr const char* kGraphSettingsDialog = "Graph Modifications";
constexpr const char* kFourierOptionsDialog = "Fourier Transform Options";
constexpr const char* kGraphFontDialog = "Font";
constexpr const char* kGridSizeDialog = "Grid Size";
constexpr const char* kMarkersDialog = "Line and Point Markers";
constexpr const char* kLabelPointsDialog = "Label points atop profile";
// The printer choice: which printer (or PDF file), copies, orientation.
constexpr const char* kGraphPrintDialog = "Print graph";
// Edit image writes the picture here, in the run's temporary folder, for
// the system's picture editor (the map window's Load image reads it back).
constexpr const char* kEditImageName = "WORKING1.BMP";

namespace graph_field {
constexpr const char* MinX = "Min x";
constexpr const char* MaxX = "Max x";
constexpr const char* MinY = "Min y";
constexpr const char* MaxY = "Max y";
constexpr const char* XLabel = "X axis title";
constexpr const char* YLabel = "Y axis title";
constexpr const char* XLabelInterval = "Horizontal label interval";
constexpr const char* XTickInterval = "Horizontal tick interval";
constexpr const char* YLabelInterval = "Vertical label interval";
constexpr const char* YTickInterval = "Vertical tick interval";
constexpr const char* Grid = "Grid";                  // 0..6, kGridKindNames
constexpr const char* Probability = "Probability axis";  // 0..3, kProbabilityAxisNames
constexpr const char* ReverseY = "Reverse y axis";    // "0"/"1"
// Time axes: the date of x = 0 (x counts days). "Min x" and "Max x" then
// also take dates, YYYY-MM-DD, and are captioned "Starting" and "Ending".
constexpr const char* Year = "Year ";
constexpr const char* Month = "Month";
constexpr const char* Day = "Day";
constexpr const char* StartingCaption = "Starting";
constexpr const char* EndingCaption = "Ending";
// Font.
constexpr const char* FontName = "Font name";
constexpr const char* FontSize = "Size";
constexpr const char* FontBold = "Bold";
constexpr const char* FontItalic = "Italic";
// Fourier Transform Options.
constexpr const char* Window = "Window";              // 0 Parzen, 1 Square, 2 Welch
constexpr const char* Overlap = "Overlap segments";
constexpr const char* ZeroPad = "Zero pad end series";
constexpr const char* SegmentSize = "Segment Size";   // 16..4096
constexpr const char* XAxis = "X Graph Axis";         // 0 Period, 1 Frequency
constexpr const char* SeriesCount = "Series count";   // shown only: which sizes are enabled
// Line and Point Markers: per series n (1..15) the fields "Symbol n"
// (index into kMarkerSymbolNames), "Size n", "Colour n" (RRGGBB), "Width n".
std::string MarkerField(const char* what, int series);
constexpr const char* MarkerSymbol = "Symbol";
constexpr const char* MarkerSize = "Size";
constexpr const char* MarkerColour = "Colour";
constexpr const char* MarkerWidth = "Width";
// Label points atop profile: x values, separated by blanks, commas or ';'.
constexpr const char* LabelXValues = "Label points at x";
}  // namespace graph_field

// The prompts of the graph's analysis commands.
constexpr const char* kXMultiplierPrompt = "x axis multiplier";
constexpr const char* kYMultiplierPrompt = "y axis multiplier";
constexpr const char* kDensityCellsPrompt = "Cells along each axis";

class tBaseGraph {
public:
  tBaseGraph();
  virtual ~tBaseGraph();  // deletes every series file it made
  tBaseGraph(const tBaseGraph&) = delete;
  tBaseGraph& operator=(const tBaseGraph&) = delete;

  std::string Caption = "Base Graph";
  tGraphLayout Layout;
  std::vector<std::string> SeriesFiles;      // drawing order
  std::vector<std::string> UnfilteredFiles;  // after the first filter
  // Styles (from the marker settings), fitted line, density, point labels.
  tGraphDecor Decor;

  // Writes the points as a new series file of this graph.
  bool AddSeries(const std::vector<tGraphPoint>& points);
  // Axis ranges from the data, then SetUp.
  bool FitToData(std::string& why);
  // Margins, and the set-up lines of the session log.
  void SetUp();

  // Running mean of n records over the first series; 0 restores the
  // unfiltered series. Refuses n outside 1..N with a message.
  bool Filter(int n);
  // "Custom": asks "Averaging filter length".
  bool CustomFilter();
  // The "Graph Modifications" dialog; on OK the checked values are stored.
  bool Modify();
  // Drag resize from pixel (x0, y0) to (x1, y1): the box's data values
  // become the axis ranges. A box not dragged towards the south-east is
  // refused with the message the window shows.
  bool DragResize(int x0, int y0, int x1, int y1);

  // Font: the session's "Font" dialog; on OK the labels and titles use the
  // font picked and the margins follow it.
  bool PickFont();

  // The graph as a picture file.
  bool SavePicture(const std::string& path, std::string& why) const;

  // ---- the Analyze commands (graph_commands.cpp) ----
  // "Scale Y axis": asks the x and y multipliers and applies them to every
  // series (as new files) and to the axes.
  bool ScaleAxes();
  bool ScaleAxes(double kx, double ky, std::string& why);
  // "Linear fit" of the first series: shows "Intercept: ", "Slope: " and
  // "r:" and draws the line.
  bool LinearFit();
  // "Monthly average" (time axes): the mean y of each calendar month of the
  // first series, added as a new series.
  bool MonthlyAverage();
  // "Point density": asks the cells along each axis, counts the points of
  // every series in each cell and shows the cells instead of the series.
  bool PointDensity();
  bool PointDensity(int cells, std::string& why);
  void HideDensity() { Decor.ShowDensity = false; }
  // "Z color scale legend": shows or hides the legend of the density cells.
  bool ToggleDensityLegend();
  // "Line and Point Markers": the dialog of the 15 series styles; on OK the
  // styles are drawn and kept in the marker settings.
  bool EditMarkers();
  // "Label points atop profile": the first series' points nearest the x
  // values asked are written with their values above the line (none: the
  // labels go).
  bool LabelPoints();
  bool LabelPointsAt(const std::vector<double>& xs, std::string& why);
  // "View data": the records of every series as text (SeriesDataText).
  bool DataText(std::string& text, std::string& why) const;
  bool ReadAllSeries(std::vector<std::vector<tGraphPoint>>& series, std::string& why) const;

private:
  // A new series file of this graph holding `points`; empty when it cannot
  // be written.
  std::string WriteOwnSeries(const std::vector<tGraphPoint>& points);
  std::vector<std::string> made_;  // every file this graph wrote
};

// The spectrum graph of one series of values.
class tFFTGraph : public tBaseGraph {
public:
  tFFTGraph();
  ~tFFTGraph() override;

  tFourierOptions Options;
  std::string SeriesFile;   // the values as 64-bit reals, a name of its own
  std::string TableFile;    // "Fourier.txt" of this window
  long long SeriesCount = 0;
  std::string TableText;    // shown in "FFT statistics"
  tSpectrum Spectrum;

  // Computes the spectrum, writes the table and the graph's series.
  bool Compute(std::string& why);
  // "Fourier Transform Options"; on OK the graph is computed again.
  bool ChangeParameters();
};

// FFT > Along X axis / Along Y axis: the spectrum of the first series'
// x or y values (pen-lift markers left out). Null, with a message, when the
// series cannot be analysed.
std::unique_ptr<tFFTGraph> StartFFT(const tBaseGraph& graph, bool useY);

}  // namespace tv
