// The closed-form projections of grids that carry their own simple
// geometry: spherical transverse Mercator on a dataset's datum record, the
// spherical Mercator of "Merc Proj 100 m" grids and the inverse polar
// stereographic of "Polar Stereo 100 m" grids. Angles in degrees.
#pragma once

#include <optional>

#include "geodesy/coordinates.h"
#include "geodesy/datum.h"

namespace tv {

// Sphere radius of the "Merc Proj 100 m" grids, central meridian 0.
constexpr double kMercatorGridRadius = 6359831.525952138;

// Uses r.a, r.k0, r.lat0 and r.centralMeridian (radians). Empty for a point
// on the edge of the projection (B = ±1) or a degenerate record.
std::optional<tEastNorthM> SphericalTMForward(const tDatumRecord& r, tLatLongDeg position);
std::optional<tLatLongDeg> SphericalTMInverse(const tDatumRecord& r, tEastNorthM plane);

// Empty at the poles.
std::optional<tEastNorthM> SphericalMercatorForward(tLatLongDeg position);
tLatLongDeg SphericalMercatorInverse(tEastNorthM plane);

// WGS84, standard parallel 75°. The latitude iteration stops after a fixed
// number of steps if it does not settle.
tLatLongDeg PolarStereoInverse(tEastNorthM plane);
constexpr int kPolarStereoMaxIterations = 50;

}  // namespace tv
