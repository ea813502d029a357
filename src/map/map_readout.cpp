/*
 * Turns a pixel of the map window into status bar text. The pixel becomes a fractional grid
 * position, then coordinates in the grid's own system or in the display datum, and last the
 * terrain value there is appended. Slope and aspect are taken at the nearest grid point, the
 * elevation at the fractional position. The text grows in one string and an early return keeps
 * what has been written so far, so the order of the steps is the order on screen.
 */
#include "map/map_readout.h"

#include <cmath>

#include "core/dem_dataset.h"
#include "geodesy/coord_text.h"
#include "geodesy/grid_reference.h"
#include "map/colour_scales.h"
#include "map/map_draw.h"
#include "map/relief.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {
constexpr double kFeetPerMetre = 1 / 0.3048;

// A length with one decimal, or two when one would show a height just off
// zero as 0.0; never in exponent form.
std::string LengthText(double value) {
  // The sign is left out of the test, so -0.04 also gets two decimals; an exact 0 keeps one.
  const double mag = std::fabs(value);
  const int decimals = mag > 0 && mag < 0.05 ? 2 : 1;
  return RealToText(value, 5, decimals, false);
}
}  // namespace

std::string SlopeReadoutText(const tMapDraw& map, double column, double row) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return "";
  tSlopeAspect sa = SlopeAndAspect(*dem, int(RoundEven(column)), int(RoundEven(row)),
                                   Settings().SlopeAlgorithm);
  if (!sa.Valid()) return "";
  // The slope is a ratio of rise to run: 0.12 reads as 12% and, through the arctangent, as 7
  // degrees.
  double degrees = std::atan(sa.slope) / kDegToRad;
  return RealToText(100 * sa.slope, 8, 0) + "% slope" + " (" + RealToText(degrees, -1, 0) +
         "\xB0)  ";
}

std::string ElevationReadoutText(const tMapDraw& map, double z) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return "";
  const ProgramSettings& s = Settings();
  // Tested before the units, so that a missing value is not printed as a height.
  if (z >= kGroundCeiling) return " z=missing";
  if (dem->ElevIsLength) {
    std::string text;
    bool feet = s.ElevDisplayUnit == 1;
    if (feet)
      text = " z=" + LengthText(z * kFeetPerMetre) + " ft";
    else
      text = " z=" + LengthText(z) + " m";
    // Adds the other unit in whole numbers: with feet chosen, a z of 100 gives 328.1 ft followed
    // by 100 m in brackets.
    if (s.DualElevations && s.ProgramMode != kProgramMGT)
      text += feet ? "  (" + RealToText(z, -1, 0, false) + " m)"
                   : "  (" + RealToText(z * kFeetPerMetre, -1, 0, false) + " ft)";
    return text;
  }
  // Values that are no lengths ignore the feet setting. The thousandths are divided here, 1500
  // giving 1.500, while the hundredths are printed as they come.
  int units = dem->DEMHeader.ZUnits;
  switch (units) {
    case kZHundredthMa: return " z=" + RealToText(z, 6, 2) + " Ma";
    case kZHundredthPercentSlope: return " z=" + RealToText(z, 6, 2) + "%";
    case kZHundredthsUnnamed: return " z=" + RealToText(z, 6, 2);
    case kZThousandths: case kZThousandthsOther: return " z=" + RealToText(z / 1000, 5, 3) + " " + Trim(ZUnitName(units));
    default: return " z=" + RealToText(z, 4, 0) + ZUnitName(units);
  }
}

tMapReadout MapReadout(const tMapDraw& map, int x, int y) {
  tMapReadout out;
  const tDEMDataSet* dem = map.DEM();
  // Without a DEM, or where the pixel has no grid position, the caller gets empty texts and onMap
  // false.
  const std::optional<tGridPoint> under = dem ? map.ScreenToGrid({double(x), double(y)}) : std::nullopt;
  if (!under) return out;
  const double column = under->column, row = under->row;
  // Set before the elevation is looked up, so it stays true over missing data.
  out.onMap = true;
  const tDEMHeader& h = dem->DEMHeader;
  const auto [lat, lon] = dem->GridToLatLong({column, row});
  if (h.DatumIndex == kDatumRect || h.XYUnits == kXYMercator100m || h.XYUnits == kXYPolarStereo100m ||
      dem->DEMProjection) {
    // Grids without a datum of their own read out in their own coordinates.
    const auto [easting, northing] = dem->GridToProjected({column, row});
    out.position = "x=" + RealToText(easting, -1, 0) + "  y=" + RealToText(northing, -1, 0);
    if (dem->DEMProjection) out.latLong = LatLongText(Settings().LatLongFormat, lat, lon);
  } else {
    // The shift is skipped when both datum codes agree, which leaves the DEM's own latitude and
    // longitude unchanged.
    tLatLongDeg shown{lat, lon};
    if (dem->DEMDatumRec.datumCode != map.DisplayDatum.datumCode)
      shown = MolodenskyShift(shown, dem->DEMDatumRec, map.DisplayDatum);
    out.position = LocationText(map.DisplayDatum, shown.latDeg, shown.lonDeg) + "   " +
                   map.DisplayDatum.datumCode;
    const ProgramSettings& s = Settings();
    // The other forms of the position when the settings ask for them.
    if (s.MGRSAndLatLongWhenRoaming) {
      // Each extra form is left out when the main position already shows it.
      if (s.LocationFormat != kLocationLatLong)
        out.position += "   " + LatLongText(s.LatLongFormat, shown.latDeg, shown.lonDeg);
      if (s.LocationFormat != kLocationMGRS && s.LocationFormat != kLocationShortMGRS)
        out.position += "   " + LatLongToMGRS(map.DisplayDatum, shown.latDeg, shown.lonDeg);
    }
    if (s.BothDatumsWhenRoaming && !map.SecondDatum.datumCode.empty() &&
        map.SecondDatum.datumCode != map.DisplayDatum.datumCode) {
      // Starts again from the DEM's own position and not from the shifted one, so that two datum
      // shifts are not chained.
      tLatLongDeg second{lat, lon};
      if (dem->DEMDatumRec.datumCode != map.SecondDatum.datumCode)
        second = MolodenskyShift(second, dem->DEMDatumRec, map.SecondDatum);
      out.position += "   " + LocationText(map.SecondDatum, second.latDeg, second.lonDeg) + "   " + map.SecondDatum.datumCode;
    }
  }
  // With no elevation at the position, the text ends after the coordinates.
  double z;
  if (!dem->ElevAtPosition(column, row, z)) return out;
  if (z > kMissingThreshold) {
    out.position += " missing data";
    return out;
  }
  if (map.MapType == kMapSlope) {
    out.position += SlopeReadoutText(map, column, row);
  } else if (map.MapType == kMapAspect) {
    tSlopeAspect sa = SlopeAndAspect(*dem, int(RoundEven(column)), int(RoundEven(row)),
                                     Settings().SlopeAlgorithm);
    // A valid result can still lack a direction; the aspect is then left out and the elevation
    // follows directly.
    if (sa.Valid() && sa.aspect < kMissingThreshold) out.position += "  downhill" + RealToText(sa.aspect, 4, 0) + "\xB0";
  }
  out.position += ElevationReadoutText(map, z);
  return out;
}

}  // namespace tv
