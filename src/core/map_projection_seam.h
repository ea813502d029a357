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

  const tMapProjection& Projection() const { return projection_; }

private:
  bool ProjectRad(double latRad, double lonRad, double& eastingM,
                  double& northingM) const override {
    const std::optional<tEastNorthM> plane = projection_.Forward({latRad, lonRad}, true);
    if (!plane) return false;
    eastingM = plane->eastingM;
    northingM = plane->northingM;
    return true;
  }
  bool UnprojectM(double eastingM, double northingM, double& latRad,
                  double& lonRad) const override {
    const std::optional<tLatLongRad> position = projection_.Inverse({eastingM, northingM});
    if (!position) return false;
    latRad = position->latRad;
    lonRad = position->lonRad;
    return true;
  }

  tMapProjection projection_;
};

}  // namespace tv
