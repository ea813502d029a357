/*
 * Supplies the zone, hemisphere and datum for UTM output of a DEM on the spherical datum; the
 * default frame is built by the same function as a chosen one.
 */
#include "export/spherical_utm_frame.h"

#include "core/dem_dataset.h"

namespace tv {

bool NeedsUTMFrame(const tDEMDataSet& dem) { return dem.DEMHeader.DatumIndex == kDatumSphere; }

int UTMZonesSpanned(const tDEMDataSet& dem) {
  const int west = UTMZoneOfLongitude(dem.SWLong);
  const int east = UTMZoneOfLongitude(dem.SWLong + dem.LongExtent);
  int count = east - west + 1;
  // From zone 60 to zone 1 the count is -58, and adding 60 gives 2.
  if (count < 1) count += 60;  // across the date line
  return count;
}

tUTMFrame UTMFrameOf(char hemisphere, int zone, const std::string& datumCode) {
  tUTMFrame frame;
  DefineDatum(datumCode, zone, frame.datum);
  frame.hemisphere = hemisphere;
  return frame;
}

tUTMFrame DefaultUTMFrame(const tDEMDataSet& dem, const std::string& datumCode) {
  // A south-west corner exactly on the equator gives 'S'.
  return UTMFrameOf(dem.SWLat > 0 ? 'N' : 'S', UTMZoneOfLongitude(dem.SWLong + 0.5 * dem.LongExtent),
                    datumCode);
}

}  // namespace tv
