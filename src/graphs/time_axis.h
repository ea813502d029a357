// Time on the x axis of a graph: x counts days (fractions are the time of
// day) from midnight of a start date, and the labels are calendar instants
// (hours, days, months or years) chosen so that at most ten labels fit the
// range. The grid kinds "X Time, ..." switch it on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphs/graph_axes.h"

namespace tv {

// Days from 1970-01-01 to the date (negative before it).
std::int64_t DaysFromCivil(const tCalendarDate& d);
tCalendarDate CivilFromDays(std::int64_t days);
int DaysInMonth(int year, int month);
// A valid date of years -9999..9999, or false with the reason naming `what`.
bool CheckDate(const tCalendarDate& d, const std::string& what, std::string& why);
// "YYYY-MM-DD" (a leading '-' for years before 0); false for anything else.
bool ParseDate(const std::string& text, tCalendarDate& d);
std::string DateText(const tCalendarDate& d);

// The graph shows time along x.
inline bool IsTimeAxis(const tGraphLayout& g) {
  return g.Grid >= kXTimeYFullGrid && g.X.Kind == AxisKind::Linear;
}
// The furthest a time axis reaches from its start date, in days (about
// 27 000 years): past that the calendar labels stop meaning anything.
constexpr double kMaxTimeAxisDays = 1e7;
// A time axis needs both ends within kMaxTimeAxisDays of the start date.
bool CheckTimeAxis(const tGraphLayout& g, std::string& why);

// x of a date (midnight) on a time axis starting at `start`.
double DaysAfter(const tCalendarDate& start, const tCalendarDate& d);

struct tTimeLabel {
  double x = 0;
  std::string text;     // first line: "14:00", "5 Mar", "Mar" or "2024"
  std::string context;  // second line, written where it changes: the date or year
};

// The labels of a time axis in order, and the x values of its ticks (which
// include the label positions). `pixels` is the axis length: ticks closer
// than one pixel apart are thinned, and labels are kept `labelPixels` apart
// (the width of a label's text) by choosing a coarser step.
void TimeAxisMarks(const tGraphLayout& g, int pixels, std::vector<tTimeLabel>& labels,
                   std::vector<double>& ticks, int labelPixels = 0);

}  // namespace tv
