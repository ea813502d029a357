// SetUpGeometry: everything a dataset derives from its header.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/dem_dataset.h"
#include "core/spacing_units.h"
#include "core/spherical_grids.h"
#include "geodesy/grid_reference.h"
#include "shell/checked_integer.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// The two 100-km square letters out of a grid reference such as
// "11SKU1234567890" (zone digits, band letter, square letters, digits).
std::string SquareLetters(const std::string& mgrs) {
  std::string s;
  for (char c : mgrs)
    if (c != ' ') s += c;
  // For "11SKU1234567890" the loop stops at index 2, the step over the band letter moves i to 3,
  // and the two characters taken from there are "KU".
  std::size_t i = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  ++i;  // latitude band
  // substr throws when its start lies past the end. An empty reference would do that, since i is
  // already 1 by now, so short input leaves here with an empty result.
  if (i + 2 > s.size()) return "";
  std::string letters = s.substr(i, 2);
  for (char c : letters)
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
  return letters;
}

double Distance(double e1, double n1, double e2, double n2) {
  return std::sqrt((e1 - e2) * (e1 - e2) + (n1 - n2) * (n1 - n2));
}

bool IsSphericalDatum(std::uint8_t datumIndex) {
  return datumIndex == kDatumSphere || datumIndex == kDatumLamAzS;
}

// A grid on a datum of the tables that has no index of its own (ED50,
// OSGB 1936, Tokyo, ...): its datum code names the table line whose
// ellipsoid and shifts place it.
bool OnTableDatumWithoutIndex(const tDEMHeader& h) {
  if (h.DatumIndex != kDatumLocal) return false;
  const std::string code = Trim(h.DatumCode());
  return !code.empty() && !DatumNameOf(code).empty();
}

// Unit factors and grid steps: a projected grid steps in metres between
// points, whatever unit holds the spacing (14 dm is 1.4 m, 90 ft is
// 27.432 m); a geographic one in its header units.
void SetUpSteps(tDEMDataSet& dem) {
  tDEMHeader& h = dem.DEMHeader;
  ApplyCoarseGridDatumRule(h);
  dem.ElevIsLength = ZUnitIsLength(h.ZUnits);
  if (h.Hemisphere != 'N' && h.Hemisphere != 'S') h.Hemisphere = 'N';
  dem.GridStepY = h.SpacingY;
  dem.GridStepX = h.SpacingX;
  dem.ElevFactor = ZUnitFactor(h.ZUnits);

  const double metreFactor = XYUnitMetreFactor(h.XYUnits);
  dem.XSpacingM = metreFactor * dem.GridStepX;
  dem.YSpacingM = metreFactor * dem.GridStepY;
  if (!h.IsLatLongBased()) {
    dem.GridStepY = float(dem.YSpacingM);
    dem.GridStepX = float(dem.XSpacingM);
  }
  if (h.CornerUnits > kCornerCentimetres) h.CornerUnits = kCornerMetres;
}

// Spherical and rectangular grids have no UTM grid or lat/long readout of
// their own; the display settings follow.
void FitDisplaySettingsToDatum(const tDEMHeader& h, ProgramSettings& settings) {
  if (IsSphericalDatum(h.DatumIndex)) {
    if (settings.MapGridKind != kMapGridNone) settings.MapGridKind = kMapGridLatLong;
    settings.LocationFormat = 0;
  } else if (h.DatumIndex == kDatumRect) {
    settings.LocationFormat = 2;
  }
}

// The datum code the datum index names, and the header units in a degree.
void SetUpDatumCodeAndDegrees(tDEMDataSet& dem) {
  tDEMHeader& h = dem.DEMHeader;
  const std::string indexCode = DatumCodeOfIndex(h.DatumIndex);
  if (!indexCode.empty()) h.SetDatumCode(indexCode);
  if (h.IsLatLongBased() && XYUnitIsAngular(h.XYUnits)) dem.UnitsPerDegree = XYUnitsPerDegree(h.XYUnits);
  if (!(dem.UnitsPerDegree > 0)) dem.UnitsPerDegree = 1;
}

void CornerFromHeaderDegrees(tDEMDataSet& dem) {
  const tDEMHeader& h = dem.DEMHeader;
  dem.SWLat = h.SWCornerY / dem.UnitsPerDegree;
  dem.SWLong = h.SWCornerX / dem.UnitsPerDegree;
  if (dem.SWLong > 180) dem.SWLong -= 360;
}

// The corner from its position on the grid's plane; kept as it was where the
// plane has no inverse there.
void SetCornerFromPlane(tDEMDataSet& dem, tEastNorthM plane) {
  const tLatLongDeg corner = dem.DEMUTMToLatLong(plane).value_or(tLatLongDeg{dem.SWLat, dem.SWLong});
  dem.SWLat = corner.latDeg;
  dem.SWLong = corner.lonDeg;
}

// A grid on a sphere: a geographic one is centred on its own middle
// meridian (its width is known from the header alone); a projected one
// carries its origin, scale and radius in the header.
void PlaceSphericalCorner(tDEMDataSet& dem, double eastingM, double northingM) {
  const tDEMHeader& h = dem.DEMHeader;
  tDatumRecord& datum = dem.DEMDatumRec;
  if (h.IsLatLongBased()) {
    CornerFromHeaderDegrees(dem);
    datum.a = 6378206.4;
    datum.k0 = 1.0;
    datum.lat0 = 0;
    const double width = (h.ColCount - 1) * double(dem.GridStepX) / dem.UnitsPerDegree;
    datum.centralMeridian = (dem.SWLong + width / 2) * kDegToRad;
  } else {
    datum.lat0 = h.LocalOriginLat * kDegToRad;
    datum.centralMeridian = h.LocalCentralLong * kDegToRad;
    datum.k0 = h.LocalScale * 0.001;
    datum.a = h.LocalRadius * 0.1;
    SetCornerFromPlane(dem, {eastingM, northingM});
  }
}

// A grid on an ellipsoid: the corner's latitude and longitude in the
// header's own datum (or through the grid's projection).
void PlaceEllipsoidalCorner(tDEMDataSet& dem, double eastingM, double northingM) {
  const tDEMHeader& h = dem.DEMHeader;
  DefineDatum(dem.DEMDatumRec.datumCode, h.UTMZone, dem.DEMDatumRec);
  if (h.IsLatLongBased()) {
    CornerFromHeaderDegrees(dem);
  } else if (h.DatumIndex < kDatumSphere || h.DatumIndex == kDatumPUR || OnTableDatumWithoutIndex(h)) {
    tDatumRecord own;
    DefineDatum(h.DatumCode(), h.UTMZone, own);
    const tLatLongDeg corner = UTMToLatLong(h.Hemisphere, own, {eastingM, northingM});
    dem.SWLat = corner.latDeg;
    dem.SWLong = corner.lonDeg;
  } else {
    SetCornerFromPlane(dem, {eastingM, northingM});
  }
}

// The datum a shift into the working datum starts from; empty (after
// telling the user) for a datum no shift starts from.
std::string ShiftSourceDatum(const tDEMHeader& h) {
  if (OnTableDatumWithoutIndex(h)) return Trim(h.DatumCode());
  switch (h.DatumIndex) {
    case kDatumWGS72: return "WGS72";
    case kDatumNAD27: return "NAS-C";
    case kDatumWGS84:
    case kDatumNAD83: return "WGS84";
    case kDatumPUR: return "PUR";
    default: ShowInfo("Problem with initial datum shift"); return "";
  }
}

// The corner moves into the working datum. A projected corner is rewritten
// in the header, once per dataset; a geographic header corner stays as the
// file has it (its units cannot hold the shifted value), so its shift is
// derived again at every set-up.
void ShiftCornerIntoWorkingDatum(tDEMDataSet& dem, double eastingM, double northingM) {
  tDEMHeader& h = dem.DEMHeader;
  const std::string& working = Settings().PrimaryDatumCode;
  const bool firstShift = dem.ShiftPending;
  dem.ShiftPending = false;
  const std::string source = ShiftSourceDatum(h);
  if (source.empty()) return;
  tDatumRecord from;
  DefineDatum(source, h.UTMZone, from);
  if (from.datumCode == working) return;
  const tLatLongDeg shifted = MolodenskyShift({dem.SWLat, dem.SWLong}, from, dem.DEMDatumRec);
  dem.SWLat = shifted.latDeg;
  dem.SWLong = shifted.lonDeg;
  if (firstShift) LogLine("DEM datum transformed, from " + from.datumCode + " to " + working);
  if (h.IsLatLongBased()) return;
  const auto [e, n] = dem.DEMLatLongToUTM({dem.SWLat, dem.SWLong}).value_or(tEastNorthM{eastingM, northingM});
  // The shifted corner is no longer on whole metres: it is kept in a unit
  // fine enough that rounding moves no cell by more than a tenth of the
  // spacing.
  h.CornerUnits = CornerUnitsForSpacing(h, std::min(dem.XSpacingM, dem.YSpacingM));
  SetProjectedCornerM(h, e, n);
  dem.CornerInWorkingDatum = true;
}

// The UTM position of the corner and its 100-km square.
void SetUpUTMCorner(tDEMDataSet& dem) {
  tDEMHeader& h = dem.DEMHeader;
  if (h.IsLatLongBased()) {
    const tEastNorthM corner =
        dem.DEMLatLongToUTM({dem.SWLat, dem.SWLong}).value_or(tEastNorthM{dem.SWEasting, dem.SWNorthing});
    dem.SWEasting = corner.eastingM;
    dem.SWNorthing = corner.northingM;
  } else {
    dem.SWEasting = CornerEastingM(h);
    dem.SWNorthing = CornerNorthingM(h);
    SetCornerFromPlane(dem, {dem.SWEasting, dem.SWNorthing});
  }
  // Readers refuse corners off the globe; a DEM made in memory with one gets
  // no square rather than an overflowed number.
  dem.SW100kmX = CheckedInteger<std::int32_t>(dem.SWEasting / 100000).value_or(0);
  dem.SW100kmY = CheckedInteger<std::int32_t>(dem.SWNorthing / 100000).value_or(0);
  h.SWSquareID = SquareLetters(UTMToMGRS(h.Hemisphere, 10, dem.DEMDatumRec, {dem.SWEasting, dem.SWNorthing}));
}

// The corner's position in the working datum, for every grid with a datum
// (rectangular and sinusoidal grids, and grids with a projection of their
// own, keep what their reader set).
void PlaceCorner(tDEMDataSet& dem) {
  tDEMHeader& h = dem.DEMHeader;
  const double eastingM = CornerEastingM(h), northingM = CornerNorthingM(h);
  const bool spherical = IsSphericalDatum(h.DatumIndex);
  dem.DEMDatumRec.zone = h.UTMZone;
  if (spherical)
    PlaceSphericalCorner(dem, eastingM, northingM);
  else
    PlaceEllipsoidalCorner(dem, eastingM, northingM);
  h.Hemisphere = dem.SWLat >= 0 ? 'N' : 'S';

  const bool shiftable = h.DatumIndex != kDatumLocal || OnTableDatumWithoutIndex(h);
  if (!spherical && shiftable && h.XYUnits != kXYPolarStereo100m &&
      (dem.ShiftPending || h.IsLatLongBased()))
    ShiftCornerIntoWorkingDatum(dem, eastingM, northingM);

  if (!spherical && h.DatumIndex != kDatumSinEl) SetUpUTMCorner(dem);
}

// A geographic grid's metric spacing from the UTM positions of its four
// corners: the mean of the top and bottom edges across, of the left and
// right edges up.
void MeasureGeographicSpacing(tDEMDataSet& dem, int colIntervals, int rowIntervals) {
  const double latSpan = rowIntervals * double(dem.GridStepY) / dem.UnitsPerDegree;
  const double longSpan = colIntervals * double(dem.GridStepX) / dem.UnitsPerDegree;
  const auto [swE, swN] = dem.DEMLatLongToUTM({dem.SWLat, dem.SWLong}).value_or(tEastNorthM{});
  const auto [seE, seN] = dem.DEMLatLongToUTM({dem.SWLat, dem.SWLong + longSpan}).value_or(tEastNorthM{});
  const auto [neE, neN] =
      dem.DEMLatLongToUTM({dem.SWLat + latSpan, dem.SWLong + longSpan}).value_or(tEastNorthM{});
  const auto [nwE, nwN] = dem.DEMLatLongToUTM({dem.SWLat + latSpan, dem.SWLong}).value_or(tEastNorthM{});
  const double top = Distance(nwE, nwN, neE, neN), bottom = Distance(swE, swN, seE, seN);
  const double left = Distance(swE, swN, nwE, nwN), right = Distance(seE, seN, neE, neN);
  dem.XSpacingM = (top + bottom) / 2 / colIntervals;
  dem.YSpacingM = (left + right) / 2 / rowIntervals;
  LogLine("Map size (\xB0)" + RealToText(dem.LatExtent, 8, 3) + "x" + RealToText(dem.LongExtent, -8, 3));
  LogLine("Average spacing (m)" + RealToText(dem.XSpacingM, 8, 3) + "x" +
          RealToText(dem.YSpacingM, -8, 3));
  LogLine("Map spacing, Top:  " + RealToText(top / colIntervals, 12, 2), true);
  LogLine("Map spacing, Bott: " + RealToText(bottom / colIntervals, 12, 2));
  LogLine("Map spacing, Left: " + RealToText(left / rowIntervals, 12, 2));
  LogLine("Map spacing, Right:" + RealToText(right / rowIntervals, 12, 2));
}

// A geographic grid's extent in degrees and its metric spacing: measured
// on the ground for a grid up to 3 degrees across, taken at the middle
// latitude (111 km a degree) for a larger one.
void SetUpGeographicExtent(tDEMDataSet& dem, int colIntervals, int rowIntervals) {
  const tDEMHeader& h = dem.DEMHeader;
  dem.LatExtent = (h.RowCount - 1) * double(dem.GridStepY) / dem.UnitsPerDegree;
  dem.LongExtent = (h.ColCount - 1) * double(dem.GridStepX) / dem.UnitsPerDegree;
  if (dem.LatExtent > 3 || dem.LongExtent > 3) {
    // Extent ÷ intervals is one grid step, which also serves one column.
    dem.XSpacingM = std::cos((dem.SWLat + dem.LatExtent / 2) * kDegToRad) * dem.GridStepX /
                    dem.UnitsPerDegree * 111000;
    dem.YSpacingM = dem.GridStepY / dem.UnitsPerDegree * 111000;
  } else {
    MeasureGeographicSpacing(dem, colIntervals, rowIntervals);
  }
}

// A projected grid's extent in degrees, from its south-west and north-east
// corners.
void SetUpProjectedExtent(tDEMDataSet& dem) {
  const tDEMHeader& h = dem.DEMHeader;
  SetCornerFromPlane(dem, {CornerEastingM(h), CornerNorthingM(h)});
  const tLatLongDeg ne = dem.DEMUTMToLatLong({CornerEastingM(h) + (h.ColCount - 1) * dem.XSpacingM,
                                              CornerNorthingM(h) + (h.RowCount - 1) * dem.YSpacingM})
                             .value_or(tLatLongDeg{dem.SWLat, dem.SWLong});
  dem.LatExtent = ne.latDeg - dem.SWLat;
  dem.LongExtent = ne.lonDeg - dem.SWLong;
}

// The diagonal spacing, the hemisphere, and what the relief painters read.
void PublishReliefGeometry(tDEMDataSet& dem) {
  const tDEMHeader& h = dem.DEMHeader;
  dem.DiagSpacingM = std::sqrt(dem.XSpacingM * dem.XSpacingM + dem.YSpacingM * dem.YSpacingM);
  dem.SWHemisphere = dem.SWLat > 0 ? 'N' : 'S';
  dem.Relief.valid = true;
  dem.Relief.xSpacingM = dem.XSpacingM;
  dem.Relief.ySpacingM = dem.YSpacingM;
  dem.Relief.diagSpacingM = dem.DiagSpacingM;
  const bool noValues = h.ElevMax == kNoElevMax && h.ElevMin == kNoElevMin;
  dem.Relief.elevMaxM = noValues ? 0 : h.ElevMax * dem.ElevFactor;
  dem.Relief.elevMinM = noValues ? 0 : h.ElevMin * dem.ElevFactor;
}

}  // namespace

void tDEMDataSet::SetUpGeometry() {
  tDEMHeader& h = DEMHeader;
  const int cols = std::max<int>(h.ColCount, 1), rows = std::max<int>(h.RowCount, 1);
  // A one-column or one-row grid has no interval to divide by; measuring one
  // step keeps the metric spacing meaningful.
  const int colIntervals = std::max(cols - 1, 1), rowIntervals = std::max(rows - 1, 1);

  SetUpSteps(*this);
  FitDisplaySettingsToDatum(h, Settings());
  SetUpDatumCodeAndDegrees(*this);
  if (h.DatumIndex != kDatumRect && h.DatumIndex != kDatumSinEl && !DEMProjection) PlaceCorner(*this);
  if (h.DatumIndex != kDatumRect) {
    if (h.IsLatLongBased())
      SetUpGeographicExtent(*this, colIntervals, rowIntervals);
    else
      SetUpProjectedExtent(*this);
  }
  PublishReliefGeometry(*this);
}

}  // namespace tv
