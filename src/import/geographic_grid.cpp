/*
 * Completes a lat/long grid's header, then derives its extents from counts and steps that must
 * already be set.
 */
#include "import/geographic_grid.h"

#include "core/dem_dataset.h"
#include "geodesy/datum.h"

namespace tv {

void SetGeographicGrid(tDEMDataSet& dem) {
  tDEMHeader& h = dem.DEMHeader;
  h.GridKind = kLatLongBasedGrid;
  h.ZUnits = kZMetres;
  h.UTMZone = std::uint8_t(UTMZoneOfLongitude(dem.SWLong + 0.05));
  if (XYUnitIsAngular(h.XYUnits)) dem.UnitsPerDegree = XYUnitsPerDegree(h.XYUnits);
  // Extents run between the outer points: 121 points at step 5 span 600 units.
  dem.LatExtent = (h.RowCount - 1) * double(dem.GridStepY) / dem.UnitsPerDegree;
  dem.LongExtent = (h.ColCount - 1) * double(dem.GridStepX) / dem.UnitsPerDegree;
}

}  // namespace tv
