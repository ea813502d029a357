/*
 * Settles at construction which datum converts lat/long points, so the call made for each grid
 * point tests just one pointer.
 */
#include "export/grid_utm.h"

#include "core/dem_dataset.h"

namespace tv {

tGridUTM::tGridUTM(const tDEMDataSet& dem, const tDatumRecord* frame) : dem_(dem) {
  const tDEMHeader& h = dem.DEMHeader;
  const bool ellipsoidal = !dem.DEMProjection && h.DatumIndex != kDatumSphere && h.DatumIndex != kDatumRect;
  // The frame wins over every other test. It is borrowed, so it must outlive this object.
  if (frame) datum_ = frame;
  else if (h.IsLatLongBased() && ellipsoidal) datum_ = &dem.DEMDatumRec;
}

tEastNorthM tGridUTM::At(int col, int row) const {
  const tGridPoint p{double(col), double(row)};
  if (!datum_) return dem_.GridToProjected(p);
  return LatLongToUTM(*datum_, dem_.GridToLatLong(p));
}

}  // namespace tv
