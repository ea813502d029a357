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
#include "graphs/series_file.h"

namespace tv {

constexpr const char* kGraphSettingsDialog = "Graph Modifications";
constexpr const char* kFourierOptionsDialog = "Fourier Transform Options";
constexpr const char* kGraphFontDialog = "Font";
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
}  // namespace graph_field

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

private:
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
