// UTM positions of a DEM's grid points for writers that visit every point.
// A geographic grid on an ellipsoid converts on the given frame (or its own
// datum); every other grid goes through the dataset's own conversion.
#pragma once

#include "geodesy/coordinates.h"
#include "geodesy/datum.h"

namespace tv {

class tDEMDataSet;

class tGridUTM {
public:
  // `frame`, when given, is the datum and zone to use instead of the
  // DEM's own (a DEM on the spherical datum has no UTM zone of its own).
  explicit tGridUTM(const tDEMDataSet& dem, const tDatumRecord* frame = nullptr);
  tEastNorthM At(int col, int row) const;

private:
  const tDEMDataSet& dem_;
  const tDatumRecord* datum_ = nullptr;  // set when converting lat/long points
};

}  // namespace tv
