/*
 * Maps data values to pixels and back, and chooses where the labels and ticks of an axis go. Each
 * mapping passes through a transformed scale (plain, log10 or normal quantile) on which the axis
 * is evenly spaced, so AxisTransform and AxisInverse must stay exact counterparts. NormaliseAxis
 * has to accept an axis first: the other functions take for granted finite ends in rising order
 * and, on a logarithmic axis, a minimum above 0. Apart from constant tables no state is kept.
 */
#include "graphs/graph_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tv {

const char* const kGridKindNames[7] = {"Full Grid",        "Part Grid",        "No Grid",
                                       "X Full Grid Only", "X Part Grid Only", "X Time, Y Full Grid ",
                                       "X Time, Y Part Grid "};
const char* const kProbabilityAxisNames[4] = {"Cum normal (5-95%)", "Cum normal (1-99%)",
                                              "Cum normal (0.1--99.9%)", "Cum normal (0.01--99.99%)"};

namespace {

bool IsProbability(AxisKind k) { return k >= AxisKind::Prob5 && k <= AxisKind::Prob001; }

// Percentages covered by each probability axis, and their labels.
const std::vector<double>& ProbabilityLabels(AxisKind k) {
  // The row is found by subtracting Prob5 from the kind, so the rows must follow the enum order.
  // Callers test IsProbability first, because another kind would index outside the table.
  static const std::vector<double> t[4] = {
      {5, 10, 25, 50, 75, 90, 95},
      {1, 5, 10, 25, 50, 75, 90, 95, 99},
      {0.1, 1, 5, 10, 25, 50, 75, 90, 95, 99, 99.9},
      {0.01, 0.1, 1, 5, 10, 50, 90, 95, 99, 99.9, 99.99},
  };
  return t[int(k) - int(AxisKind::Prob5)];
}

// Inverse of the standard normal distribution function (Acklam's rational
// approximation, refined by one Halley step), for p in (0, 1).
double NormalQuantile(double p) {
  static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                             1.383577518672690e+02, -3.066479806614716e+01, 2.506628277459239e+00};
  static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                             6.680131188771972e+01, -1.328068155288572e+01};
  static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                             -2.549732539343734e+00, 4.374664141464968e+00, 2.938163982698783e+00};
  static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                             3.754408661907416e+00};
  double x;
  // Both tails use one formula in q, mirrored by a minus sign for the upper one. The middle uses a
  // formula in p - 0.5, so p = 0.5 gives exactly 0 before refinement.
  if (p < 0.02425) {
    double q = std::sqrt(-2 * std::log(p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else if (p > 1 - 0.02425) {
    double q = std::sqrt(-2 * std::log(1 - p));
    x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else {
    double q = p - 0.5, r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  }
  // e is how far the distribution function at x misses p, and u is that error divided by the
  // normal density at x. The last line is the Halley step, which corrects x by about u.
  double e = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
  double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
  return x - u / (1 + x * u / 2);
}

// Transformed ends of an axis.
void Ends(const tGraphAxis& a, double& lo, double& hi) {
  lo = AxisTransform(a.Kind, a.Min);
  hi = AxisTransform(a.Kind, a.Max);
}

}  // namespace

double AxisTransform(AxisKind kind, double v) {
  if (kind == AxisKind::Log) return v > 0 ? std::log10(v) : -9999999.0;
  // The clamp keeps 0 % and 100 % from giving an infinite quantile. 50 % lands at 0.
  if (IsProbability(kind)) return NormalQuantile(std::clamp(v, 1e-6, 100 - 1e-6) / 100.0);
  return v;
}

double AxisInverse(AxisKind kind, double t) {
  if (kind == AxisKind::Log) return std::pow(10.0, t);
  // This is 100 times the normal distribution function, so t = 0 gives back 50 %.
  if (IsProbability(kind)) return 50.0 * std::erfc(-t / std::sqrt(2.0));
  return t;
}

bool NormaliseAxis(tGraphAxis& a, std::string& why) {
  if (!std::isfinite(a.Min) || !std::isfinite(a.Max)) {
    why = "the axis range must be two finite numbers";
    return false;
  }
  if (a.LabelInterval < 0 || a.TickInterval < 0 || !std::isfinite(a.LabelInterval) ||
      !std::isfinite(a.TickInterval)) {
    why = "label and tick intervals must be positive (or 0 for automatic)";
    return false;
  }
  // Reversed ends are swapped, not refused. The swap remains in the axis even when a later check
  // returns false.
  if (a.Min > a.Max) std::swap(a.Min, a.Max);
  if (a.Kind == AxisKind::Log) {
    if (a.Min <= 0) {
      why = "a logarithmic axis needs a minimum above 0";
      return false;
    }
    // Outward to whole decades, so every value of the range lies inside.
    a.Min = std::pow(10.0, std::floor(std::log10(a.Min)));
    a.Max = std::pow(10.0, std::ceil(std::log10(a.Max)));
    // Equal ends on an exact decade do not move outward, so 10 to 10 becomes 10 to 100. A range of
    // 3 to 250 has already become 1 to 1000 here.
    if (a.Max <= a.Min) a.Max = a.Min * 10;
    return true;
  }
  if (IsProbability(a.Kind)) {
    const auto& labels = ProbabilityLabels(a.Kind);
    // The caller's range is replaced: the axis spans its first to last fixed label, for instance 1
    // to 99 for Prob1.
    a.Min = labels.front();
    a.Max = labels.back();
    return true;
  }
  if (a.Min == a.Max) {
    // One value: widen around it rather than divide by an empty range.
    double d = a.Min == 0 ? 1 : std::fabs(a.Min) * 0.1;
    // A lone value of 50 becomes 45 to 55, and 0 becomes -1 to 1.
    a.Min -= d;
    a.Max += d;
  }
  return true;
}

void AutoIntervals(double r, double& c, double& k) {
  struct Row {
    double r, c, k;
  };
  // Rows must rise in r, since the first one that reaches the range wins: a range of 14 takes the
  // row for 20, with labels every 2 and ticks every 0.5.
  static const Row rows[] = {
      {0.005, 0.001, 0.00025}, {0.05, 0.01, 0.0025}, {0.1, 0.05, 0.01},    {0.5, 0.1, 0.025},
      {1, 0.1, 0.05},          {2, 0.2, 0.05},       {5, 1, 0.1},          {10, 1, 0.25},
      {20, 2, 0.5},            {50, 5, 2.5},         {100, 10, 5},         {250, 25, 5},
      {1000, 100, 10},         {5000, 500, 50},      {10000, 1000, 100},   {25000, 2000, 500},
      {50000, 5000, 2500},     {100000, 10000, 5000}, {250000, 20000, 5000}, {500000, 50000, 10000},
  };
  for (const auto& row : rows)
    if (r <= row.r) {
      c = row.c, k = row.k;
      return;
    }
  // Larger ranges: the table's last step, scaled so that there are at most
  // ten labels whatever the range.
  c = 100000, k = 25000;
  while (r > 10 * c) c *= 10, k *= 10;
}

void AxisIntervals(const tGraphAxis& a, int pixels, double& c, double& k) {
  const double r = a.Max - a.Min;
  // One interval set alone is ignored. A range of 100 with a label interval of 3 doubles it to 6
  // and then 12, while the tick interval stays as given until the pixel limit below.
  if (a.LabelInterval > 0 && a.TickInterval > 0) {
    c = a.LabelInterval;
    k = a.TickInterval;
    while (r > 10 * c) c *= 2;
  } else {
    AutoIntervals(r, c, k);
  }
  // At most one mark per pixel.
  if (pixels > 0)
    while (r / k > pixels) k *= 2;
}

// A linear axis from 0 to 100, 640 wide with a left margin of 60, puts 25 at 60 + 0.25 * 580 =
// 205.
int XToPixel(const tGraphLayout& g, double x) {
  double lo, hi;
  Ends(g.X, lo, hi);
  // Values outside the range land on the nearer end of the axis, never beyond it.
  double t = std::clamp(AxisTransform(g.X.Kind, x), lo, hi);
  double f = hi > lo ? (g.LeftToRight ? (t - lo) : (hi - t)) / (hi - lo) : 0;
  return g.LeftMargin + int(std::lround(f * (g.Width - g.LeftMargin)));
}

// Pixel rows grow downward, so YUp subtracts the offset from the bottom of the plot. With height
// 480 and margins of 10 and 60, the middle of the range lies on row 10 + 410 - 205 = 215.
int YToPixel(const tGraphLayout& g, double y) {
  double lo, hi;
  Ends(g.Y, lo, hi);
  double t = std::clamp(AxisTransform(g.Y.Kind, y), lo, hi);
  const int h = g.Height - g.BottomMargin - g.TopMargin;
  double e = hi > lo ? (t - lo) / (hi - lo) * h : 0;
  return g.YUp ? g.TopMargin + h - int(std::lround(e)) : g.TopMargin + int(std::lround(e));
}

// Undoes XToPixel up to rounding, but without a clamp: a pixel left of the margin gives a value
// beyond that end of the axis.
double PixelToX(const tGraphLayout& g, int px) {
  double lo, hi;
  Ends(g.X, lo, hi);
  double f = double(px - g.LeftMargin) / std::max(1, g.Width - g.LeftMargin);
  double t = g.LeftToRight ? lo + f * (hi - lo) : hi - f * (hi - lo);
  return AxisInverse(g.X.Kind, t);
}

double PixelToY(const tGraphLayout& g, int py) {
  double lo, hi;
  Ends(g.Y, lo, hi);
  const int h = std::max(1, g.Height - g.BottomMargin - g.TopMargin);
  double e = g.YUp ? double(g.TopMargin + h - py) : double(py - g.TopMargin);
  return AxisInverse(g.Y.Kind, lo + e / h * (hi - lo));
}

std::vector<double> AxisLabels(const tGraphAxis& a) {
  std::vector<double> out;
  if (a.Kind == AxisKind::Log) {
    // The small allowance keeps the last decade when the logarithm is slightly inexact.
    for (double e = std::floor(std::log10(a.Min)); e <= std::ceil(std::log10(a.Max)) + 1e-9; e += 1)
      out.push_back(std::pow(10.0, e));
    return out;
  }
  if (IsProbability(a.Kind)) return ProbabilityLabels(a.Kind);
  double c, k;
  // Zero pixels skips the limit on marks, which concerns ticks and not labels.
  AxisIntervals(a, 0, c, k);
  out.push_back(a.Min);
  // Finds the first multiple of c above the minimum. Truncation rounds towards 0, hence the
  // separate case for negative minima. From 3 to 17 with c = 2 the labels are 3, 4, 6 and so on to
  // 16, then 17.
  double next = a.Min >= 0 ? (std::trunc(a.Min / c) + 1) * c : std::trunc(a.Min / c) * c;
  if (next <= a.Min) next += c;
  while (next < a.Max - 1e-9 * c && out.size() < 11) {
    // A label at 0 where the labels cross from negative to positive.
    if (out.back() < 0 && next > 0) out.push_back(0);
    out.push_back(next);
    next += c;
  }
  out.push_back(a.Max);
  return out;
}

std::string AxisLabelText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  // Four decimals would show such small values as 0 or round them badly, so they get an exponent.
  if (std::fabs(v) > 0 && std::fabs(v) < 0.0001) {
    std::snprintf(buf, sizeof buf, "%.0e", v);  // 1e-07 on a log axis
    s = buf;
  }
  return s;
}

}  // namespace tv
