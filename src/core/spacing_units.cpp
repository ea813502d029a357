/*
 * Fits spacings, corners and real elevations into the small integer fields of a DEM header.
 * ChooseSpacingUnits prefers a unit exact for spacing and corner, then one exact for the spacing
 * alone, then the nearest rounded value. Its result goes on to CornerInUnits, which scales by the
 * unit recorded in it, so the choice has to come first. For elevations, FloatElevFactor supplies a
 * factor and the matching ZUnits code, and the factor can be given to a tElevScaler.
 */
#include "core/spacing_units.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/dem_header.h"
#include "shell/log.h"
#include "shell/text.h"

namespace tv {

namespace {

struct tUnit {
  std::uint8_t code;
  double perGround;  // units per metre or per degree
  const char* name;
};

// Preferred order: the usual unit first, then finer ones (which keep
// corners exact), then coarser ones.
constexpr tUnit kProjected[] = {
    {kXYMeters, 1, "m"}, {kXYDecimetres, 10, "dm"}, {kXY10m, 0.1, "x 10 m"},
    {kXY100m, 0.01, "x 100 m"}, {kXYKilometres, 0.001, "km"}};
constexpr tUnit kGeographic[] = {{kXYArcSeconds, 3600, "sec"},
                                 {kXYTenthArcSec, 36000, "x 0.1 sec"},
                                 {kXYHundredthArcSec, 360000, "x 0.01 sec"},
                                 {kXYArcMinutes, 60, "min"}};
// Finest first, for rounding.
constexpr tUnit kProjectedFine[] = {kProjected[1], kProjected[0], kProjected[2], kProjected[3],
                                    kProjected[4]};
constexpr tUnit kGeographicFine[] = {kGeographic[2], kGeographic[1], kGeographic[0],
                                     kGeographic[3]};

// The tolerance absorbs binary rounding, since a value such as 1/3600 degree has no exact double
// and may not scale back to precisely 1.
bool Whole(double v) { return std::fabs(v - std::round(v)) <= 1e-6 * std::max(1.0, std::fabs(v)); }
// Rounds to a whole number from 1 to 255 (never to 0, never wrapping).
bool FitsByte(double v) { return std::round(v) >= 1 && std::round(v) <= 255; }

// Both scaled spacings must have passed FitsByte, or the casts would wrap.
tSpacingChoice Take(const tUnit& u, double dx, double dy) {
  tSpacingChoice c;
  c.ok = true;
  c.xyUnits = u.code;
  c.unitsPerGround = u.perGround;
  c.spacingX = std::uint8_t(std::lround(dx * u.perGround));
  c.spacingY = std::uint8_t(std::lround(dy * u.perGround));
  return c;
}

}  // namespace

tSpacingChoice ChooseSpacingUnits(double dx, double dy, bool geographic, int cols, int rows,
                                  double cornerX, double cornerY) {
  tSpacingChoice none;
  // The negated comparisons also catch NaN, which would pass a plain dx <= 0 test.
  if (!(dx > 0) || !(dy > 0) || !std::isfinite(dx) || !std::isfinite(dy)) {
    none.failure = "Grid spacing " + RealToText(dx, -1, -6) + " by " + RealToText(dy, -1, -6) +
                   " is not positive";
    return none;
  }
  const std::span<const tUnit> order = geographic ? std::span<const tUnit>(kGeographic)
                                                   : std::span<const tUnit>(kProjected);
  // Remembers the first unit that holds the spacing but not the corner, in case no later unit
  // holds both. With 3-second spacing and a corner at 36000.5 seconds, seconds fit the spacing
  // only; tenths hold 30 and 360005 and are chosen.
  const tUnit* spacingOnly = nullptr;
  for (const tUnit& u : order) {
    const double x = dx * u.perGround, y = dy * u.perGround;
    if (!Whole(x) || !Whole(y) || !FitsByte(x) || !FitsByte(y)) continue;
    const double cornerUnits = geographic ? u.perGround : 1;  // projected corners are metres
    if (Whole(cornerX * cornerUnits) && Whole(cornerY * cornerUnits)) {
      tSpacingChoice c = Take(u, dx, dy);
      c.geographic = geographic;
      return c;
    }
    if (!spacingOnly) spacingOnly = &u;
  }
  if (spacingOnly) {
    // `exact` stays true here because it speaks of the spacing alone; CornerInUnits will round the
    // corner.
    tSpacingChoice c = Take(*spacingOnly, dx, dy);
    c.geographic = geographic;
    return c;
  }
  // No unit holds it exactly: the nearest value in the finest unit that fits.
  const std::span<const tUnit> fine = geographic ? std::span<const tUnit>(kGeographicFine)
                                                  : std::span<const tUnit>(kProjectedFine);
  // For 33.3333 m, decimetres round to 333 and are skipped, then metres give 33. Over 101 columns
  // the east edge moves 100 x -0.3333, about 33.3 m west.
  for (const tUnit& u : fine) {
    const double x = dx * u.perGround, y = dy * u.perGround;
    if (!FitsByte(x) || !FitsByte(y)) continue;
    tSpacingChoice c = Take(u, dx, dy);
    c.geographic = geographic;
    c.exact = false;
    const double moveX = (c.spacingX / u.perGround - dx) * std::max(0, cols - 1);
    const double moveY = (c.spacingY / u.perGround - dy) * std::max(0, rows - 1);
    const double toMetres = geographic ? 3600.0 : 1.0;  // degrees shown as seconds
    const char* unit = geographic ? " sec" : " m";
    c.note = "Spacing " + RealToText(dx * toMetres, -1, -6) + " by " +
             RealToText(dy * toMetres, -1, -6) + unit + " stored as " +
             IntToText(c.spacingX) + " by " + IntToText(c.spacingY) + " " + u.name +
             "; the east edge moves " + RealToText(std::fabs(moveX) * toMetres, -1, -3) + unit +
             (moveX < 0 ? " west" : " east") + ", the north edge " +
             RealToText(std::fabs(moveY) * toMetres, -1, -3) + unit + (moveY < 0 ? " south" : " north");
    return c;
  }
  // Reached when each unit rounds below 1 or above 255: 0.01 m is 0.1 decimetre and rounds to 0,
  // while 300 km is 300 in the coarsest unit.
  none.failure = "Grid spacing " + RealToText(dx * (geographic ? 3600 : 1), -1, -6) + " by " +
                 RealToText(dy * (geographic ? 3600 : 1), -1, -6) +
                 (geographic ? " sec" : " m") + " fits no unit of the DEM header";
  return none;
}

// The range is tested on the double because converting an oversized value to an integer is
// undefined; NaN fails the test too. On false `out` is untouched. A corner at 10.5 degrees stored
// in seconds becomes 37800.
bool CornerInUnits(double ground, const tSpacingChoice& c, std::int32_t& out) {
  const double v = std::round(ground * (c.geographic ? c.unitsPerGround : 1));
  if (!(v >= -2147483647.0 && v <= 2147483647.0)) return false;
  out = std::int32_t(v);
  return true;
}

// The count covers finite values only; NaN and infinities turn into missing without being counted.
void tElevScaler::LogOutOfRange() const {
  if (outOfRange_ > 0)
    LogLine(IntToText(outOfRange_) + " values outside the 16-bit range stored as missing");
}

// The limits keep scaled values inside 16 bits: just under 3200 times 10 stays below 32000, as
// does just under 320 times 100. From 3200 up the factor is 1, and a value such as 40000 is left
// for tElevScaler to mark as missing.
double FloatElevFactor(double largestAbs, std::uint8_t& zUnits) {
  if (largestAbs >= 3200) {
    zUnits = 0;
    return 1;
  }
  if (largestAbs >= 320) {
    zUnits = 5;
    return 10;
  }
  zUnits = 9;
  return 100;
}

}  // namespace tv
