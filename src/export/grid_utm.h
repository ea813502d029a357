// UTM positions of a DEM's grid points for writers that visit every point.
// A geographic grid on an ellipsoid converts with the latitude terms of
// each row worked out once, which leaves a few multiplications per point;
// every other grid goes through the dataset's own conversion.
#pragma once

#include <vector>

#include "geodesy/datum.h"

namespace tv {

class tDEMDataSet;

class tGridUTM {
public:
  // `frame`, when given, is the datum and zone to use instead of the
  // DEM's own (a DEM on the spherical datum has no UTM zone of its own).
  explicit tGridUTM(const tDEMDataSet& dem, const tDatumRecord* frame = nullptr);
  void At(int col, int row, double& easting, double& northing) const;

private:
  const tDEMDataSet& dem_;
  const tDatumRecord* datum_ = nullptr;  // set when converting by rows
  std::vector<tUTMLatitudeTerms> rows_;
};

}  // namespace tv
