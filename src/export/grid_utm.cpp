#include "export/grid_utm.h"

#include <algorithm>

#include "core/dem_dataset.h"

namespace tv {

tGridUTM::tGridUTM(const tDEMDataSet& dem, const tDatumRecord* frame) : dem_(dem) {
  const tDEMHeader& h = dem.DEMHeader;
  const bool ellipsoidal = !dem.DEMProjection && h.DatumIndex != kDatumSphere && h.DatumIndex != kDatumRect;
  if (frame) datum_ = frame;
  else if (h.IsLatLongBased() && ellipsoidal) datum_ = &dem.DEMDatumRec;
  if (!datum_) return;
  rows_.reserve(std::size_t(std::max<int>(h.RowCount, 0)));
  for (int r = 0; r < h.RowCount; ++r) {
    double lat = 0, lon = 0;
    dem.GridToLatLong(0, r, lat, lon);
    rows_.push_back(UTMLatitudeTerms(*datum_, lat));
  }
}

void tGridUTM::At(int col, int row, double& easting, double& northing) const {
  if (!datum_) {
    dem_.GridToProjected(col, row, easting, northing);
    return;
  }
  double lat = 0, lon = 0;
  dem_.GridToLatLong(col, row, lat, lon);
  LatLongToUTM(*datum_, rows_[std::size_t(row)], lon, easting, northing);
}

}  // namespace tv
