// Point scale and distance on a map projection.
#include <cmath>

#include "geodesy/map_projection.h"
#include "geodesy/projection_families.h"

namespace tv {

void tMapProjection::PointScale(double latDeg, double lonDeg, double& h, double& k,
                                bool& azimuthDependent) const {
  azimuthDependent = false;
  const tProjectionConstants& c = k_;
  const double phi = latDeg * 0.01745329252;
  const double dl = WrapPi(lonDeg * 0.01745329252 - c.lambda0);
  const double sp = std::sin(phi), cp = std::cos(phi);
  const double cosC = c.sinPhi0 * sp + c.cosPhi0 * cp * std::cos(dl);
  switch (c.type) {
    case kProjAlbers:
      k = std::sqrt(std::fmax(0.0, c.C - c.n * AuthalicQ(phi, c.e))) / ParallelRadius(phi, c.e2);
      h = 1 / k;
      break;
    case kProjCassini: {
      const double B = cp * std::sin(dl);
      h = 1 / std::sqrt(1 - B * B);
      k = 1;
      azimuthDependent = true;
      break;
    }
    case kProjEquidistantCylindrical:
      h = 1;
      k = c.cosPhi0 / cp;
      break;
    case kProjGnomonic:
      h = 1 / (cosC * cosC);
      k = 1 / cosC;
      azimuthDependent = true;
      break;
    case kProjLambertAzimuthal:
      k = std::sqrt(2 / (1 + cosC));
      h = 1 / k;
      azimuthDependent = true;
      break;
    case kProjMercator:
      h = k = 1 / cp;
      break;
    case kProjMercatorEllipsoidal:
      h = k = std::sqrt(1 - c.e2 * sp * sp) / cp;
      break;
    case kProjOrthographic:
      h = cosC;
      k = 1;
      azimuthDependent = true;
      break;
    case kProjSinusoidal:
      h = std::sqrt(1 + dl * dl * sp * sp);
      k = 1;
      break;
    case kProjStereographic:
      h = k = 2 / (1 + cosC);
      break;
    case kProjUTM:
    case kProjStatePlane:
    case kProjNationalGrid: {
      // Every Transverse Mercator type with its own scale on the central
      // meridian.
      double gamma = 0;
      TMScaleAndConvergence(c.tm, phi, dl, k, gamma);
      h = k;
      break;
    }
    case kProjMiller:
      h = 1 / std::cos(0.8 * phi);
      k = 1 / cp;
      break;
    case kProjCylindricalEqualArea:
      h = cp / c.cosPhi0;
      k = 1 / h;
      break;
    case kProjLambertConformal:
      h = k = c.m1 * std::pow(ConformalT(phi, c.e), c.n) /
              (ParallelRadius(phi, c.e2) * std::pow(c.t1, c.n));
      break;
    case kProjPolarStereographic:
    case kProjSinusoidalEllipsoidal:
      h = k = 1;
      break;
    default:  // Hammer, Mollweide, Van der Grinten: no formula
      break;
  }
}

double tMapProjection::DistanceKm(tLatLongRad from, tLatLongRad to) const {
  const double lat1 = from.latRad, lon1 = from.lonRad, lat2 = to.latRad, lon2 = to.lonRad;
  if (IsEllipsoidalType(k_.type)) {
    const std::optional<tEastNorthM> p1 = Forward(from), p2 = Forward(to);
    if (p1 && p2) {
      const double x1 = p1->eastingM, y1 = p1->northingM, x2 = p2->eastingM, y2 = p2->northingM;
      double h1 = 1, k1 = 1, h2 = 1, k2 = 1;
      bool az;
      PointScale(lat1 / 0.01745329252, lon1 / 0.01745329252, h1, k1, az);
      PointScale(lat2 / 0.01745329252, lon2 / 0.01745329252, h2, k2, az);
      // Each map component back to the ground with its own mean scale.
      const double dx = (x2 - x1) / ((k1 + k2) / 2), dy = (y2 - y1) / ((h1 + h2) / 2);
      return std::sqrt(dx * dx + dy * dy) * 0.001;
    }
    // A hidden end point: the great circle still gives the distance.
  }
  const double ux = std::cos(lat1) * std::cos(lon1), uy = std::cos(lat1) * std::sin(lon1),
               uz = std::sin(lat1);
  const double vx = std::cos(lat2) * std::cos(lon2), vy = std::cos(lat2) * std::sin(lon2),
               vz = std::sin(lat2);
  // atan2 of the cross and dot products stays exact for tiny and near-
  // antipodal angles, where acos of the dot product does not.
  const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
  const double angle = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), ux * vx + uy * vy + uz * vz);
  return angle / 0.01745329252 * 111.0;
}

}  // namespace tv
