/*
 * Picks how many steps per metre or foot heights are stored with: the size of the heights sets the
 * factor, which may then go one step finer and is held down by the source's own resolution.
 */
#include "core/height_scale.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

ZUnitCode UnitOfFactor(double factor, bool feet) {
  if (feet) return factor == 10 ? kZTenthFeet : kZFeet;
  return factor == 100 ? kZCentimetres : factor == 10 ? kZDecimetres : kZMetres;
}

}  // namespace

tHeightScale ChooseHeightScale(double lowest, double highest, const tHeightScaleRule& rule) {
  const double extent = rule.basis == tHeightScaleBasis::Highest
                            ? highest
                            : std::max(std::fabs(lowest), std::fabs(highest));
  double factor = 100;
  if (extent >= kDecimetresBelowM) factor = 1;
  else if (rule.feet || extent >= kCentimetresBelowM) factor = 10;  // feet have no hundredths
  if (rule.finerAtBoundary && !rule.feet && factor < 100 && extent * factor * 10 <= kLargestScaledHeight)
    factor *= 10;
  // A source with 50 steps per unit turns a factor of 100 into 10.
  if (rule.sourceStepsPerUnit > 0 && factor > rule.sourceStepsPerUnit)
    factor = rule.sourceStepsPerUnit >= 100 ? 100 : rule.sourceStepsPerUnit >= 10 ? 10 : 1;
  // The Highest basis has not looked at `lowest` so far, so a deep low is checked here.
  if (rule.basis == tHeightScaleBasis::Highest && lowest * factor < -kLargestScaledHeight) factor = 1;
  return {factor, UnitOfFactor(factor, rule.feet)};
}

}  // namespace tv
