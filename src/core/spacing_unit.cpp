/*
 * Turns a pair of grid spacings into one unit code and two byte-sized counts. The two public
 * choosers differ only in the candidate lists they give to Choose, which first looks for a unit
 * holding both spacings exactly and then accepts a rounded one. The errors recorded there are what
 * SpacingRoundingMessage multiplies out to the far edge.
 */
#include "core/spacing_unit.h"

#include <cmath>

#include "core/dem_header.h"
#include "shell/text.h"

namespace tv {

namespace {

struct tCandidate {
  std::uint8_t code;
  double perSource;  // stored units per source unit
};

// Whole to within what a decimal text of the spacing can carry.
bool IsWhole(double v) { return std::fabs(v - std::round(v)) < 1e-6 * std::max(1.0, std::fabs(v)); }
// Judges the rounded value, so 0.5 passes as 1 and 255.4 as 255. This keeps the byte casts in
// `take` from storing 0 or wrapping.
bool Fits(double v) { return std::round(v) >= 1 && std::round(v) <= 255; }

// `preferred` in the order an exact unit is chosen (the usual unit first);
// `finestFirst` in the order a rounded one is.
template <std::size_t N, std::size_t M>
tSpacingUnit Choose(double x, double y, const tCandidate (&preferred)[N],
                    const tCandidate (&finestFirst)[M]) {
  tSpacingUnit u;
  // Written as !(x > 0) so that NaN is refused along with zero and negative spacings; the result
  // then keeps ok == false.
  if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y)) return u;
  auto take = [&](const tCandidate& c, bool exact) {
    u.ok = true;
    u.exact = exact;
    u.xyUnits = c.code;
    u.unitsPerSource = c.perSource;
    u.spacingX = std::uint8_t(std::lround(x * c.perSource));
    u.spacingY = std::uint8_t(std::lround(y * c.perSource));
    u.errorX = exact ? 0 : u.spacingX / c.perSource - x;
    u.errorY = exact ? 0 : u.spacingY / c.perSource - y;
    return u;
  };
  // Both spacings share one unit. For 0.75 arc-seconds, seconds give 0.75 and tenths 7.5, neither
  // whole, but hundredths give 75. For 30 by 300 m, metres and decimetres overflow on the second
  // value, and 10 m units hold 3 by 30.
  for (const tCandidate& c : preferred) {
    const double sx = x * c.perSource, sy = y * c.perSource;
    if (IsWhole(sx) && IsWhole(sy) && Fits(sx) && Fits(sy)) return take(c, true);
  }
  // Reached only when no unit is exact. A third of an arc-second becomes 33 hundredths, with an
  // error of 0.33 - 0.3333, about -0.0033 seconds.
  for (const tCandidate& c : finestFirst)
    if (Fits(x * c.perSource) && Fits(y * c.perSource)) return take(c, false);
  return u;
}

}  // namespace

tSpacingUnit ChooseAngularSpacingUnit(double xArcSec, double yArcSec) {
  static constexpr tCandidate preferred[] = {{kXYArcSeconds, 1},
                                             {kXYTenthArcSec, 10},
                                             {kXYHundredthArcSec, 100},
                                             {kXYArcMinutes, 1.0 / 60},
                                             {kXYDegrees, 1.0 / 3600}};
  static constexpr tCandidate finest[] = {{kXYHundredthArcSec, 100},
                                          {kXYTenthArcSec, 10},
                                          {kXYArcSeconds, 1},
                                          {kXYArcMinutes, 1.0 / 60},
                                          {kXYDegrees, 1.0 / 3600}};
  return Choose(xArcSec, yArcSec, preferred, finest);
}

tSpacingUnit ChooseLinearSpacingUnit(double xMetres, double yMetres) {
  static constexpr tCandidate preferred[] = {{kXYMeters, 1},
                                             {kXYDecimetres, 10},
                                             {kXY10m, 0.1},
                                             {kXY100m, 0.01},
                                             {kXYKilometres, 0.001}};
  // Finest first keeps the rounding error small: 33.3333 m would need 333 decimetres, which do not
  // fit, so it is stored as 33 m.
  static constexpr tCandidate finest[] = {{kXYDecimetres, 10},
                                          {kXYMeters, 1},
                                          {kXY10m, 0.1},
                                          {kXY100m, 0.01},
                                          {kXYKilometres, 0.001}};
  return Choose(xMetres, yMetres, preferred, finest);
}

std::string SpacingRoundingMessage(const tSpacingUnit& u, int cols, int rows,
                                   const std::string& unitName) {
  // A grid of n points has n - 1 steps, and the error adds up over each. An error of -0.00333
  // seconds over 1201 columns moves the edge by -4 seconds, the minus sign meaning west. Zero or
  // one point gives no shift.
  const double east = u.errorX * std::max(cols - 1, 0);
  const double north = u.errorY * std::max(rows - 1, 0);
  return "Spacing rounded to " + IntToText(u.spacingX) + " x " + IntToText(u.spacingY) +
         XYUnitName(u.xyUnits) + "; far edge moves " + RealToText(east, -1, 3) + " " + unitName +
         " east, " + RealToText(north, -1, 3) + " " + unitName + " north";
}

}  // namespace tv
