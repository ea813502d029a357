#include "core/dem_placement_check.h"

#include <cmath>

#include <cstdio>
#include <string>

namespace tv {

namespace {

// Slack for corners on the edge of the globe written with rounding.
constexpr double kEdgeSlackDeg = 1e-6;
// A geographic grid may run once round the globe past the date line (the
// world grids repeat columns so that a map can cross it).
constexpr double kLongitudeLimitDeg = 720;
// Projected coordinates of any place on the globe in any of the program's
// projections stay within a few times the equator's length.
constexpr double kProjectedLimitM = 1e8;

std::string Number(double v) {
  if (!std::isfinite(v)) return "a value out of range";
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

std::string GeographicProblem(const tDEMHeader& h) {
  const double unitsPerDegree = XYUnitIsAngular(h.XYUnits) ? XYUnitsPerDegree(h.XYUnits) : 1;
  const double swLatDeg = h.SWCornerY / unitsPerDegree, swLongDeg = h.SWCornerX / unitsPerDegree;
  const double latExtentDeg = (h.RowCount - 1) * double(h.SpacingY) / unitsPerDegree;
  const double longExtentDeg = (h.ColCount - 1) * double(h.SpacingX) / unitsPerDegree;
  if (swLatDeg < -90 - kEdgeSlackDeg || swLatDeg > 90 + kEdgeSlackDeg)
    return "the south-west corner lies at latitude " + Number(swLatDeg) + "°";
  if (swLatDeg + latExtentDeg > 90 + kEdgeSlackDeg)
    return "the grid reaches latitude " + Number(swLatDeg + latExtentDeg) + "°";
  if (std::fabs(swLongDeg) > kLongitudeLimitDeg / 2 + kEdgeSlackDeg)
    return "the south-west corner lies at longitude " + Number(swLongDeg) + "°";
  if (swLongDeg + longExtentDeg > kLongitudeLimitDeg)
    return "the grid reaches longitude " + Number(swLongDeg + longExtentDeg) + "°";
  return "";
}

std::string ProjectedProblem(const tDEMHeader& h) {
  const double metresPerUnit = XYUnitMetreFactor(h.XYUnits);
  const double eastingM = CornerEastingM(h), northingM = CornerNorthingM(h);
  const double eastEdgeM = eastingM + (h.ColCount - 1) * double(h.SpacingX) * metresPerUnit;
  const double northEdgeM = northingM + (h.RowCount - 1) * double(h.SpacingY) * metresPerUnit;
  for (double v : {eastingM, northingM, eastEdgeM, northEdgeM})
    if (!(std::fabs(v) <= kProjectedLimitM))
      return "the grid spans " + Number(eastingM) + " to " + Number(eastEdgeM) + " m east and " +
             Number(northingM) + " to " + Number(northEdgeM) + " m north, off the globe";
  return "";
}

}  // namespace

std::string DEMPlacementProblem(const tDEMHeader& h) {
  // Without a known unit the spacing and corner mean nothing.
  if (h.XYUnits >= kXYUnitCodeCount)
    return "the spacing unit code " + std::to_string(int(h.XYUnits)) + " is not one a DEM header holds";
  // A rectangular grid has no place on the globe to check.
  if (h.DatumIndex == kDatumRect) return "";
  return h.IsLatLongBased() ? GeographicProblem(h) : ProjectedProblem(h);
}

}  // namespace tv
