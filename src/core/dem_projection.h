// The seam through which a dataset whose grid lies in a projection of its own
// (for example a national grid) converts its coordinates. When a dataset owns
// one, it replaces every datum-based conversion. Concrete projections live in
// the geodesy layer or with the reader that needs them: they supply the two
// formulas, callers use Forward and Inverse.
#pragma once

#include <optional>

#include "geodesy/coordinates.h"

namespace tv {

class tDEMProjectionBase {
public:
  virtual ~tDEMProjectionBase() = default;
  // A position in radians to the projected plane (metres); empty when the
  // point cannot be projected.
  std::optional<tEastNorthM> Forward(tLatLongRad position) const {
    double eastingM = 0, northingM = 0;
    if (!ProjectRad(position.latRad, position.lonRad, eastingM, northingM)) return std::nullopt;
    return tEastNorthM{eastingM, northingM};
  }
  // A projected position in metres to latitude/longitude in radians; empty
  // when it has no geographic position.
  std::optional<tLatLongRad> Inverse(tEastNorthM plane) const {
    double latRad = 0, lonRad = 0;
    if (!UnprojectM(plane.eastingM, plane.northingM, latRad, lonRad)) return std::nullopt;
    return tLatLongRad{latRad, lonRad};
  }
  // The EPSG code of the projected system the grid lies in, for writers that
  // label their output with one; 0 when no code is known.
  virtual int EPSGCode() const { return 0; }

private:
  // The formulas of a concrete projection; false when there is no answer
  // (the outputs are then ignored).
  virtual bool ProjectRad(double latRad, double lonRad, double& eastingM,
                          double& northingM) const = 0;
  virtual bool UnprojectM(double eastingM, double northingM, double& latRad,
                          double& lonRad) const = 0;
};

}  // namespace tv
