#include "export/spherical_utm_frame.h"

#include <string>

#include "core/dem_dataset.h"
#include "geodesy/projection_params.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

bool NeedsUTMFrame(const tDEMDataSet& dem) { return dem.DEMHeader.DatumIndex == kDatumSphere; }

bool AskUTMFrame(const tDEMDataSet& dem, tUTMFrame& frame) {
  const int west = UTMZoneOfLongitude(dem.SWLong);
  const int east = UTMZoneOfLongitude(dem.SWLong + dem.LongExtent);
  int count = east - west + 1;
  if (count < 1) count += 60;  // across the date line
  if (count > 1 && !AskYesNo("DEM covers " + IntToText(count) + " UTM zones; proceed", false)) return false;
  std::string code = "WGS84";
  int zone = UTMZoneOfLongitude(dem.SWLong + 0.5 * dem.LongExtent);
  char hemisphere = dem.SWLat > 0 ? 'N' : 'S';
  EditUTMZoneAndDatum(hemisphere, zone, code);
  DefineDatum(code, zone, frame.datum);
  frame.hemisphere = hemisphere;
  return true;
}

}  // namespace tv
