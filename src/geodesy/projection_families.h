// The projection families behind tMapProjection. Each family unit has the
// same shape: a set-up that derives its constants into tProjectionConstants
// and picks the forward and inverse formulas (sphere or ellipsoid) once, so
// that the per-point formulas use only trigonometric calls and the stored
// constants. Internal to the geodesy layer.
#pragma once

#include <string>

#include "geodesy/map_projection.h"

namespace tv {

// Each returns false with `problem` when the constants define no map.
bool SetUpConic(tProjectionConstants& k, std::string& problem);          // 0, 18
bool SetUpCylindrical(tProjectionConstants& k, std::string& problem);    // 2, 6, 7, 16, 17
bool SetUpAzimuthal(tProjectionConstants& k, std::string& problem);      // 3, 5, 9, 10, 13
bool SetUpWorld(tProjectionConstants& k, std::string& problem);          // 1, 4, 8, 11, 12, 15
bool SetUpTransverseMercator(tProjectionConstants& k, std::string& problem);  // 14, 19, 20

// Ellipsoid helpers shared by the families (e the eccentricity).
// m(phi): radius of the parallel over a.
double ParallelRadius(double phi, double e2);
// q(phi) of the equal-area projections; 2 sin(phi) on the sphere.
double AuthalicQ(double phi, double e);
// t(phi) of the conformal projections.
double ConformalT(double phi, double e);
// Inverse of ConformalT: phi from t >= 0 by the usual fixed-point iteration
// (step-capped, stops on NaN). False when no latitude results.
bool LatitudeFromT(double t, double e, double& phi);

// Wraps an angle into [-pi, pi] without a loop.
double WrapPi(double angle);
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;

}  // namespace tv
