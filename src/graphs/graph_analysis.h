// Computations on the series of a graph that the window's Analyze commands
// and the batch tool share: the least-squares line, scaling of the values
// and axes, the mean of each calendar month on a time axis and the count of
// points in each cell of a grid over the plot. No drawing here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "graphs/graph_axes.h"
#include "graphs/series_file.h"

namespace tv {

// y = Intercept + Slope x by least squares, and Pearson's correlation r.
struct tLinearFit {
  double Intercept = 0, Slope = 0, R = 0;
  std::size_t Count = 0;  // points used
};
// Pen-lift and non-finite points are left out. Refuses fewer than two
// points or points that all share one x.
bool FitLine(const std::vector<tGraphPoint>& points, tLinearFit& fit, std::string& why);
// "Intercept: a", "Slope: b" and "r: c" on three lines, each number written
// so that it reads back as the same double.
std::string LinearFitText(const tLinearFit& fit);

// Every value multiplied (x by kx, y by ky); pen-lift points stay pen lifts.
void ScalePoints(std::vector<tGraphPoint>& points, double kx, double ky);
// The axis range multiplied by k (ends swapped for a negative k), with its
// user intervals. Refuses 0, non-finite multipliers, a negative one on a
// logarithmic axis and any multiplier on a probability axis.
bool ScaleAxis(tGraphAxis& axis, double k, std::string& why);

// On a time axis (x counts days from `start`): one point per calendar month
// that holds points, in time order; y is the mean y of the month's points,
// x the middle of that month. Pen-lift and non-finite points are left out.
bool MonthlyAverages(const std::vector<tGraphPoint>& points, const tCalendarDate& start,
                     std::vector<tGraphPoint>& out, std::string& why);

constexpr int kMinDensityCells = 2, kMaxDensityCells = 500;
// Counts of points in the cells of a grid of Cells by Cells over the plot
// area, evenly spaced along the axes as drawn (after a logarithmic or
// probability transform). Column 0 is at XMin, row 0 at YMin.
struct tDensityGrid {
  int Cells = 0;
  std::vector<int> Counts;  // row by row
  int MaxCount = 0;
  int At(int col, int row) const { return Counts[std::size_t(row) * std::size_t(Cells) + std::size_t(col)]; }
};
// Points outside the axis ranges are not counted.
bool PointDensity(const std::vector<std::vector<tGraphPoint>>& series, const tGraphLayout& g,
                  int cells, tDensityGrid& grid, std::string& why);

// The records of each series as "View data" lists them: a line
// "# Series n: N records", a header line and one line per record, fields
// separated by tabs, numbers in their shortest exact form. On a time axis
// the header is "x\ty\tdate" and each record adds the date of its day.
std::string SeriesDataText(const std::vector<std::vector<tGraphPoint>>& series,
                           const tGraphLayout& g);
// A number in its shortest form that reads back as the same double.
std::string ExactNumberText(double v);

}  // namespace tv
