// The closed-form projections of grids that carry their own simple
// geometry: spherical transverse Mercator on a dataset's datum record, the
// spherical Mercator of "Merc Proj 100 m" grids and the inverse polar
// stereographic of "Polar Stereo 100 m" grids. Angles in degrees.
#pragma once

#include "geodesy/datum.h"

namespace tv {

// Sphere radius of the "Merc Proj 100 m" grids, central meridian 0.
constexpr double kMercatorGridRadius = 6359831.525952138;

// Uses r.a, r.k0, r.lat0 and r.centralMeridian (radians). False, outputs
// unchanged, for a point on the edge of the projection (B = ±1) or a
// degenerate record.
bool SphericalTMForward(const tDatumRecord& r, double lat, double lon, double& x, double& y);
bool SphericalTMInverse(const tDatumRecord& r, double x, double y, double& lat, double& lon);

// False, outputs unchanged, at the poles.
bool SphericalMercatorForward(double lat, double lon, double& x, double& y);
void SphericalMercatorInverse(double x, double y, double& lat, double& lon);

// WGS84, standard parallel 75°. The latitude iteration stops after a fixed
// number of steps if it does not settle.
void PolarStereoInverse(double x, double y, double& lat, double& lon);
constexpr int kPolarStereoMaxIterations = 50;

}  // namespace tv
