/*
 * Converts latitude and longitude in radians to metres on a map plane and back, one class per
 * projection. A caller gets parameters from a file's keys or from one of the code tables, runs the
 * matching check, and only then calls the factory, because the constructors test nothing
 * themselves. Each constructor turns degrees into radians and works out the constants of its
 * formulas once; the const methods just read them. A point without an image is refused by
 * returning false, and the output arguments may already have been written by then, so they count
 * only after true.
 */
#include "import/tiff_projection.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geodesy/transverse_mercator.h"

namespace tv {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Parameter structs hold degrees while ProjectRad and UnprojectM take and give radians, so angles
// are converted on the way into the constants.
constexpr double kDegToRadExact = kPi / 180;

// The shared transverse Mercator core on the parameters' ellipsoid.
class tTransverseMercatorProjection : public tDEMProjectionBase {
public:
  explicit tTransverseMercatorProjection(const tTransverseMercatorParameters& p) {
    // An inverse flattening of 0 stands for a sphere and must not be divided by. The core takes
    // the squared eccentricity f (2 - f): 298.257223563 gives f = 0.0033528 and a square of about
    // 0.0066944.
    const double f = p.inverseFlattening > 0 ? 1 / p.inverseFlattening : 0;
    tm_ = MakeTMConstants(p.semiMajorM, f * (2 - f), p.scaleAtOrigin,
                          p.originLatDeg * kDegToRadExact, p.centralMeridianDeg * kDegToRadExact,
                          p.falseEastingM, p.falseNorthingM);
  }
  bool ProjectRad(double latRad, double lonRad, double& eastingM,
                  double& northingM) const override {
    // The series hold within a few degrees of the central meridian; far
    // beyond it there is no point on such a grid.
    double dLambda = std::remainder(lonRad - tm_.lambda0, 2 * kPi);
    // 0.5 rad is about 28.6 degrees. The difference has already been reduced to at most half a
    // turn, so 179 W seen from a meridian at 177 E is 4 degrees away and not 356.
    if (std::fabs(latRad) > kPi / 2 || std::fabs(dLambda) > 0.5) return false;
    // The core is given the reduced difference from the central meridian, not the longitude
    // itself.
    TMForward<double>(tm_, latRad, dLambda, eastingM, northingM);
    return std::isfinite(eastingM) && std::isfinite(northingM);
  }
  bool UnprojectM(double eastingM, double northingM, double& latRad,
                  double& lonRad) const override {
    double dLambda = 0;
    if (!TMInverse<double>(tm_, eastingM, northingM, latRad, dLambda)) return false;
    // The sum is not brought back into ±180 degrees: a point 8 degrees east of a meridian at 173
    // comes out as 181.
    lonRad = tm_.lambda0 + dLambda;
    return std::isfinite(latRad) && std::isfinite(lonRad);
  }

private:
  tTMConstants tm_;
};

// x = a lambda, y = a ln tan(pi/4 + phi/2), on the WGS84 axis.
class tWebMercatorProjection : public tDEMProjectionBase {
public:
  bool ProjectRad(double latRad, double lonRad, double& eastingM,
                  double& northingM) const override {
    // The map stops short of the poles, as web maps do.
    constexpr double kLatLimitRad = 85.06 * kDegToRadExact;
    // Written as a negated comparison so that a NaN latitude is refused too; `> kLatLimitRad`
    // would let it through.
    if (!(std::fabs(latRad) <= kLatLimitRad)) return false;
    // Longitudes a full turn apart share one easting: 190 degrees is reduced to -170 and lands
    // near -18924313 m, in the western half of the map.
    eastingM = kA * std::remainder(lonRad, 2 * kPi);
    northingM = kA * std::log(std::tan(kPi / 4 + latRad / 2));
    return std::isfinite(eastingM) && std::isfinite(northingM);
  }
  bool UnprojectM(double eastingM, double northingM, double& latRad,
                  double& lonRad) const override {
    // Half the map's width is pi a, about 20037508 m; one percent more is accepted, so points
    // slightly over the edge still get a longitude, just beyond ±180. The northing bound is far
    // looser, as latitude merely approaches the pole there.
    if (!(std::fabs(eastingM) <= kPi * kA * 1.01 && std::fabs(northingM) <= 4 * kPi * kA)) return false;
    lonRad = eastingM / kA;
    // The inverse of the logarithm above: a northing of 0 gives exp(0) = 1, atan(1) = pi/4 and so
    // latitude 0. Large northings approach pi/2 without passing it.
    latRad = kPi / 2 - 2 * std::atan(std::exp(-northingM / kA));
    return std::isfinite(latRad) && std::isfinite(lonRad);
  }

private:
  static constexpr double kA = 6378137.0;
};

// The ellipsoidal Lambert conformal conic with two standard parallels:
// rho = a F t^n about the cone's apex, theta = n (lambda - lambda0).
class tLambertConicProjection : public tDEMProjectionBase {
public:
  explicit tLambertConicProjection(const tConicParameters& p)
      : a_(p.semiMajorM), fe_(p.falseEastingM), fn_(p.falseNorthingM),
        lambda0_(p.centralMeridianDeg * kDegToRadExact) {
    const double f = p.inverseFlattening > 0 ? 1 / p.inverseFlattening : 0;
    // M and T read e_, so it has to be set before either is called; n_, aF_ and rho0_ then each
    // build on the ones before.
    e_ = std::sqrt(f * (2 - f));
    const double phi1 = p.parallel1Deg * kDegToRadExact, phi2 = p.parallel2Deg * kDegToRadExact;
    const double m1 = M(phi1), m2 = M(phi2), t1 = T(phi1), t2 = T(phi2);
    // With equal parallels the quotient would be 0/0; its limit, the sine of the parallel, is used
    // instead. The sign of n_ tells which pole the apex lies over: parallels 49 and 44 give about
    // +0.7256, southern ones a negative value.
    n_ = std::fabs(phi1 - phi2) < 1e-12 ? std::sin(phi1)
                                         : (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
    aF_ = a_ * m1 / (n_ * std::pow(t1, n_));
    // The signed distance from the apex to the origin's parallel. Subtracting rho from it in
    // ProjectRad makes the origin itself land exactly on the false easting and northing.
    rho0_ = aF_ * std::pow(T(p.originLatDeg * kDegToRadExact), n_);
  }
  // One standard parallel at the natural origin, with the scale there.
  explicit tLambertConicProjection(const tConic1SPParameters& p)
      : a_(p.semiMajorM), fe_(p.falseEastingM), fn_(p.falseNorthingM),
        lambda0_(p.centralMeridianDeg * kDegToRadExact) {
    const double f = p.inverseFlattening > 0 ? 1 / p.inverseFlattening : 0;
    e_ = std::sqrt(f * (2 - f));
    const double phi0 = p.originLatDeg * kDegToRadExact;
    // For one parallel the cone constant is simply the sine of its latitude, so an origin on the
    // equator would give 0 and a division by zero in the next line; CheckConic1SP refuses it.
    n_ = std::sin(phi0);
    // The scale enters here once and reaches all radii through aF_. At the origin the powers of T
    // cancel, leaving rho0_ = a k M(phi0) / n_.
    aF_ = a_ * p.scaleAtOrigin * M(phi0) / (n_ * std::pow(T(phi0), n_));
    rho0_ = aF_ * std::pow(T(phi0), n_);
  }
  bool ProjectRad(double latRad, double lonRad, double& eastingM,
                  double& northingM) const override {
    // The pole opposite the apex has no image.
    if (!(std::fabs(latRad) < kPi / 2) && latRad * n_ <= 0) return false;
    // aF_ carries the sign of n_, so rho is negative on a southern cone. Together with the
    // negative theta this keeps east positive and north upward without a separate case.
    const double rho = aF_ * std::pow(T(latRad), n_);
    // The reduction must come before the multiplication by n_. From a meridian at -96, longitude
    // 179 is 275 degrees away, or -85 the short way; as n_ is a fraction, the two would give
    // different points on the cone.
    const double theta = n_ * std::remainder(lonRad - lambda0_, 2 * kPi);
    eastingM = fe_ + rho * std::sin(theta);
    northingM = fn_ + rho0_ - rho * std::cos(theta);
    return std::isfinite(eastingM) && std::isfinite(northingM);
  }
  bool UnprojectM(double eastingM, double northingM, double& latRad,
                  double& lonRad) const override {
    const double dx = eastingM - fe_, dy = rho0_ - (northingM - fn_);
    // On a southern cone rho0_ and aF_ are negative. Giving rho the same sign keeps rho / aF_
    // positive, so the power below is defined, and flipping both arguments of atan2 keeps theta
    // near 0 at the central meridian instead of near pi.
    const double sign = n_ < 0 ? -1 : 1;
    const double rho = sign * std::hypot(dx, dy);
    const double theta = std::atan2(sign * dx, sign * dy);
    const double t = std::pow(rho / aF_, 1 / n_);
    if (!std::isfinite(t)) return false;
    // The latitude the same t would have on a sphere, used as the first guess. On a sphere it is
    // already the answer.
    double phi = kPi / 2 - 2 * std::atan(t);
    for (int i = 0; i < 15; ++i) {
      const double es = e_ * std::sin(phi);
      // t stays fixed while the eccentricity term is evaluated again at the latest latitude. Each
      // pass shrinks the error by roughly e squared, under a hundredth for the Earth, so the loop
      // normally settles long before its limit; if it does not, the last value is used.
      const double next = kPi / 2 - 2 * std::atan(t * std::pow((1 - es) / (1 + es), e_ / 2));
      const bool settled = std::fabs(next - phi) < 1e-14;
      phi = next;
      if (settled) break;
    }
    latRad = phi;
    // theta was scaled by n_ on the way in, so it is divided by n_ here. The result may lie
    // outside ±180 degrees when the central meridian is far from 0.
    lonRad = theta / n_ + lambda0_;
    return std::isfinite(latRad) && std::isfinite(lonRad);
  }

private:
  // The radius of the parallel at phi as a fraction of the semi-major axis: 1 at the equator,
  // falling to 0 at the poles.
  double M(double phi) const {
    const double es = e_ * std::sin(phi);
    return std::cos(phi) / std::sqrt(1 - es * es);
  }
  // Falls from large values near the south pole through 1 at the equator to 0 at the north pole.
  // The inverse methods recover t from the radius and then solve this function for phi.
  double T(double phi) const {
    const double es = e_ * std::sin(phi);
    return std::tan(kPi / 4 - phi / 2) / std::pow((1 - es) / (1 + es), e_ / 2);
  }
  double a_, e_ = 0, fe_, fn_, lambda0_, n_ = 0;
  double aF_ = 0;  // a F (times the scale at the origin for one parallel), m
  double rho0_ = 0;
};

// The ellipsoidal Albers equal-area conic: rho = a sqrt(C - n q) / n,
// theta = n (lambda - lambda0), q the authalic function of the latitude.
class tAlbersProjection : public tDEMProjectionBase {
public:
  explicit tAlbersProjection(const tConicParameters& p)
      : a_(p.semiMajorM), fe_(p.falseEastingM), fn_(p.falseNorthingM),
        lambda0_(p.centralMeridianDeg * kDegToRadExact) {
    const double f = p.inverseFlattening > 0 ? 1 / p.inverseFlattening : 0;
    // Both e2_ and e_ must be set before M and Q are called, since those read the members.
    e2_ = f * (2 - f);
    e_ = std::sqrt(e2_);
    const double phi1 = p.parallel1Deg * kDegToRadExact, phi2 = p.parallel2Deg * kDegToRadExact;
    const double m1 = M(phi1), m2 = M(phi2), q1 = Q(phi1), q2 = Q(phi2);
    // The same special case for equal parallels as in the Lambert cone, where the quotient would
    // be 0/0. Parallels -18 and -36 give a negative n_, and with it negative radii.
    n_ = std::fabs(phi1 - phi2) < 1e-12 ? std::sin(phi1) : (m1 * m1 - m2 * m2) / (q2 - q1);
    // Chosen so that the first parallel keeps its true length: there C_ - n_ q1 is m1 squared, and
    // the radius becomes a m1 / n_.
    C_ = m1 * m1 + n_ * q1;
    rho0_ = a_ * std::sqrt(C_ - n_ * Q(p.originLatDeg * kDegToRadExact)) / n_;
  }
  bool ProjectRad(double latRad, double lonRad, double& eastingM,
                  double& northingM) const override {
    if (!(std::fabs(latRad) <= kPi / 2)) return false;
    const double inside = C_ - n_ * Q(latRad);
    // A negative value has no real radius, so the latitude has no image on this cone. The negated
    // test also stops NaN.
    if (!(inside >= 0)) return false;
    // Dividing by n_ gives rho its sign, which matches that of rho0_, so the difference in the
    // northing holds for both hemispheres.
    const double rho = a_ * std::sqrt(inside) / n_;
    const double theta = n_ * std::remainder(lonRad - lambda0_, 2 * kPi);
    eastingM = fe_ + rho * std::sin(theta);
    northingM = fn_ + rho0_ - rho * std::cos(theta);
    return std::isfinite(eastingM) && std::isfinite(northingM);
  }
  bool UnprojectM(double eastingM, double northingM, double& latRad,
                  double& lonRad) const override {
    const double dx = eastingM - fe_, dy = rho0_ - (northingM - fn_);
    const double sign = n_ < 0 ? -1 : 1;
    const double rho = std::hypot(dx, dy);
    // The forward radius formula solved for q. Only the square of rho is used, so unlike the
    // Lambert inverse it needs no sign here; theta below still does.
    const double q = (C_ - rho * rho * n_ * n_ / (a_ * a_)) / n_;
    // q at a pole is about 1.9955 on the GRS80 ellipsoid and 2 on a sphere. Planar points well
    // past the pole's arc give more and are refused; the small excess still let through is clamped
    // so that asin stays defined.
    if (!(std::fabs(q) <= 2.0001)) return false;
    double phi = std::asin(std::clamp(q / 2, -1.0, 1.0));
    // Newton's method on Q(phi) = q, starting from the spherical latitude. The slope is
    // proportional to the cosine, so the loop stops before dividing by nearly zero at a pole and
    // keeps the latitude it has.
    for (int i = 0; i < 25 && std::fabs(std::cos(phi)) > 1e-12; ++i) {
      const double s = std::sin(phi), w = 1 - e2_ * s * s;
      const double step = w * w / (2 * std::cos(phi)) *
                          (q / (1 - e2_) - s / w + std::log((1 - e_ * s) / (1 + e_ * s)) / (2 * e_));
      phi += step;
      if (std::fabs(step) < 1e-14) break;
    }
    latRad = phi;
    lonRad = std::atan2(sign * dx, sign * dy) / n_ + lambda0_;
    return std::isfinite(latRad) && std::isfinite(lonRad);
  }

private:
  double M(double phi) const {
    const double s = std::sin(phi);
    return std::cos(phi) / std::sqrt(1 - e2_ * s * s);
  }
  // Grows with the area between the equator and phi, is odd in phi, and is what makes equal areas
  // on the ellipsoid equal on the map.
  double Q(double phi) const {
    const double s = std::sin(phi);
    return (1 - e2_) * (s / (1 - e2_ * s * s) - std::log((1 - e_ * s) / (1 + e_ * s)) / (2 * e_));
  }
  double a_, e2_ = 0, e_ = 0, fe_, fn_, lambda0_, n_ = 0, C_ = 0, rho0_ = 0;
};

// The ellipsoidal polar stereographic: rho = k t about the pole, t the
// conformal co-latitude function; the south aspect mirrors the north.
class tPolarStereographicProjection : public tDEMProjectionBase {
public:
  explicit tPolarStereographicProjection(const tPolarStereographicParameters& p)
      : fe_(p.falseEastingM), fn_(p.falseNorthingM), lambda0_(p.centralMeridianDeg * kDegToRadExact),
        south_(p.trueScaleLatDeg < 0) {
    const double f = p.inverseFlattening > 0 ? 1 / p.inverseFlattening : 0;
    e_ = std::sqrt(f * (2 - f));
    // Only the size of the latitude goes into the scale; its sign has already been stored in
    // south_ and is applied to the coordinates instead.
    const double phiC = std::fabs(p.trueScaleLatDeg) * kDegToRadExact;
    // At the pole itself the general formula below would be 0/0, cosine over T, so its limit is
    // used. scaleAtPole counts only in this branch; on a sphere it reduces to k_ = 2 a
    // scaleAtPole.
    if (std::fabs(phiC - kPi / 2) < 1e-12) {
      k_ = 2 * p.semiMajorM * p.scaleAtPole /
           std::sqrt(std::pow(1 + e_, 1 + e_) * std::pow(1 - e_, 1 - e_));
    } else {
      const double s = e_ * std::sin(phiC);
      // Makes the radius at phiC equal to the true radius of that parallel, whatever scaleAtPole
      // holds: k_ T(phiC) is a cos(phiC) / sqrt(1 - s s).
      k_ = p.semiMajorM * std::cos(phiC) / std::sqrt(1 - s * s) / T(phiC);
    }
  }
  bool ProjectRad(double latRad, double lonRad, double& eastingM,
                  double& northingM) const override {
    // A southern latitude is mirrored to the north, so one set of formulas serves both aspects:
    // -71 is computed as 71.
    const double phi = south_ ? -latRad : latRad;
    // The centre pole is allowed and gives radius 0. The opposite pole is cut off with a small
    // margin, because T grows without bound towards it.
    if (!(phi > -kPi / 2 + 1e-9 && phi <= kPi / 2)) return false;
    // No reduction of the angle is needed here, unlike on the cones: d goes straight into sine and
    // cosine, where full turns cancel.
    const double rho = k_ * T(phi), d = lonRad - lambda0_;
    eastingM = fe_ + rho * std::sin(d);
    // The central meridian runs down from the pole in the north and up in the south. With the
    // meridian at -45 in the north, longitude -45 gives d = 0 and a northing of fn_ - rho.
    northingM = south_ ? fn_ + rho * std::cos(d) : fn_ - rho * std::cos(d);
    return std::isfinite(eastingM) && std::isfinite(northingM);
  }
  bool UnprojectM(double eastingM, double northingM, double& latRad,
                  double& lonRad) const override {
    const double dx = eastingM - fe_, dy = northingM - fn_;
    const double t = std::hypot(dx, dy) / k_;
    if (!std::isfinite(t)) return false;
    double phi = kPi / 2 - 2 * std::atan(t);
    for (int i = 0; i < 15; ++i) {
      const double es = e_ * std::sin(phi);
      // The same fixed-point iteration as in the Lambert inverse, with t obtained from the
      // distance to the pole.
      const double next = kPi / 2 - 2 * std::atan(t * std::pow((1 - es) / (1 + es), e_ / 2));
      const bool settled = std::fabs(next - phi) < 1e-14;
      phi = next;
      if (settled) break;
    }
    latRad = south_ ? -phi : phi;
    // The sign of dy mirrors the one in ProjectRad and has to change with it. The longitude is not
    // wrapped: a central meridian of -45 gives values from -225 to 135 degrees.
    lonRad = lambda0_ + (south_ ? std::atan2(dx, dy) : std::atan2(dx, -dy));
    return std::isfinite(latRad) && std::isfinite(lonRad);
  }

private:
  double T(double phi) const {
    const double es = e_ * std::sin(phi);
    return std::tan(kPi / 4 - phi / 2) / std::pow((1 - es) / (1 + es), e_ / 2);
  }
  double e_ = 0, k_ = 0, fe_, fn_, lambda0_;
  bool south_;
};

// x = a k0 (lambda - lambda0), y = a k0 ln(tan(pi/4 + phi/2) ((1 - e sin phi) / (1 + e sin phi))^(e/2)).
class tMercatorProjection : public tDEMProjectionBase {
public:
  explicit tMercatorProjection(const tMercatorParameters& p)
      : ak_(p.semiMajorM * p.scaleAtEquator), fe_(p.falseEastingM), fn_(p.falseNorthingM),
        lambda0_(p.centralMeridianDeg * kDegToRadExact) {
    const double f = p.inverseFlattening > 0 ? 1 / p.inverseFlattening : 0;
    e_ = std::sqrt(f * (2 - f));
  }
  bool ProjectRad(double latRad, double lonRad, double& eastingM,
                  double& northingM) const override {
    constexpr double kLatLimitRad = 89.5 * kDegToRadExact;
    // The northing goes to infinity at the poles, so the last half degree is left out.
    if (!(std::fabs(latRad) <= kLatLimitRad)) return false;
    const double es = e_ * std::sin(latRad);
    // Reducing the difference puts each point within half a turn of the central meridian, so the
    // map's seam lies opposite that meridian.
    eastingM = fe_ + ak_ * std::remainder(lonRad - lambda0_, 2 * kPi);
    northingM = fn_ + ak_ * std::log(std::tan(kPi / 4 + latRad / 2) * std::pow((1 - es) / (1 + es), e_ / 2));
    return std::isfinite(eastingM) && std::isfinite(northingM);
  }
  bool UnprojectM(double eastingM, double northingM, double& latRad,
                  double& lonRad) const override {
    // Undoes the logarithm and gives the same t as on the cones: 1 at the equator, towards 0 in
    // the north. Extreme northings make it overflow or underflow to 0, and both are refused next.
    const double t = std::exp(-(northingM - fn_) / ak_);
    if (!(std::isfinite(t) && t > 0)) return false;
    double phi = kPi / 2 - 2 * std::atan(t);
    for (int i = 0; i < 15; ++i) {
      const double es = e_ * std::sin(phi);
      const double next = kPi / 2 - 2 * std::atan(t * std::pow((1 - es) / (1 + es), e_ / 2));
      const bool settled = std::fabs(next - phi) < 1e-14;
      phi = next;
      if (settled) break;
    }
    latRad = phi;
    // Easting has no bound of its own here, so a value beyond half the map's width yields a
    // longitude more than 180 degrees from the central meridian.
    lonRad = lambda0_ + (eastingM - fe_) / ak_;
    return std::isfinite(latRad) && std::isfinite(lonRad);
  }

private:
  double ak_, e_ = 0, fe_, fn_, lambda0_;
};

// Another projection, with the EPSG code of the system it was read as.
class tCodedProjection : public tDEMProjectionBase {
public:
  // Takes over ownership of the inner projection, which must not be null, since the methods below
  // use it unchecked. WithEPSGCode sees to that.
  tCodedProjection(std::unique_ptr<tDEMProjectionBase> inner, int code) : inner_(std::move(inner)), code_(code) {}
  int EPSGCode() const override { return code_; }

private:
  bool ProjectRad(double latRad, double lonRad, double& eastingM, double& northingM) const override {
    // The inner projection decides which points have an image. Its empty result becomes false
    // here, with the outputs left untouched.
    const std::optional<tEastNorthM> plane = inner_->Forward({latRad, lonRad});
    if (!plane) return false;
    eastingM = plane->eastingM;
    northingM = plane->northingM;
    return true;
  }
  bool UnprojectM(double eastingM, double northingM, double& latRad, double& lonRad) const override {
    const std::optional<tLatLongRad> position = inner_->Inverse({eastingM, northingM});
    if (!position) return false;
    latRad = position->latRad;
    lonRad = position->lonRad;
    return true;
  }

  std::unique_ptr<tDEMProjectionBase> inner_;
  int code_;
};

// The checks every projection's parameters share: an Earth-sized
// ellipsoid (or sphere) and a false origin within reach.
bool EarthEllipsoid(double semiMajorM, double inverseFlattening, std::string& why) {
  // The comma expression sets the reason and returns false in one statement; `why` is left alone
  // on success. An axis given in kilometres, 6378.137, fails here, and NaN fails because the
  // comparison is negated.
  if (!(semiMajorM > 6e6 && semiMajorM < 7e6)) return why = "the ellipsoid's semi-major axis is not an Earth's", false;
  // Exactly 0 means a sphere. A flattening passed in place of its inverse, such as 0.00335, is
  // neither 0 nor above 100 and is refused.
  if (!(inverseFlattening == 0 || (inverseFlattening > 100 && inverseFlattening < 1000)))
    return why = "the ellipsoid's flattening is not an Earth's", false;
  return true;
}

bool UsableFalseOrigin(double falseEastingM, double falseNorthingM, std::string& why) {
  // The limit is 1e8 m, or 100000 km, ten times the largest false northing in the tables below.
  if (!(std::isfinite(falseEastingM) && std::isfinite(falseNorthingM) &&
        std::fabs(falseEastingM) < 1e8 && std::fabs(falseNorthingM) < 1e8))
    return why = "the projection's false origin is not usable", false;
  return true;
}

}  // namespace

bool CheckMercator(const tMercatorParameters& p, std::string& why) {
  if (!EarthEllipsoid(p.semiMajorM, p.inverseFlattening, why)) return false;
  // The lower scale limit is wider than for the other projections: a Mercator true to scale at
  // latitude 70 has a factor of only about 0.34 at the equator. Meridians up to 360 admit
  // longitudes counted from 0 to 360.
  if (!(std::fabs(p.centralMeridianDeg) <= 360 && p.scaleAtEquator > 0.1 && p.scaleAtEquator < 2))
    return why = "the projection's meridian or scale is not usable", false;
  if (!UsableFalseOrigin(p.falseEastingM, p.falseNorthingM, why)) return false;
  return true;
}

std::unique_ptr<tDEMProjectionBase> MakeMercatorProjection(const tMercatorParameters& p) {
  return std::make_unique<tMercatorProjection>(p);
}

bool CheckPolarStereographic(const tPolarStereographicParameters& p, std::string& why) {
  if (!EarthEllipsoid(p.semiMajorM, p.inverseFlattening, why)) return false;
  // The sign of the latitude selects the pole, so values around 0, where it would say little and
  // the scale would be taken at the equator, are refused. Exactly ±90 is allowed and has its own
  // branch in the constructor.
  if (!(std::fabs(p.trueScaleLatDeg) >= 1 && std::fabs(p.trueScaleLatDeg) <= 90 &&
        std::fabs(p.centralMeridianDeg) <= 360 && p.scaleAtPole > 0.5 && p.scaleAtPole < 2))
    return why = "the projection's latitude of true scale, meridian or scale is not usable", false;
  if (!UsableFalseOrigin(p.falseEastingM, p.falseNorthingM, why)) return false;
  return true;
}

std::unique_ptr<tDEMProjectionBase> MakePolarStereographicProjection(
    const tPolarStereographicParameters& p) {
  return std::make_unique<tPolarStereographicProjection>(p);
}

bool PolarStereographicOfCode(int epsgCode, tPolarStereographicParameters& p) {
  constexpr double kA = 6378137.0, kInvF = 298.257223563;  // WGS84
  // The braces fill the struct in its declaration order: axis, inverse flattening, latitude of
  // true scale, meridian, scale at the pole, false easting and northing. Reordering the fields
  // would silently change these systems. An unknown code leaves `p` as it was.
  switch (epsgCode) {
    case 3413: p = {kA, kInvF, 70, -45, 1, 0, 0}; return true;            // NSIDC Sea Ice North
    case 3031: p = {kA, kInvF, -71, 0, 1, 0, 0}; return true;             // Antarctic
    case 32661: p = {kA, kInvF, 90, 0, 0.994, 2000000, 2000000}; return true;   // UPS North
    case 32761: p = {kA, kInvF, -90, 0, 0.994, 2000000, 2000000}; return true;  // UPS South
    default: return false;
  }
}

std::unique_ptr<tDEMProjectionBase> MakeAlbersProjection(const tConicParameters& p) {
  return std::make_unique<tAlbersProjection>(p);
}

bool AlbersOfCode(int epsgCode, tConicParameters& p, std::string& geographicName) {
  switch (epsgCode) {
    case 5070:  // NAD83 / Conus Albers
      // Order of the values: axis, inverse flattening, origin latitude, central meridian, the two
      // parallels, false easting and northing. Here the origin is 23 N, 96 W and the parallels are
      // 29.5 and 45.5.
      p = {6378137.0, 298.257222101, 23, -96, 29.5, 45.5, 0, 0};
      geographicName = "";
      return true;
    case 3577:  // GDA94 / Australian Albers
      p = {6378137.0, 298.257222101, 0, 132, -18, -36, 0, 0};
      geographicName = "GDA94";
      return true;
    default: return false;
  }
}

bool CheckConic(const tConicParameters& p, std::string& why) {
  if (!EarthEllipsoid(p.semiMajorM, p.inverseFlattening, why)) return false;
  // Parallels such as 30 and -30 have the same M, which makes the cone constant 0, and the
  // constructors divide by it. At a pole M is 0 and its logarithm infinite. Equal parallels pass,
  // as the constructors handle them.
  if (!(std::fabs(p.parallel1Deg) < 89.999 && std::fabs(p.parallel2Deg) < 89.999 &&
        std::fabs(p.parallel1Deg + p.parallel2Deg) > 1e-6 && std::fabs(p.originLatDeg) < 90 &&
        std::fabs(p.centralMeridianDeg) <= 360))
    return why = "the cone's parallels or origin are not usable", false;
  if (!UsableFalseOrigin(p.falseEastingM, p.falseNorthingM, why)) return false;
  return true;
}

std::unique_ptr<tDEMProjectionBase> MakeLambertConicProjection(const tConicParameters& p) {
  return std::make_unique<tLambertConicProjection>(p);
}

bool CheckConic1SP(const tConic1SPParameters& p, std::string& why) {
  if (!EarthEllipsoid(p.semiMajorM, p.inverseFlattening, why)) return false;
  // An origin at the equator would make the cone constant, its sine, 0, and one at a pole would
  // leave no parallel to build the cone on.
  if (!(std::fabs(p.originLatDeg) > 1e-6 && std::fabs(p.originLatDeg) < 89.999 &&
        std::fabs(p.centralMeridianDeg) <= 360))
    return why = "the cone's parallel or origin is not usable", false;
  if (!(p.scaleAtOrigin > 0.5 && p.scaleAtOrigin < 2)) return why = "the projection's scale is not usable", false;
  if (!UsableFalseOrigin(p.falseEastingM, p.falseNorthingM, why)) return false;
  return true;
}

std::unique_ptr<tDEMProjectionBase> MakeLambertConic1SPProjection(const tConic1SPParameters& p) {
  return std::make_unique<tLambertConicProjection>(p);
}

bool LambertConicOfCode(int epsgCode, tConicParameters& p, std::string& geographicName) {
  switch (epsgCode) {
    case 2154:  // RGF93 / Lambert-93
      p = {6378137.0, 298.257222101, 46.5, 3, 49, 44, 700000, 6600000};
      geographicName = "RGF93";
      return true;
    case 3347:  // NAD83 / Statistics Canada Lambert
      p = {6378137.0, 298.257222101, 63.390675, -91.8666666666667, 49, 77, 6200000, 3000000};
      geographicName = "";
      return true;
    default: return false;
  }
}

std::unique_ptr<tDEMProjectionBase> WithEPSGCode(std::unique_ptr<tDEMProjectionBase> projection,
                                                 int epsgCode) {
  // A null projection is passed through as null, and a code of 0 or less adds no wrapper, so the
  // result can be used without knowing whether a code was present.
  if (!projection || epsgCode <= 0) return projection;
  return std::make_unique<tCodedProjection>(std::move(projection), epsgCode);
}

std::unique_ptr<tDEMProjectionBase> MakeWebMercatorProjection() {
  return std::make_unique<tWebMercatorProjection>();
}

bool TransverseMercatorOfCode(int epsgCode, tTransverseMercatorParameters& p,
                              std::string& geographicName) {
  constexpr double kGRS80A = 6378137.0, kGRS80InvF = 298.257222101;
  switch (epsgCode) {
    case 2193:  // NZGD2000 / New Zealand Transverse Mercator 2000
      // The last two values are the coordinates of the origin: the equator at 173 E maps to
      // easting 1600000 and northing 10000000, which keeps northings positive south of the
      // equator.
      p = {kGRS80A, kGRS80InvF, 0, 173, 0.9996, 1600000, 10000000};
      geographicName = "NZGD2000";
      return true;
    case 3006:  // SWEREF99 TM
      p = {kGRS80A, kGRS80InvF, 0, 15, 0.9996, 500000, 0};
      geographicName = "SWEREF99";
      return true;
    case 2180:  // ETRS89 / Poland CS92
      p = {kGRS80A, kGRS80InvF, 0, 19, 0.9993, 500000, -5300000};
      geographicName = "ETRS89";
      return true;
    default: return false;
  }
}

bool CheckTransverseMercator(const tTransverseMercatorParameters& p, std::string& why) {
  if (!EarthEllipsoid(p.semiMajorM, p.inverseFlattening, why)) return false;
  // The origin's latitude must lie strictly between the poles, and the comparisons fail for NaN as
  // well.
  if (!(std::fabs(p.originLatDeg) < 90 && std::fabs(p.centralMeridianDeg) <= 360))
    return why = "the projection's origin is not on the globe", false;
  if (!(p.scaleAtOrigin > 0.5 && p.scaleAtOrigin < 2)) return why = "the projection's scale is not usable", false;
  if (!UsableFalseOrigin(p.falseEastingM, p.falseNorthingM, why)) return false;
  return true;
}

std::unique_ptr<tDEMProjectionBase> MakeTransverseMercatorProjection(
    const tTransverseMercatorParameters& p) {
  return std::make_unique<tTransverseMercatorProjection>(p);
}

}  // namespace tv
