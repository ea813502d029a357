/*
 * Derives new data from graph points and axis settings and keeps no state between calls. One test
 * decides which points count in the fit, the monthly means and the density grid, while the text
 * listing takes all records. Functions that can refuse return false with a reason in `why` and
 * write their result only after the last check, so a refusal leaves the caller's object as it was.
 * Dates are reached by adding the whole days of x to the day number of the start date.
 */
#include "graphs/graph_analysis.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>

#include "graphs/time_axis.h"

namespace tv {

namespace {

// A single NaN or infinity would spoil every sum it entered, so such points are dropped along with
// pen lifts.
bool Usable(const tGraphPoint& p) { return !IsPenLift(p) && std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// Without a precision argument to_chars gives the shortest text that reads back exactly, which
// fits well inside 64 characters. It writes no terminator, so the end comes from res.ptr.
std::string ExactNumberText(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

bool FitLine(const std::vector<tGraphPoint>& points, tLinearFit& fit, std::string& why) {
  // Two passes about the means: the sums of products stay small and exact
  // enough even for x values such as days far from 0.
  double sx = 0, sy = 0;
  std::size_t n = 0;
  for (const auto& p : points)
    if (Usable(p)) sx += p.x, sy += p.y, ++n;
  if (n < 2) {
    why = "A linear fit needs at least two points";
    return false;
  }
  // For (1,2) and (3,6) the means are 2 and 4, sxx is 2, sxy 4 and syy 8: slope 2, intercept 0, r
  // = 4 / sqrt(16) = 1.
  const double mx = sx / double(n), my = sy / double(n);
  double sxx = 0, sxy = 0, syy = 0;
  for (const auto& p : points) {
    if (!Usable(p)) continue;
    const double dx = p.x - mx, dy = p.y - my;
    sxx += dx * dx, sxy += dx * dy, syy += dy * dy;
  }
  // Negated rather than written as <= 0 so that a NaN sum is refused too.
  if (!(sxx > 0)) {
    why = "A linear fit needs points at more than one x";
    return false;
  }
  fit.Count = n;
  fit.Slope = sxy / sxx;
  fit.Intercept = my - fit.Slope * mx;
  // All y equal: the line is exact but r is undefined.
  fit.R = syy > 0 ? sxy / std::sqrt(sxx * syy) : NAN;
  return true;
}

std::string LinearFitText(const tLinearFit& fit) {
  return "Intercept: " + ExactNumberText(fit.Intercept) + "\nSlope: " + ExactNumberText(fit.Slope) +
         "\nr: " + ExactNumberText(fit.R);
}

// The pen-lift test must see y before it is multiplied; x is scaled for pen lifts as well.
void ScalePoints(std::vector<tGraphPoint>& points, double kx, double ky) {
  for (auto& p : points) {
    p.x *= kx;
    if (!IsPenLift(p)) p.y *= ky;
  }
}

bool ScaleAxis(tGraphAxis& axis, double k, std::string& why) {
  if (!std::isfinite(k) || k == 0) {
    why = "An axis multiplier must be a number other than 0";
    return false;
  }
  // Relies on the probability kinds being numbered after Linear and Log.
  if (axis.Kind >= AxisKind::Prob5) {
    why = "A probability axis keeps its percentages; its values cannot be multiplied";
    return false;
  }
  if (axis.Kind == AxisKind::Log && k < 0) {
    why = "A logarithmic axis cannot take a negative multiplier";
    return false;
  }
  tGraphAxis a = axis;
  a.Min *= k;
  a.Max *= k;
  // With k = -2 the range 0 to 100 becomes 0 to -200 and is swapped to -200 to 0. Intervals take
  // the size of k, and an automatic 0 stays 0.
  if (a.Min > a.Max) std::swap(a.Min, a.Max);
  a.LabelInterval *= std::fabs(k);
  a.TickInterval *= std::fabs(k);
  if (!std::isfinite(a.Min) || !std::isfinite(a.Max)) {
    why = "The multiplied axis range is too large";
    return false;
  }
  axis = a;
  return true;
}

bool MonthlyAverages(const std::vector<tGraphPoint>& points, const tCalendarDate& start,
                     std::vector<tGraphPoint>& out, std::string& why) {
  struct Sum {
    double y = 0;
    std::size_t n = 0;
  };
  // The ordered keys give the months in time order; March 2001 is 2001 * 12 + 2 = 24014.
  std::map<std::int64_t, Sum> months;  // year * 12 + month - 1
  const std::int64_t day0 = DaysFromCivil(start);
  for (const auto& p : points) {
    if (!Usable(p)) continue;
    // Checked before the cast below, since converting a double beyond the integer's range is
    // undefined.
    if (std::fabs(p.x) > kMaxTimeAxisDays) {
      why = "A point lies more than " + ExactNumberText(kMaxTimeAxisDays) +
            " days from the start of the time axis";
      return false;
    }
    // Floor puts x = -0.5 on the day before the start; a plain cast would put it on the start day.
    const tCalendarDate d = CivilFromDays(day0 + std::int64_t(std::floor(p.x)));
    Sum& s = months[std::int64_t(d.year) * 12 + (d.month - 1)];
    s.y += p.y;
    ++s.n;
  }
  if (months.empty()) {
    why = "The series has no points to average";
    return false;
  }
  out.clear();
  for (const auto& [key, s] : months) {
    // Division truncates toward zero, so negative keys are rounded down by hand: key -1 gives year
    // -1 and month 12.
    const int year = int(key >= 0 ? key / 12 : -((-key + 11) / 12));
    const int month = int(key - std::int64_t(year) * 12) + 1;
    const tCalendarDate first{year, month, 1};
    out.push_back({DaysAfter(start, first) + DaysInMonth(year, month) / 2.0, s.y / double(s.n)});
  }
  return true;
}

bool PointDensity(const std::vector<std::vector<tGraphPoint>>& series, const tGraphLayout& g,
                  int cells, tDensityGrid& grid, std::string& why) {
  if (cells < kMinDensityCells || cells > kMaxDensityCells) {
    why = "A density grid has from " + std::to_string(kMinDensityCells) + " to " +
          std::to_string(kMaxDensityCells) + " cells along each axis";
    return false;
  }
  // Cells are cut in transformed units, so on a logarithmic axis each spans an equal ratio of
  // values.
  const double x0 = AxisTransform(g.X.Kind, g.X.Min), x1 = AxisTransform(g.X.Kind, g.X.Max);
  const double y0 = AxisTransform(g.Y.Kind, g.Y.Min), y1 = AxisTransform(g.Y.Kind, g.Y.Max);
  if (!(x1 > x0) || !(y1 > y0)) {
    why = "The graph's axes have no range to divide into cells";
    return false;
  }
  tDensityGrid d;
  d.Cells = cells;
  d.Counts.assign(std::size_t(cells) * std::size_t(cells), 0);
  // With 20 cells over 0 to 100, 57 gives 11.4 and so cell 11; 100 gives 20, which is folded into
  // 19.
  auto cell = [cells](double t, double lo, double hi) {
    int c = int(std::floor((t - lo) / (hi - lo) * cells));
    return c == cells ? cells - 1 : c;  // the top end belongs to the last cell
  };
  for (const auto& s : series)
    for (const auto& p : s) {
      if (!Usable(p) || p.x < g.X.Min || p.x > g.X.Max || p.y < g.Y.Min || p.y > g.Y.Max) continue;
      const int c = cell(AxisTransform(g.X.Kind, p.x), x0, x1);
      const int r = cell(AxisTransform(g.Y.Kind, p.y), y0, y1);
      // Rounding in the transform could still put a point just outside the grid, and the index
      // below has no check of its own.
      if (c < 0 || r < 0 || c >= cells || r >= cells) continue;
      int& n = d.Counts[std::size_t(r) * std::size_t(cells) + std::size_t(c)];
      ++n;
      d.MaxCount = std::max(d.MaxCount, n);
    }
  grid = std::move(d);
  return true;
}

std::string SeriesDataText(const std::vector<std::vector<tGraphPoint>>& series,
                           const tGraphLayout& g) {
  const bool time = IsTimeAxis(g);
  const std::int64_t day0 = DaysFromCivil(g.Start);
  std::string out;
  for (std::size_t i = 0; i < series.size(); ++i) {
    out += "# Series " + std::to_string(i + 1) + ": " + std::to_string(series[i].size()) + " records\n";
    out += time ? "x\ty\tdate\n" : "x\ty\n";
    // Pen lifts and non-finite records are listed too, matching the count in the heading. A record
    // without a usable day simply ends after y.
    for (const auto& p : series[i]) {
      out += ExactNumberText(p.x) + "\t" + ExactNumberText(p.y);
      if (time && std::isfinite(p.x) && std::fabs(p.x) <= kMaxTimeAxisDays)
        out += "\t" + DateText(CivilFromDays(day0 + std::int64_t(std::floor(p.x))));
      out += "\n";
    }
  }
  return out;
}

}  // namespace tv
