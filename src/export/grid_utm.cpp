#include "export/grid_utm.h"

#include "core/dem_dataset.h"

namespace tv {

tGridUTM::tGridUTM(const tDEMDataSet& dem, const tDatumRecord* frame) : dem_(dem) {
  const tDEMHeader& h = dem.DEMHeader;
  const bool ellipsoidal = !dem.DEMProjection && h.DatumIndex != kDatumSphere && h.DatumIndex != kDatumRect;
  if (frame) datum_ = frame;
  else if (h.IsLatLongBased() && ellipsoidal) datum_ = &dem.DEMDatumRec;
}

void tGridUTM::At(int col, int row, double& easting, double& northing) const {
  if (!datum_) {
    dem_.GridToProjected(col, row, easting, northing);
    return;
  }
  double lat = 0, lon = 0;
  dem_.GridToLatLong(col, row, lat, lon);
  const tEastNorthM utm = LatLongToUTM(*datum_, {lat, lon});
  easting = utm.eastingM;
  northing = utm.northingM;
}

}  // namespace tv
