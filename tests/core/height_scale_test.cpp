/*
 * Checks how a range of heights and a rule turn into a storage factor and the unit label that goes
 * with it. Small builders change parts of a default rule, and one table sends ranges through
 * ChooseHeightScale. By default the factor drops from 100 to 10 at 320 and to 1 at 3200, on either
 * side of zero.
 */
#include <gtest/gtest.h>

#include "core/height_scale.h"

namespace {

using tv::tHeightScaleBasis;
using tv::tHeightScaleRule;

tHeightScaleRule Boundary() {
  tHeightScaleRule r;
  r.finerAtBoundary = true;
  return r;
}
// A coarse source caps the factor. With 25 steps per metre, 100 would be finer than the source, so
// 10 is expected; 1000 steps still stops at 100.
tHeightScaleRule Steps(double perUnit) {
  tHeightScaleRule r;
  r.sourceStepsPerUnit = perUnit;
  return r;
}
// The highest value picks the factor, and the lowest can only veto it. For -400 to 250 the veto
// goes straight to whole metres, not to decimetres. In feet, -3201 is already too deep.
tHeightScaleRule ByHighest(bool feet) {
  tHeightScaleRule r;
  r.feet = feet;
  r.basis = tHeightScaleBasis::Highest;
  return r;
}
tHeightScaleRule Feet() {
  tHeightScaleRule r;
  r.feet = true;
  return r;
}

TEST(HeightScale, RangesPickFactorAndUnit) {
  struct Case {
    const char* what;
    double lowest, highest;
    tHeightScaleRule rule;
    double factor;
    tv::ZUnitCode unit;
  };
  const Case cases[] = {
      {"no heights", 0, 0, {}, 100, tv::kZCentimetres},
      {"small relief", 12.5, 250, {}, 100, tv::kZCentimetres},
      {"just under 320", 0, 319.99, {}, 100, tv::kZCentimetres},
      {"320 itself", 0, 320, {}, 10, tv::kZDecimetres},
      {"deep lowest decides", -500, 20, {}, 10, tv::kZDecimetres},
      {"just under 3200", 0, 3199.9, {}, 10, tv::kZDecimetres},
      {"3200 itself", -10, 3200, {}, 1, tv::kZMetres},
      {"trench and peak", -10994, 8849, {}, 1, tv::kZMetres},
      {"320 fits centimetres at the boundary", 0, 320, Boundary(), 100, tv::kZCentimetres},
      {"3200 fits decimetres at the boundary", -3200, 0, Boundary(), 10, tv::kZDecimetres},
      {"past the boundary", 0, 320.01, Boundary(), 10, tv::kZDecimetres},
      {"whole-metre source", 0, 100, Steps(1), 1, tv::kZMetres},
      {"decimetre source", 0, 100, Steps(10), 10, tv::kZDecimetres},
      {"25 steps per metre: decimetres", 0, 100, Steps(25), 10, tv::kZDecimetres},
      {"millimetre source", 0, 100, Steps(1000), 100, tv::kZCentimetres},
      {"fine source, high range", 0, 5000, Steps(1000), 1, tv::kZMetres},
      {"feet below 3200", 0, 2500, Feet(), 10, tv::kZTenthFeet},
      {"feet from 3200", 0, 12000, Feet(), 1, tv::kZFeet},
      {"highest alone: lowest too deep for centimetres", -400, 250, ByHighest(false), 1, tv::kZMetres},
      {"highest alone: fits", -300, 250, ByHighest(false), 100, tv::kZCentimetres},
      {"highest alone, negative", -250, -200, ByHighest(false), 100, tv::kZCentimetres},
      {"highest alone, 320", 0, 320, ByHighest(false), 10, tv::kZDecimetres},
      {"highest alone, feet", -100, 3199, ByHighest(true), 10, tv::kZTenthFeet},
      {"highest alone, feet too deep", -3201, 3199, ByHighest(true), 1, tv::kZFeet},
  };
  for (const Case& c : cases) {
    const tv::tHeightScale s = tv::ChooseHeightScale(c.lowest, c.highest, c.rule);
    EXPECT_EQ(s.factor, c.factor) << c.what;
    EXPECT_EQ(s.zUnits, c.unit) << c.what;
    // The label names what is stored: stored x unit gives back the source unit.
    EXPECT_DOUBLE_EQ(s.factor * tv::ZUnitFactor(s.zUnits), c.rule.feet ? 0.3048 : 1) << c.what;
  }
}

}  // namespace
