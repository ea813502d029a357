#include "export/usgs_placement.h"

#include "core/dem_dataset.h"
#include "shell/settings.h"

namespace tv {

namespace {

tUSGSDatum WorkingDatum() { return USGSDatumOfIndex(DatumIndexOfCode(Settings().PrimaryDatumCode)); }

// Labels whose geographic corner the set-up takes from the header unshifted.
bool IsSphericalLabel(std::uint8_t datumIndex) {
  return datumIndex == kDatumSphere || datumIndex == kDatumLamAzS;
}

// Labels whose corner the set-up moves into the working datum.
bool IsShiftedLabel(std::uint8_t datumIndex) {
  return datumIndex == kDatumWGS72 || datumIndex == kDatumWGS84 || datumIndex == kDatumNAD27 ||
         datumIndex == kDatumNAD83 || datumIndex == kDatumPUR;
}

// A spherical label replaces the file's datum on coarse geographic grids but
// leaves the corner as the file gave it: that corner is in the file's datum
// when the header as read names one, otherwise in the working datum, which
// the set-up takes it to be.
tUSGSDatum SphericalGridDatum(const tDEMDataSet& dem) {
  const tDEMHeader& h = dem.DEMHeader;
  const tDEMHeader& asRead = dem.HeaderAsRead;
  const bool sameCorner = asRead.SWCornerX == h.SWCornerX && asRead.SWCornerY == h.SWCornerY;
  if (SameGridLayout(h, asRead) && sameCorner) {
    const tUSGSDatum own = USGSDatumOfIndex(asRead.DatumIndex);
    if (own != tUSGSDatum::Unnamed) return own;
  }
  return WorkingDatum();
}

}  // namespace

tUSGSDatum USGSDatumOfIndex(std::uint8_t datumIndex) {
  switch (datumIndex) {
    case kDatumNAD27: return tUSGSDatum::NAD27;
    case kDatumWGS72: return tUSGSDatum::WGS72;
    case kDatumWGS84: return tUSGSDatum::WGS84;
    case kDatumNAD83: return tUSGSDatum::NAD83;
    case kDatumPUR: return tUSGSDatum::PuertoRico;
    default: return tUSGSDatum::Unnamed;
  }
}

bool SameGridLayout(const tDEMHeader& h, const tDEMHeader& asRead) {
  return asRead.GridKind == h.GridKind && asRead.ColCount == h.ColCount && asRead.RowCount == h.RowCount &&
         asRead.SpacingX == h.SpacingX && asRead.SpacingY == h.SpacingY && asRead.XYUnits == h.XYUnits &&
         asRead.UTMZone == h.UTMZone;
}

tUSGSPlacement USGSPlacementOf(const tDEMDataSet& dem) {
  const tDEMHeader& h = dem.DEMHeader;
  tUSGSPlacement p;
  if (h.IsLatLongBased()) {
    // The set-up corner: shifted into the working datum for a named datum,
    // the header's own for every other label.
    p.swX = dem.SWLong * 3600;
    p.swY = dem.SWLat * 3600;
    if (IsSphericalLabel(h.DatumIndex))
      p.datum = SphericalGridDatum(dem);
    else if (IsShiftedLabel(h.DatumIndex))
      p.datum = WorkingDatum();
    return p;
  }
  const tDEMHeader& asRead = dem.HeaderAsRead;
  if (dem.CornerInWorkingDatum && SameGridLayout(h, asRead) && asRead.DatumIndex == h.DatumIndex) {
    p.swX = CornerEastingM(asRead);
    p.swY = CornerNorthingM(asRead);
    p.datum = USGSDatumOfIndex(asRead.DatumIndex);
    p.fromHeaderAsRead = true;
    return p;
  }
  p.swX = CornerEastingM(h);
  p.swY = CornerNorthingM(h);
  p.datum = dem.CornerInWorkingDatum ? WorkingDatum() : USGSDatumOfIndex(h.DatumIndex);
  return p;
}

}  // namespace tv
