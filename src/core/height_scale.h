// The unit real-valued heights are stored in: 16-bit cells hold the finest
// unit (centimetres, decimetres or whole metres; tenths of feet or feet) in
// which the heights' range still fits, so small relief keeps its fraction
// and mountains keep their height.
#pragma once

#include "core/dem_header.h"

namespace tv {

// stored value = height x factor; zUnits names the stored unit.
struct tHeightScale {
  double factor = 1;
  ZUnitCode zUnits = kZMetres;
};

// What the heights' extent is measured by when the unit is picked.
enum class tHeightScaleBasis {
  // The larger magnitude of the lowest and highest height.
  LargestMagnitude,
  // The highest height alone (signed); a finer unit is kept only when the
  // lowest height, scaled, stays above -kLargestScaledHeight.
  Highest
};

struct tHeightScaleRule {
  // Heights are in feet and stay in feet (tenths below 3200 ft).
  bool feet = false;
  // Steps per unit the source itself resolves (integer decimetres: 10): no
  // finer unit than that is chosen, as its extra digits would all be zero.
  // 0 for real-valued sources, whose fraction always matters.
  double sourceStepsPerUnit = 0;
  // At the thresholds themselves (exactly 320 or 3200) the finer unit is
  // taken when every height still fits it.
  bool finerAtBoundary = false;
  tHeightScaleBasis basis = tHeightScaleBasis::LargestMagnitude;
};

// Magnitudes from which a coarser unit is needed: centimetres below 320 m,
// decimetres below 3200 m, then metres (in feet: tenths below 3200 ft).
constexpr double kCentimetresBelowM = 320, kDecimetresBelowM = 3200;
// The largest magnitude a scaled 16-bit height may have.
constexpr double kLargestScaledHeight = 32000;

// The stored unit for heights from `lowest` to `highest` (metres, or feet
// with rule.feet). A source holding only the value 0 (or none: pass 0, 0)
// gets centimetres.
tHeightScale ChooseHeightScale(double lowest, double highest, const tHeightScaleRule& rule = {});

}  // namespace tv
