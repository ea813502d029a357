/*
 * Keeps a graph's state as series files on disk plus an in-memory layout, and changes both only
 * through commands that check first and store last. Series points go out to files of the graph's
 * own, which it deletes when destroyed; the layout commands edit a copy, normalise its axes where
 * they changed, store it and call SetUp to bring the margins up to date. Filtering swaps the first
 * series file for an averaged one and remembers the unfiltered list. The spectrum graph builds on
 * this: StartFFT writes one coordinate of a series to a value file, and Compute reads that file
 * back each time the options change.
 */
#include "graphs/base_graph.h"

#include <cmath>
#include <cstdio>

#include "graphs/graph_render.h"
#include "graphs/time_axis.h"
#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/dialog_fields.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

std::string Real(double v) { return RealToText(v, 0, 12, true); }

// On entry v supplies the fallback text, on success it takes the number. A refused entry,
// including an infinity or a NaN, leaves v alone and quotes the typed text in why.
bool ReadReal(const std::vector<DialogField>& f, const char* name, double& v, std::string& why) {
  std::string t = Trim(FieldValue(f, name, Real(v)));
  double d = 0;
  if (!TextToReal(t, d) || !std::isfinite(d)) {
    why = std::string("\"") + name + "\" needs a number, not \"" + t + "\"";
    return false;
  }
  v = d;
  return true;
}

// Accepts 0 to count - 1 and otherwise returns false without a message, leaving v as it was.
// Callers rely on that to keep the current choice.
bool ReadIndex(const std::vector<DialogField>& f, const char* name, int count, int& v) {
  std::int32_t n = 0;
  if (!TextToInt32(FieldValue(f, name, IntToText(v)), n) || n < 0 || n >= count) return false;
  v = n;
  return true;
}

// An x range end: on a time axis a whole day shows as its date.
std::string XText(const tGraphLayout& g, double x) {
  // The bound is tested before the cast to a 64-bit integer, so an infinite or huge x never
  // reaches it. Day 30 shows as a date, 30.5 as a number.
  if (IsTimeAxis(g) && x == std::floor(x) && std::fabs(x) <= kMaxTimeAxisDays)
    return DateText(CivilFromDays(DaysFromCivil(g.Start) + std::int64_t(x)));
  return Real(x);
}

// An x range end as typed: a date (days from the start date) or a number.
bool ReadX(const std::vector<DialogField>& f, const char* name, const tCalendarDate& start,
           double& v, std::string& why) {
  // The date is tried first and turned into days from `start`, so `start` must already hold the
  // new date of x = 0. With a start of 2000-01-01, typing 2000-01-31 gives 30.
  tCalendarDate d;
  if (ParseDate(Trim(FieldValue(f, name)), d)) {
    v = DaysAfter(start, d);
    return true;
  }
  return ReadReal(f, name, v, why);
}

// Checks only that the text is a whole number; whether year, month and day form a real date is
// left to CheckDate, once all three are read.
bool ReadDatePart(const std::vector<DialogField>& f, const char* name, int& v, std::string& why) {
  std::int32_t n = 0;
  std::string t = Trim(FieldValue(f, name, IntToText(v)));
  if (!TextToInt32(t, n)) {
    why = std::string("\"") + name + "\" needs a whole number, not \"" + t + "\"";
    return false;
  }
  v = n;
  return true;
}

// The probability list's item for the graph's probability axis (y first),
// or -1 when neither axis is one.
int ProbabilityIndex(const tGraphLayout& g) {
  // The comparison needs the probability kinds to be the last values of AxisKind, in the order of
  // the dialog's list.
  for (AxisKind k : {g.Y.Kind, g.X.Kind})
    if (k >= AxisKind::Prob5) return int(k) - int(AxisKind::Prob5);
  return -1;
}

// The result of the removal is ignored, so a file that is already gone does no harm. Compute
// depends on this: it deletes files whose names stay in made_, and the destructor tries them
// again.
void RemoveFile(const std::string& path) {
  if (!path.empty()) std::remove(path.c_str());
}

}  // namespace

tBaseGraph::tBaseGraph() { Decor.Styles = LoadMarkerSettings(); }

// Goes by made_ and not by SeriesFiles, because the drawn list leaves out files a filter has
// replaced.
tBaseGraph::~tBaseGraph() {
  for (const auto& f : made_) RemoveFile(f);
}

bool tBaseGraph::AddSeries(const std::vector<tGraphPoint>& points) {
  std::string name = NewSeriesFileName("graph");
  // Recorded before the write, so that a partly written file is deleted too.
  made_.push_back(name);
  if (!WriteSeriesFile(name, points)) return false;
  SeriesFiles.push_back(name);
  return true;
}

bool tBaseGraph::FitToData(std::string& why) {
  if (!FitLayoutToSeries(SeriesFiles, Layout, why)) return false;
  SetUp();
  return true;
}

// Has to run after a change of axis ranges or font, since the margins are computed from the
// layout.
void tBaseGraph::SetUp() {
  LogLine("TThisBaseGraph.SetUpGraphForm");
  LogLine("   vert axis: " + RealToText(Layout.Y.Min, 12, 6) + RealToText(Layout.Y.Max, 12, 6));
  LogLine("   horiz axis:" + RealToText(Layout.X.Min, 12, 6) + RealToText(Layout.X.Max, 12, 6));
  ComputeGraphMargins(Layout);
  LogLine("TThisBaseGraph.SetUpGraphForm done");
}

// Averages start from the unfiltered series, so filters don't pile up: 5 followed by 9 gives the
// 9-record mean of the original, not a mean of means.
bool tBaseGraph::Filter(int n) {
  if (n == 0) {
    if (!UnfilteredFiles.empty()) SeriesFiles = UnfilteredFiles;
    return true;
  }
  const std::vector<std::string>& source = UnfilteredFiles.empty() ? SeriesFiles : UnfilteredFiles;
  if (source.empty()) return false;
  std::vector<tGraphPoint> in, out;
  std::string why;
  if (!ReadSeriesFile(source[0], in, why) || !MovingAverage(in, n, out, why)) {
    ShowInfo(why);
    return false;
  }
  tProgressScope progress("Filtering, terms done: " + IntToText(long(out.size())));
  std::string name = NewSeriesFileName("filtered");
  made_.push_back(name);
  bool ok = WriteSeriesFile(name, out);
  progress.End();
  if (!ok) return false;
  // The lists change only once the new file is written, so a failure leaves the graph as it was.
  // The unfiltered list is saved just the first time; later it would be a filtered one.
  if (UnfilteredFiles.empty()) UnfilteredFiles = SeriesFiles;
  // Starts again from the full unfiltered list, then replaces the first entry; the other series
  // stay unfiltered.
  SeriesFiles = UnfilteredFiles;
  SeriesFiles[0] = name;
  return true;
}

// An answer of 0 goes through to Filter and restores the unfiltered series.
bool tBaseGraph::CustomFilter() {
  std::int32_t n = 5;
  if (!AskInt32(kPromptAveragingLength, n)) return false;
  return Filter(n);
}

bool tBaseGraph::Modify() {
  tGraphLayout& g = Layout;
  namespace gf = graph_field;
  // Built once, outside the loop, so that a refused dialog comes back with the entries as typed.
  std::vector<DialogField> f = {
      {gf::MinX, XText(g, g.X.Min)},
      {gf::MaxX, XText(g, g.X.Max)},
      {gf::MinY, Real(g.Y.Min)},
      {gf::MaxY, Real(g.Y.Max)},
      {gf::XLabel, g.XLabel},
      {gf::YLabel, g.YLabel},
      {gf::XLabelInterval, Real(g.X.LabelInterval)},
      {gf::XTickInterval, Real(g.X.TickInterval)},
      {gf::YLabelInterval, Real(g.Y.LabelInterval)},
      {gf::YTickInterval, Real(g.Y.TickInterval)},
      {gf::Grid, IntToText(g.Grid)},
      {gf::Probability, IntToText(ProbabilityIndex(g))},
      {gf::ReverseY, g.YUp ? "0" : "1"},
      {gf::Year, IntToText(g.Start.year)},
      {gf::Month, IntToText(g.Start.month)},
      {gf::Day, IntToText(g.Start.day)},
  };
  while (true) {
    if (!RunDialog(kGraphSettingsDialog, f)) return false;
    tGraphLayout n = g;
    std::string why;
    // The order matters: the start date is read and checked before the x range, which may be typed
    // as dates counted from it. The chain stops at the first bad entry, so why describes that one.
    bool ok = ReadDatePart(f, gf::Year, n.Start.year, why) &&
              ReadDatePart(f, gf::Month, n.Start.month, why) &&
              ReadDatePart(f, gf::Day, n.Start.day, why) &&
              CheckDate(n.Start, "the date of the time axis", why) &&
              ReadX(f, gf::MinX, n.Start, n.X.Min, why) && ReadX(f, gf::MaxX, n.Start, n.X.Max, why) &&
              ReadReal(f, gf::MinY, n.Y.Min, why) && ReadReal(f, gf::MaxY, n.Y.Max, why) &&
              ReadReal(f, gf::XLabelInterval, n.X.LabelInterval, why) &&
              ReadReal(f, gf::XTickInterval, n.X.TickInterval, why) &&
              ReadReal(f, gf::YLabelInterval, n.Y.LabelInterval, why) &&
              ReadReal(f, gf::YTickInterval, n.Y.TickInterval, why);
    if (ok && (n.X.Min >= n.X.Max || n.Y.Min >= n.Y.Max)) {
      ok = false;
      why = "The minimum of an axis must be below its maximum";
    }
    int prob = 0;
    ReadIndex(f, gf::Grid, 7, n.Grid);
    // An index of -1, no probability axis, fails the range test and leaves both axis kinds alone.
    if (ReadIndex(f, gf::Probability, 4, prob)) {
      // The probability axis chosen: the one already on a probability scale,
      // else the y axis (cumulative percentages are plotted along y).
      auto kind = AxisKind(int(AxisKind::Prob5) + prob);
      const bool xProb = n.X.Kind >= AxisKind::Prob5;
      if (xProb) n.X.Kind = kind;
      // When both axes are on a probability scale both change; with x alone on one, y keeps its
      // kind.
      if (n.Y.Kind >= AxisKind::Prob5 || !xProb) n.Y.Kind = kind;
    }
    n.XLabel = FieldValue(f, gf::XLabel, g.XLabel);
    n.YLabel = FieldValue(f, gf::YLabel, g.YLabel);
    n.YUp = FieldValue(f, gf::ReverseY, "0") != "1";
    // Normalising comes after the minimum and maximum are known to be in order, and the time axis
    // check sees the normalised axes.
    if (ok) ok = NormaliseAxis(n.X, why) && NormaliseAxis(n.Y, why) && CheckTimeAxis(n, why);
    if (!ok) {
      ShowInfo(why);  // the dialog again, with the entry to mend
      continue;
    }
    g = n;
    SetUp();
    return true;
  }
}

bool tBaseGraph::DragResize(int x0, int y0, int x1, int y1) {
  if (x1 <= x0 || y1 <= y0) {
    ShowInfo("Pick NW corner, and drag to SE corner\n  while keeping mouse button depressed.");
    return false;
  }
  tGraphLayout n = Layout;
  // Converts with the current Layout, since the pixels refer to the graph as drawn.
  double xa = PixelToX(Layout, x0), xb = PixelToX(Layout, x1);
  double ya = PixelToY(Layout, y0), yb = PixelToY(Layout, y1);
  // Pixel rows grow downwards, so on an upward y axis the box's top has the larger value: a top of
  // 100 and a bottom of 40 give Min 40 and Max 100. Reversed axes come out right the same way.
  n.X.Min = std::min(xa, xb), n.X.Max = std::max(xa, xb);
  n.Y.Min = std::min(ya, yb), n.Y.Max = std::max(ya, yb);
  std::string why;
  // A box that collapses to a single value or can't be normalised is dropped without a message,
  // and Layout stays untouched.
  if (n.X.Min >= n.X.Max || n.Y.Min >= n.Y.Max || !NormaliseAxis(n.X, why) ||
      !NormaliseAxis(n.Y, why))
    return false;
  Layout = n;
  SetUp();
  return true;
}

bool tBaseGraph::PickFont() {
  namespace gf = graph_field;
  tGraphFont& font = Layout.Font;
  std::vector<DialogField> f = {
      {gf::FontName, font.Name},
      {gf::FontSize, IntToText(font.Points)},
      FlagField(gf::FontBold, font.Bold),
      FlagField(gf::FontItalic, font.Italic),
  };
  while (true) {
    if (!RunDialog(kGraphFontDialog, f)) return false;
    tGraphFont n;
    n.Name = Trim(FieldValue(f, gf::FontName, font.Name));
    std::int32_t size = 0;
    n.Bold = FieldFlag(f, gf::FontBold);
    n.Italic = FieldFlag(f, gf::FontItalic);
    if (n.Name.empty() || n.Name.size() > 100) {
      ShowInfo("\"Font name\" must name a font");
      continue;
    }
    // A missing or non-numeric size is refused like one out of range, and the dialog opens again.
    if (!TextToInt32(Trim(FieldValue(f, gf::FontSize)), size) || size < kMinGraphFontPoints ||
        size > kMaxGraphFontPoints) {
      ShowInfo("\"Size\" must be from " + IntToText(kMinGraphFontPoints) + " to " +
               IntToText(kMaxGraphFontPoints) + " points");
      continue;
    }
    n.Points = size;
    font = n;
    LogLine("Graph font: " + font.Name + " " + IntToText(font.Points));
    SetUp();
    return true;
  }
}

bool tBaseGraph::SavePicture(const std::string& path, std::string& why) const {
  return RenderGraphFile(Layout, SeriesFiles, path, why, &Decor);
}

tFFTGraph::tFFTGraph() {
  Caption = "FFT--Fast Fourier Transform Power  Spectrum";
  // Names of their own, so that two spectra never share a file.
  SeriesFile = NewSeriesFileName("fft-values");
  TableFile = NewSeriesFileName("Fourier") + ".txt";
}

// These two files are not in made_, so the base destructor, which runs next, would leave them
// behind.
tFFTGraph::~tFFTGraph() {
  RemoveFile(SeriesFile);
  RemoveFile(TableFile);
}

bool tFFTGraph::Compute(std::string& why) {
  std::string data;
  // The values are 8-byte little-endian reals, as StartFFT writes them, so a length that is no
  // multiple of 8 means a damaged file.
  if (!ReadWholeFile(SeriesFile, data) || data.size() % 8 != 0) {
    why = "cannot read the values of the spectrum";
    return false;
  }
  std::vector<double> values(data.size() / 8);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = bytes::F64LE(reinterpret_cast<const std::uint8_t*>(data.data()) + 8 * i);
  tProgressScope segments("Processing FFT segments");
  bool ok = ComputeSpectrum(values, Options, Spectrum, why, [](double f) { SetProgress(f); });
  segments.End();
  if (!ok) return false;
  // Takes over the bin count the spectrum came out with, so that the plot and the next options
  // dialog agree with it.
  Options.BinCount = Spectrum.BinCount;
  tProgressScope ordering("Order Power series");
  TableText = RankedTable(Spectrum);
  ordering.End();
  WriteFileAtomically(TableFile, TableText);
  tSpectrumPlot plot = SpectrumPlot(Spectrum, Options);
  std::vector<tGraphPoint> pts;
  for (const auto& [x, y] : plot.Points) pts.push_back({x, y});
  // A fresh list: the previous result's files go.
  for (const auto& f : SeriesFiles) RemoveFile(f);
  SeriesFiles.clear();
  // The unfiltered list belongs to the old spectrum; if kept, Filter would bring that back.
  UnfilteredFiles.clear();
  if (!AddSeries(pts)) {
    why = "cannot write the spectrum's series file";
    return false;
  }
  // Whole axes are replaced, so intervals set for the previous spectrum don't carry over.
  Layout.X = {plot.XMin, plot.XMax, AxisKind::Log};
  Layout.Y = {plot.YMin, plot.YMax, AxisKind::Log};
  Layout.XLabel = plot.XLabel;
  Layout.YLabel = plot.YLabel;
  if (!NormaliseAxis(Layout.X, why) || !NormaliseAxis(Layout.Y, why)) return false;
  SetUp();
  return true;
}

bool tFFTGraph::ChangeParameters() {
  namespace gf = graph_field;
  std::vector<DialogField> f = {
      {gf::Window, IntToText(int(Options.WindowKind))},
      FlagField(gf::Overlap, Options.OverlapSegments),
      FlagField(gf::ZeroPad, Options.ZeroPadEnd),
      {gf::SegmentSize, IntToText(Options.BinCount)},
      {gf::XAxis, Options.PeriodAxis ? "0" : "1"},
      {gf::SeriesCount, IntToText(SeriesCount)},
  };
  // Cancel leaves the previous result.
  if (!RunDialog(kFourierOptionsDialog, f)) return false;
  tFourierOptions o = Options;
  int window = int(o.WindowKind);
  ReadIndex(f, gf::Window, 3, window);
  o.WindowKind = FFTWindow(window);
  o.OverlapSegments = FieldFlag(f, gf::Overlap);
  o.ZeroPadEnd = FieldFlag(f, gf::ZeroPad);
  o.PeriodAxis = FieldValue(f, gf::XAxis) != "1";
  std::int32_t m = o.BinCount;
  // A power of two has no bit in common with the number below it: 1024 & 1023 is 0, while 1000 &
  // 999 is 992 and is refused, keeping the old size. The size is then halved until it fits the
  // series, but not below 2: 4096 with 1000 values becomes 512.
  if (FieldInt32(f, gf::SegmentSize, m) && m >= 2 && m <= kMaxBins && !(m & (m - 1)))
    o.BinCount = m;
  while (o.BinCount > SeriesCount && o.BinCount > 2) o.BinCount /= 2;
  // Stored before Compute, which reads its settings from Options.
  Options = o;
  std::string why;
  if (!Compute(why)) {
    ShowInfo(why);
    return false;
  }
  return true;
}

std::unique_ptr<tFFTGraph> StartFFT(const tBaseGraph& graph, bool useY) {
  std::vector<tGraphPoint> points;
  std::string why;
  // Reads the first series as drawn, so a filtered graph gives the spectrum of the filtered
  // values.
  if (graph.SeriesFiles.empty() || !ReadSeriesFile(graph.SeriesFiles[0], points, why)) {
    ShowInfo(why.empty() ? "The graph has no series to analyse" : why);
    return nullptr;
  }
  // Owned from here on, so an early return also deletes the files through the destructor.
  auto fft = std::make_unique<tFFTGraph>();
  std::string data;
  for (const auto& p : points) {
    if (IsPenLift(p)) continue;  // markers that break a line are not values
    std::uint8_t b[8];
    bytes::PutF64LE(b, useY ? p.y : p.x);
    data.append(reinterpret_cast<const char*>(b), 8);
    ++fft->SeriesCount;
  }
  // Compute reads the value file back, so it runs only when the write has succeeded.
  if (!WriteFileAtomically(fft->SeriesFile, data) || !fft->Compute(why)) {
    ShowInfo(why.empty() ? "cannot write the values of the spectrum" : why);
    return nullptr;
  }
  return fft;
}

}  // namespace tv
