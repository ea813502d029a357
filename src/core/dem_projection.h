// The seam through which a dataset whose grid lies in a projection of its own
// (for example a national grid) converts its coordinates. When a dataset owns
// one, it replaces every datum-based conversion. Concrete projections live in
// the geodesy layer or with the reader that needs them.
#pragma once

namespace tv {

class tDEMProjectionBase {
public:
  virtual ~tDEMProjectionBase() = default;
  // Latitude/longitude in radians to projected x (easting), y (northing) in
  // metres. False when the point cannot be projected.
  virtual bool Forward(double latRad, double lonRad, double& x, double& y) const = 0;
  // Projected x, y in metres to latitude/longitude in radians.
  virtual bool Inverse(double x, double y, double& latRad, double& lonRad) const = 0;
  // The EPSG code of the projected system the grid lies in, for writers that
  // label their output with one; 0 when no code is known.
  virtual int EPSGCode() const { return 0; }
};

}  // namespace tv
