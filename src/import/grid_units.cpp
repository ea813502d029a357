#include "import/grid_units.h"

#include <algorithm>
#include <cmath>

#include "core/dem_header.h"
#include "shell/text.h"

namespace tv {

namespace {

// How close to a whole number a value must be to count as one: far below
// what the file's own decimal or double rounding leaves.
constexpr double kSpacingTolerance = 1e-4;
constexpr double kCornerTolerance = 1e-3;

bool WholeSpacing(double v, std::uint8_t& out) {
  const double r = std::round(v);
  if (!(std::fabs(v - r) <= kSpacingTolerance * std::max(1.0, std::fabs(v))) || r < 1 || r > 255)
    return false;
  out = std::uint8_t(r);
  return true;
}

bool FitsInt32(double v) { return std::fabs(v) < 2147483000.0; }

}  // namespace

bool ChooseGeographicUnits(double spacingXDeg, double spacingYDeg, double cornerLongDeg,
                           double cornerLatDeg, tGridUnitChoice& out, std::string& why) {
  constexpr std::uint8_t kOrder[] = {kXYArcSeconds, kXYArcMinutes, kXYTenthArcSec,
                                     kXYHundredthArcSec};
  bool haveFallback = false;
  tGridUnitChoice fallback;
  for (std::uint8_t unit : kOrder) {
    const double perDegree = XYUnitsPerDegree(unit);
    tGridUnitChoice c;
    c.xyUnits = unit;
    if (!WholeSpacing(spacingXDeg * perDegree, c.spacingX) ||
        !WholeSpacing(spacingYDeg * perDegree, c.spacingY))
      continue;
    const double x = cornerLongDeg * perDegree, y = cornerLatDeg * perDegree;
    if (!FitsInt32(x) || !FitsInt32(y)) continue;
    c.cornerX = std::int32_t(std::lround(x));
    c.cornerY = std::int32_t(std::lround(y));
    c.cornerRounded = std::fabs(x - c.cornerX) > kCornerTolerance ||
                      std::fabs(y - c.cornerY) > kCornerTolerance;
    if (!c.cornerRounded) {
      out = c;
      return true;
    }
    if (!haveFallback) fallback = c, haveFallback = true;
  }
  if (haveFallback) {
    // No unit holds the corner exactly: the finest that holds the spacings
    // moves it least.
    for (std::uint8_t unit : {kXYHundredthArcSec, kXYTenthArcSec}) {
      const double perDegree = XYUnitsPerDegree(unit);
      tGridUnitChoice c;
      c.xyUnits = unit;
      if (WholeSpacing(spacingXDeg * perDegree, c.spacingX) &&
          WholeSpacing(spacingYDeg * perDegree, c.spacingY)) {
        c.cornerX = std::int32_t(std::lround(cornerLongDeg * perDegree));
        c.cornerY = std::int32_t(std::lround(cornerLatDeg * perDegree));
        c.cornerRounded = true;
        out = c;
        return true;
      }
    }
    out = fallback;
    return true;
  }
  why = "spacing " + Trim(RealToText(spacingXDeg * 3600, 0, 6, false)) + " x " +
        Trim(RealToText(spacingYDeg * 3600, 0, 6, false)) +
        " arc seconds is not a whole number (1 to 255) of seconds, minutes, tenths or "
        "hundredths of a second";
  return false;
}

bool ChooseProjectedUnits(double spacingXM, double spacingYM, double cornerXM, double cornerYM,
                          tGridUnitChoice& out, std::string& why) {
  constexpr std::uint8_t kOrder[] = {kXYMeters, kXY10m, kXY100m, kXYKilometres};
  if (!FitsInt32(cornerXM) || !FitsInt32(cornerYM)) {
    why = "corner outside the range of the header";
    return false;
  }
  for (std::uint8_t unit : kOrder) {
    const double perUnit = XYUnitMetreFactor(unit);
    tGridUnitChoice c;
    c.xyUnits = unit;
    if (!WholeSpacing(spacingXM / perUnit, c.spacingX) ||
        !WholeSpacing(spacingYM / perUnit, c.spacingY))
      continue;
    c.cornerX = std::int32_t(std::lround(cornerXM));
    c.cornerY = std::int32_t(std::lround(cornerYM));
    c.cornerRounded = std::fabs(cornerXM - c.cornerX) > kCornerTolerance ||
                      std::fabs(cornerYM - c.cornerY) > kCornerTolerance;
    out = c;
    return true;
  }
  why = "spacing " + Trim(RealToText(spacingXM, 0, 4, false)) + " x " +
        Trim(RealToText(spacingYM, 0, 4, false)) +
        " m is not a whole number (1 to 255) of metres, tens, hundreds or thousands of metres";
  return false;
}

}  // namespace tv
