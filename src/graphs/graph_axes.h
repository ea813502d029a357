// The geometry of a graph: axis ranges and kinds, the mapping between data
// values and pixels, and where labels and ticks go. No drawing here, so the
// window and the batch tool place every mark the same way.
#pragma once

#include <string>
#include <vector>

namespace tv {

enum class AxisKind : int {
  Linear = 0,
  Log = 1,        // base 10
  Prob5 = 2,      // cumulative normal, 5-95 %
  Prob1 = 3,      // 1-99 %
  Prob01 = 4,     // 0.1-99.9 %
  Prob001 = 5,    // 0.01-99.99 %
};

enum GridKind : int {
  kFullGrid = 0, kPartGrid, kNoGrid, kXFullGridOnly, kXPartGridOnly, kXTimeYFullGrid, kXTimeYPartGrid
};
extern const char* const kGridKindNames[7];
extern const char* const kProbabilityAxisNames[4];

struct tGraphAxis {
  double Min = 0, Max = 100;
  AxisKind Kind = AxisKind::Linear;
  double LabelInterval = 0, TickInterval = 0;  // 0: automatic
};

// A day of the proleptic Gregorian calendar.
struct tCalendarDate {
  int year = 2000, month = 1, day = 1;
};

constexpr int kMinGraphFontPoints = 4, kMaxGraphFontPoints = 72;
// The font of the axis labels and titles.
struct tGraphFont {
  std::string Name = "DejaVu Sans";
  int Points = 10;
  bool Bold = true;
  bool Italic = false;
};

struct tGraphLayout {
  tGraphAxis X, Y;
  bool LeftToRight = true;
  bool YUp = true;
  int Grid = kFullGrid;
  std::string XLabel, YLabel;
  tGraphFont Font;
  // On a time axis (grid kinds "X Time, ...") x counts days from midnight
  // of this date.
  tCalendarDate Start;
  int Width = 640, Height = 480;  // the picture
  int TopMargin = 10, LeftMargin = 60, BottomMargin = 60;
};

// Makes an axis drawable: a logarithmic axis refuses a minimum of 0 or less
// and is widened outward to whole decades; a minimum at or above the maximum
// is widened around the value; intervals must be positive or 0 (automatic).
bool NormaliseAxis(tGraphAxis& a, std::string& why);

// The automatic label interval c and tick interval k of a linear range.
void AutoIntervals(double range, double& label, double& tick);
// The intervals used on a linear axis: the user's when both are set (the
// label interval doubled until the range is at most 10 of them), else the
// automatic ones; the tick interval is widened so that no two marks fall on
// the same pixel of an axis `pixels` long.
void AxisIntervals(const tGraphAxis& a, int pixels, double& label, double& tick);

// The value as placed along its axis (identity, log10, or the probit of a
// percentage).
double AxisTransform(AxisKind kind, double v);
double AxisInverse(AxisKind kind, double t);

int XToPixel(const tGraphLayout& g, double x);
int YToPixel(const tGraphLayout& g, double y);
double PixelToX(const tGraphLayout& g, int px);
double PixelToY(const tGraphLayout& g, int py);

// The label values of an axis, in order: the segment ends (linear), the
// decades (log) or the fixed percentages (probability).
std::vector<double> AxisLabels(const tGraphAxis& a);

// Text of a label: up to 4 decimals, trailing zeros dropped.
std::string AxisLabelText(double v);

}  // namespace tv
