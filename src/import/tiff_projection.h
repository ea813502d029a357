// Projections a GeoTIFF's keys define by their parameters (the user-defined
// projected system, GeoKey value 32767), attached to the DEM the way the
// National Grid tiles attach theirs, and the projected systems known by
// their EPSG code that are not UTM zones. Transverse Mercator, Lambert
// conformal conic (one or two standard parallels), Albers equal-area, polar
// stereographic, the ellipsoidal Mercator and the spherical ("Web")
// Mercator are read; parameters are as the keys give them, angles in
// degrees.
#pragma once

#include <memory>
#include <string>

#include "core/dem_projection.h"

namespace tv {

struct tTransverseMercatorParameters {
  double semiMajorM = 0, inverseFlattening = 0;  // inverseFlattening 0: a sphere
  double originLatDeg = 0, centralMeridianDeg = 0;
  double scaleAtOrigin = 1;
  double falseEastingM = 0, falseNorthingM = 0;
};

// False, with `why`, for parameters no projection can be made of (a
// non-positive axis or scale, an origin off the globe).
bool CheckTransverseMercator(const tTransverseMercatorParameters& p, std::string& why);

std::unique_ptr<tDEMProjectionBase> MakeTransverseMercatorProjection(
    const tTransverseMercatorParameters& p);

// A cone with two standard parallels: Lambert conformal or Albers.
struct tConicParameters {
  double semiMajorM = 0, inverseFlattening = 0;
  double originLatDeg = 0, centralMeridianDeg = 0;  // the false origin
  double parallel1Deg = 0, parallel2Deg = 0;
  double falseEastingM = 0, falseNorthingM = 0;
};

// False, with `why`, for parameters no cone can be made of (parallels at
// a pole or either side of the equator symmetrically, an origin off the
// globe).
bool CheckConic(const tConicParameters& p, std::string& why);

std::unique_ptr<tDEMProjectionBase> MakeLambertConicProjection(const tConicParameters& p);

// A Lambert conformal cone with one standard parallel: the latitude of the
// natural origin, with the scale given there.
struct tConic1SPParameters {
  double semiMajorM = 0, inverseFlattening = 0;
  double originLatDeg = 0, centralMeridianDeg = 0, scaleAtOrigin = 1;
  double falseEastingM = 0, falseNorthingM = 0;
};

// False, with `why`, for an origin at the equator or a pole, or a scale
// far from one.
bool CheckConic1SP(const tConic1SPParameters& p, std::string& why);

std::unique_ptr<tDEMProjectionBase> MakeLambertConic1SPProjection(const tConic1SPParameters& p);

// Lambert conformal conic systems known by EPSG code: false for other codes.
bool LambertConicOfCode(int epsgCode, tConicParameters& p, std::string& geographicName);

std::unique_ptr<tDEMProjectionBase> MakeAlbersProjection(const tConicParameters& p);

// Albers equal-area systems known by EPSG code: false for other codes.
bool AlbersOfCode(int epsgCode, tConicParameters& p, std::string& geographicName);

// A polar stereographic: centred on the pole of the latitude's sign, true
// to scale at that latitude, or with the scale given at the pole when the
// latitude is ±90.
struct tPolarStereographicParameters {
  double semiMajorM = 0, inverseFlattening = 0;
  double trueScaleLatDeg = 90, centralMeridianDeg = 0, scaleAtPole = 1;
  double falseEastingM = 0, falseNorthingM = 0;
};

bool CheckPolarStereographic(const tPolarStereographicParameters& p, std::string& why);

std::unique_ptr<tDEMProjectionBase> MakePolarStereographicProjection(
    const tPolarStereographicParameters& p);

// Polar stereographic systems known by EPSG code: false for other codes.
bool PolarStereographicOfCode(int epsgCode, tPolarStereographicParameters& p);

// The ellipsoidal Mercator with its scale at the equator.
struct tMercatorParameters {
  double semiMajorM = 0, inverseFlattening = 0;
  double centralMeridianDeg = 0, scaleAtEquator = 1;
  double falseEastingM = 0, falseNorthingM = 0;
};

bool CheckMercator(const tMercatorParameters& p, std::string& why);

std::unique_ptr<tDEMProjectionBase> MakeMercatorProjection(const tMercatorParameters& p);

// The spherical Mercator of web maps (EPSG:3857): WGS84 latitude and
// longitude on a sphere of the WGS84 semi-major axis.
std::unique_ptr<tDEMProjectionBase> MakeWebMercatorProjection();

// `projection` answering `epsgCode` as its code, for a system read by its
// code (writers label their output with it).
std::unique_ptr<tDEMProjectionBase> WithEPSGCode(std::unique_ptr<tDEMProjectionBase> projection,
                                                 int epsgCode);

// Transverse Mercator systems known by EPSG code: false for other codes.
bool TransverseMercatorOfCode(int epsgCode, tTransverseMercatorParameters& p,
                              std::string& geographicName);

}  // namespace tv
