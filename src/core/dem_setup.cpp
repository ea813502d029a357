// SetUpGeometry: everything a dataset derives from its header.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/dem_dataset.h"
#include "core/spacing_units.h"
#include "core/spherical_grids.h"
#include "geodesy/grid_reference.h"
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
  std::size_t i = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  ++i;  // latitude band
  if (i + 2 > s.size()) return "";
  std::string letters = s.substr(i, 2);
  for (char c : letters)
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
  return letters;
}

double Distance(double e1, double n1, double e2, double n2) {
  return std::sqrt((e1 - e2) * (e1 - e2) + (n1 - n2) * (n1 - n2));
}

}  // namespace

void tDEMDataSet::SetUpGeometry() {
  tDEMHeader& h = DEMHeader;
  ProgramSettings& settings = Settings();
  const int cols = std::max<int>(h.ColCount, 1), rows = std::max<int>(h.RowCount, 1);
  // A one-column or one-row grid has no interval to divide by; measuring one
  // step keeps the metric spacing meaningful.
  const int colIntervals = std::max(cols - 1, 1), rowIntervals = std::max(rows - 1, 1);

  // 1-2. Datum rule, unit factors, steps.
  ApplyCoarseGridDatumRule(h);
  ElevIsLength = ZUnitIsLength(h.ZUnits);
  if (h.Hemisphere != 'N' && h.Hemisphere != 'S') h.Hemisphere = 'N';
  GridStepY = h.SpacingY;
  GridStepX = h.SpacingX;
  ElevFactor = ZUnitFactor(h.ZUnits);

  // Metric spacing. A projected grid steps in metres between points,
  // whatever unit holds the spacing (14 dm is 1.4 m, 90 ft is 27.432 m).
  const double metreFactor = XYUnitMetreFactor(h.XYUnits);
  XSpacingM = metreFactor * GridStepX;
  YSpacingM = metreFactor * GridStepY;
  if (!h.IsLatLongBased()) {
    GridStepY = float(YSpacingM);
    GridStepX = float(XSpacingM);
  }
  if (h.CornerUnits > kCornerCentimetres) h.CornerUnits = kCornerMetres;
  const double eastingM = CornerEastingM(h), northingM = CornerNorthingM(h);

  // 4. Display settings that follow the kind of datum.
  if (h.DatumIndex == kDatumSphere || h.DatumIndex == kDatumLamAzS) {
    if (settings.MapGridKind != 3) settings.MapGridKind = 1;
    settings.LocationFormat = 0;
  } else if (h.DatumIndex == kDatumRect) {
    settings.LocationFormat = 2;
  }

  // 5-6. Datum code and units per degree.
  const std::string indexCode = DatumCodeOfIndex(h.DatumIndex);
  if (!indexCode.empty()) h.SetDatumCode(indexCode);
  if (h.IsLatLongBased() && XYUnitIsAngular(h.XYUnits)) UnitsPerDegree = XYUnitsPerDegree(h.XYUnits);
  if (!(UnitsPerDegree > 0)) UnitsPerDegree = 1;

  auto cornerFromHeaderDegrees = [&] {
    SWLat = h.SWCornerY / UnitsPerDegree;
    SWLong = h.SWCornerX / UnitsPerDegree;
    if (SWLong > 180) SWLong -= 360;
  };
  // The corner from its position on the grid's plane; kept as it was where
  // the plane has no inverse there.
  auto setCornerFromPlane = [&](tEastNorthM plane) {
    const tLatLongDeg corner = DEMUTMToLatLong(plane).value_or(tLatLongDeg{SWLat, SWLong});
    SWLat = corner.latDeg;
    SWLong = corner.lonDeg;
  };

  // 7. Corner and datum.
  const bool spherical = h.DatumIndex == kDatumSphere || h.DatumIndex == kDatumLamAzS;
  if (h.DatumIndex != kDatumRect && h.DatumIndex != kDatumSinEl && !DEMProjection) {
    DEMDatumRec.zone = h.UTMZone;
    if (spherical) {
      if (h.IsLatLongBased()) {
        cornerFromHeaderDegrees();
        DEMDatumRec.a = 6378206.4;
        DEMDatumRec.k0 = 1.0;
        DEMDatumRec.lat0 = 0;
        // Centred on the grid: its width is known from the header alone.
        const double width = (h.ColCount - 1) * double(GridStepX) / UnitsPerDegree;
        DEMDatumRec.centralMeridian = (SWLong + width / 2) * kDegToRad;
      } else {
        DEMDatumRec.lat0 = h.LocalOriginLat * kDegToRad;
        DEMDatumRec.centralMeridian = h.LocalCentralLong * kDegToRad;
        DEMDatumRec.k0 = h.LocalScale * 0.001;
        DEMDatumRec.a = h.LocalRadius * 0.1;
        setCornerFromPlane({eastingM, northingM});
      }
    } else {
      DefineDatum(DEMDatumRec.datumCode, h.UTMZone, DEMDatumRec);
      if (h.IsLatLongBased()) {
        cornerFromHeaderDegrees();
      } else if (h.DatumIndex < kDatumSphere || h.DatumIndex == kDatumPUR) {
        tDatumRecord own;
        DefineDatum(h.DatumCode(), h.UTMZone, own);
        const tLatLongDeg corner = UTMToLatLong(h.Hemisphere, own, {eastingM, northingM});
        SWLat = corner.latDeg;
        SWLong = corner.lonDeg;
      } else {
        setCornerFromPlane({eastingM, northingM});
      }
    }
    h.Hemisphere = SWLat >= 0 ? 'N' : 'S';

    // d. The corner moves into the working datum. A projected corner is
    // rewritten in the header, once per dataset; a geographic header corner
    // stays as the file has it (its units cannot hold the shifted value), so
    // its shift is derived again at every set-up.
    if (!spherical && h.DatumIndex != kDatumLocal && h.XYUnits != kXYPolarStereo100m &&
        (ShiftPending || h.IsLatLongBased())) {
      const bool firstShift = ShiftPending;
      ShiftPending = false;
      std::string source;
      switch (h.DatumIndex) {
        case kDatumWGS72: source = "WGS72"; break;
        case kDatumNAD27: source = "NAS-C"; break;
        case kDatumWGS84:
        case kDatumNAD83: source = "WGS84"; break;
        case kDatumPUR: source = "PUR"; break;
        default: ShowInfo("Problem with initial datum shift");
      }
      if (!source.empty()) {
        tDatumRecord from;
        DefineDatum(source, h.UTMZone, from);
        if (from.datumCode != settings.PrimaryDatumCode) {
          const tLatLongDeg shifted = MolodenskyShift({SWLat, SWLong}, from, DEMDatumRec);
          SWLat = shifted.latDeg;
          SWLong = shifted.lonDeg;
          if (firstShift)
            LogLine("DEM datum transformed, from " + from.datumCode + " to " +
                    settings.PrimaryDatumCode);
          if (!h.IsLatLongBased()) {
            const auto [e, n] =
                DEMLatLongToUTM({SWLat, SWLong}).value_or(tEastNorthM{eastingM, northingM});
            // The shifted corner is no longer on whole metres: it is kept in
            // a unit fine enough that rounding moves no cell by more than a
            // tenth of the spacing.
            h.CornerUnits = CornerUnitsForSpacing(h, std::min(XSpacingM, YSpacingM));
            SetProjectedCornerM(h, e, n);
            CornerInWorkingDatum = true;
          }
        }
      }
    }

    // e. UTM position of the corner and its 100-km square.
    if (!spherical && h.DatumIndex != kDatumSinEl) {
      if (h.IsLatLongBased()) {
        const tEastNorthM corner =
            DEMLatLongToUTM({SWLat, SWLong}).value_or(tEastNorthM{SWEasting, SWNorthing});
        SWEasting = corner.eastingM;
        SWNorthing = corner.northingM;
      } else {
        SWEasting = CornerEastingM(h);
        SWNorthing = CornerNorthingM(h);
        setCornerFromPlane({SWEasting, SWNorthing});
      }
      SW100kmX = std::int32_t(SWEasting / 100000);
      SW100kmY = std::int32_t(SWNorthing / 100000);
      h.SWSquareID = SquareLetters(UTMToMGRS(h.Hemisphere, 10, DEMDatumRec, {SWEasting, SWNorthing}));
    }
  }

  // 8. Extents and metric spacing.
  if (h.DatumIndex != kDatumRect) {
    if (h.IsLatLongBased()) {
      LatExtent = (h.RowCount - 1) * double(GridStepY) / UnitsPerDegree;
      LongExtent = (h.ColCount - 1) * double(GridStepX) / UnitsPerDegree;
      if (LatExtent > 3 || LongExtent > 3) {
        // Extent ÷ intervals is one grid step, which also serves one column.
        XSpacingM = std::cos((SWLat + LatExtent / 2) * kDegToRad) * GridStepX / UnitsPerDegree *
                    111000;
        YSpacingM = GridStepY / UnitsPerDegree * 111000;
      } else {
        const double latSpan = rowIntervals * double(GridStepY) / UnitsPerDegree;
        const double longSpan = colIntervals * double(GridStepX) / UnitsPerDegree;
        const auto [swE, swN] = DEMLatLongToUTM({SWLat, SWLong}).value_or(tEastNorthM{});
        const auto [seE, seN] = DEMLatLongToUTM({SWLat, SWLong + longSpan}).value_or(tEastNorthM{});
        const auto [neE, neN] =
            DEMLatLongToUTM({SWLat + latSpan, SWLong + longSpan}).value_or(tEastNorthM{});
        const auto [nwE, nwN] = DEMLatLongToUTM({SWLat + latSpan, SWLong}).value_or(tEastNorthM{});
        const double top = Distance(nwE, nwN, neE, neN), bottom = Distance(swE, swN, seE, seN);
        const double left = Distance(swE, swN, nwE, nwN), right = Distance(seE, seN, neE, neN);
        XSpacingM = (top + bottom) / 2 / colIntervals;
        YSpacingM = (left + right) / 2 / rowIntervals;
        LogLine("Map size (\xB0)" + RealToText(LatExtent, 8, 3) + "x" +
                RealToText(LongExtent, -8, 3));
        LogLine("Average spacing (m)" + RealToText(XSpacingM, 8, 3) + "x" +
                RealToText(YSpacingM, -8, 3));
        LogLine("Map spacing, Top:  " + RealToText(top / colIntervals, 12, 2), true);
        LogLine("Map spacing, Bott: " + RealToText(bottom / colIntervals, 12, 2));
        LogLine("Map spacing, Left: " + RealToText(left / rowIntervals, 12, 2));
        LogLine("Map spacing, Right:" + RealToText(right / rowIntervals, 12, 2));
      }
    } else {
      setCornerFromPlane({CornerEastingM(h), CornerNorthingM(h)});
      const tLatLongDeg ne = DEMUTMToLatLong({CornerEastingM(h) + (h.ColCount - 1) * XSpacingM,
                                              CornerNorthingM(h) + (h.RowCount - 1) * YSpacingM})
                                 .value_or(tLatLongDeg{SWLat, SWLong});
      LatExtent = ne.latDeg - SWLat;
      LongExtent = ne.lonDeg - SWLong;
    }
  }

  // 9-10. What the map painters read, hemisphere, diagonal.
  DiagSpacingM = std::sqrt(XSpacingM * XSpacingM + YSpacingM * YSpacingM);
  SWHemisphere = SWLat > 0 ? 'N' : 'S';
  Relief.valid = true;
  Relief.xSpacingM = XSpacingM;
  Relief.ySpacingM = YSpacingM;
  Relief.diagSpacingM = DiagSpacingM;
  const bool noValues = h.ElevMax == kNoElevMax && h.ElevMin == kNoElevMin;
  Relief.elevMaxM = noValues ? 0 : h.ElevMax * ElevFactor;
  Relief.elevMinM = noValues ? 0 : h.ElevMin * ElevFactor;
}

}  // namespace tv
