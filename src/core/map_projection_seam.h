// A map projection as the projection of a DEM's grid: the adapter from
// tMapProjection (geodesy) onto the dataset's projection seam. Readers of
// grids held in a projected system (a national grid, a GeoTIFF's
// projection) create one with the projection set up.
#pragma once

#include <utility>

#include "core/dem_projection.h"
#include "geodesy/map_projection.h"

namespace tv {

class tMapProjectionSeam : public tDEMProjectionBase {
public:
  explicit tMapProjectionSeam(tMapProjection projection) : projection_(std::move(projection)) {}

  bool Forward(double latRad, double lonRad, double& x, double& y) const override {
    return projection_.Forward(lonRad, latRad, x, y, true);
  }
  bool Inverse(double x, double y, double& latRad, double& lonRad) const override {
    return projection_.Inverse(x, y, latRad, lonRad);
  }
  const tMapProjection& Projection() const { return projection_; }

private:
  tMapProjection projection_;
};

}  // namespace tv
