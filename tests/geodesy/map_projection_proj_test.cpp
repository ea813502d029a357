// Every projection type against PROJ on a lattice of points made here:
// forward to 1e-9 of the radius on the sphere and 1 mm on the ellipsoid, the
// same points hidden (beyond the margins where this program stops short of
// a horizon or pole on purpose), and inverse(forward(p)) back to 1e-9 rad.
// The Transverse Mercator types use a series, compared within 3.5 degrees of
// their central meridian only.
#include <gtest/gtest.h>
#include <proj.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "geodesy/map_projection.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;

class Proj {
public:
  explicit Proj(const std::string& def) : ctx_(proj_context_create()) {
    pj_ = proj_create(ctx_, def.c_str());
  }
  Proj(const char* from, const char* to) : ctx_(proj_context_create()) {
    // PROJ keeps each system's own axis order, so the transformation is normalized to take
    // longitude first and give easting first. For the geographic systems used here that means
    // degrees, so Forward on such an object wants degrees, not radians. The normalized copy is a
    // separate object, and the raw one is destroyed whether or not the copy succeeded.
    PJ* raw = proj_create_crs_to_crs(ctx_, from, to, nullptr);
    pj_ = raw ? proj_normalize_for_visualization(ctx_, raw) : nullptr;
    if (raw) proj_destroy(raw);
  }
  ~Proj() {
    if (pj_) proj_destroy(pj_);
    proj_context_destroy(ctx_);
  }
  bool Ok() const { return pj_ != nullptr; }
  // Radians in; false when PROJ gives no result.
  bool Forward(double lon, double lat, double& x, double& y) const {
    // PROJ marks a failed point by setting its coordinates to HUGE_VAL, which the finiteness test
    // turns into false. x and y are overwritten in that case too.
    PJ_COORD c = proj_trans(pj_, PJ_FWD, proj_coord(lon, lat, 0, 0));
    x = c.xy.x;
    y = c.xy.y;
    return std::isfinite(x) && std::isfinite(y) && x != HUGE_VAL;
  }
  bool Inverse(double x, double y, double& lon, double& lat) const {
    PJ_COORD c = proj_trans(pj_, PJ_INV, proj_coord(x, y, 0, 0));
    lon = c.lp.lam;
    lat = c.lp.phi;
    return std::isfinite(lon) && std::isfinite(lat) && lon != HUGE_VAL;
  }
  // Scale along the meridian (h) and along the parallel (k) at a point in radians. PROJ hands back
  // a zeroed struct on failure, so an h of 0 counts as no result.
  bool Factors(double lon, double lat, double& h, double& k) const {
    PJ_FACTORS f = proj_factors(pj_, proj_coord(lon, lat, 0, 0));
    h = f.meridional_scale;
    k = f.parallel_scale;
    return std::isfinite(h) && h != 0;
  }

private:
  PJ_CONTEXT* ctx_;
  PJ* pj_ = nullptr;
};

struct Case {
  const char* label;
  int type;
  double lat0, lon0, lat1, lat2;  // degrees
  int ellipsoid;
  std::string proj;  // without the figure of the earth
  double latLimit = 89.5, dlLimit = 179.5;  // the compared domain, degrees
  // Where this program hides on purpose and PROJ does not (angles in rad).
  std::function<bool(double lat, double dl, const tv::tMapProjection&)> mayHide = nullptr;
  // The series' meridian arc holds to 1 mm over about 120 degrees of
  // latitude from the origin: the National Grid is compared from 40 S.
  double latFloor = -90;
};

// Cosine of the angular distance from the projection centre: 1 at the centre, 0 on the horizon 90
// degrees away, -1 at the antipode. With the centre on the equator, a point on the equator at dl =
// 60 degrees gives 0 * 0 + 1 * 1 * 0.5 = 0.5.
double CosC(const tv::tMapProjection& p, double lat, double dl) {
  const auto& k = p.Constants();
  return k.sinPhi0 * std::sin(lat) + k.cosPhi0 * std::cos(lat) * std::cos(dl);
}

// Builds the projection under test and hands back what PROJ needs to match it: the figure of the
// earth to append to the case's string, and the tolerance in the units of that figure. The record
// is filled before SetUp, which works out the constants from it.
tv::tMapProjection MakeProjection(const Case& c, std::string& figure, double& tolerance) {
  tv::tMapProjection p;
  p.rec.type = std::uint8_t(c.type);
  p.rec.phi0 = c.lat0 * kRad;
  p.rec.lambda0 = c.lon0 * kRad;
  p.rec.phi1 = c.lat1 * kRad;
  p.rec.phi2 = c.lat2 * kRad;
  p.rec.ellipsoid = std::uint8_t(c.ellipsoid);
  if (c.type == tv::kProjStatePlane)
    p.SetStatePlaneZone({"26929", "Alabama East", 0.99996, c.lat0, c.lon0, 200000, 0});
  if (tv::IsEllipsoidalType(c.type)) {
    p.SetUp(640, 480);
    char b[96];
    // a and e2 are read after SetUp, so PROJ computes on the very ellipsoid the record ended up
    // with; 17 significant digits carry a double through text unchanged.
    std::snprintf(b, sizeof b, " +a=%.17g +es=%.17g", p.rec.a, p.rec.e2);
    figure = b;
    tolerance = 1e-3;
  } else {
    p.SetUp(640, 480, 1.0);
    // The Hammer map is drawn at 1/sqrt(2) of the usual size.
    figure = c.type == tv::kProjHammer ? " +R=0.70710678118654752" : " +R=1";
    tolerance = 1e-9;
  }
  return p;
}

std::vector<Case> Cases() {
  // Hiding is allowed where cos c is at or below the limit: 0.0001 stops the gnomonic about 89.994
  // degrees from the centre, 0 the stereographic at 90, -0.001 the azimuthal equal area at about
  // 90.057. The limit is captured by value because the returned lambda outlives this call.
  auto horizon = [](double limit) {
    return [limit](double lat, double dl, const tv::tMapProjection& p) {
      return CosC(p, lat, dl) <= limit;
    };
  };
  // The bound is pi/2 - 0.001 rad, about 89.943 degrees. The lattice ends at 89.5, short of it, so
  // a lattice point hidden by one of these types still fails.
  auto nearPole = [](double lat, double, const tv::tMapProjection&) {
    return std::fabs(lat) > 1.5697963268;
  };
  auto offMeridian = [](double, double dl, const tv::tMapProjection&) {
    return std::fabs(dl) > kPi / 2 - 1e-9;
  };
  // The columns run label, type, lat0, lon0, lat1, lat2, ellipsoid, PROJ string, then the optional
  // limits. Angles stand both in the columns and in the string, so the two must be changed
  // together: 29.5 and 45.5 of the first row come back as +lat_1 and +lat_2.
  return {
      {"albers", 0, 23, -96, 29.5, 45.5, 0, "+proj=aea +lat_0=23 +lon_0=-96 +lat_1=29.5 +lat_2=45.5"},
      {"albers south", 0, -30, 130, -20, -40, 3, "+proj=aea +lat_0=-30 +lon_0=130 +lat_1=-20 +lat_2=-40"},
      {"albers one parallel", 0, 40, 10, 40, 40, 1, "+proj=aea +lat_0=40 +lon_0=10 +lat_1=40 +lat_2=40"},
      {"cassini", 1, 10, 20, 0, 0, 0, "+proj=cass +lat_0=10 +lon_0=20", 89.5, 89, offMeridian},
      {"equidistant cylindrical", 2, 30, 10, 0, 0, 0, "+proj=eqc +lat_ts=30 +lon_0=10"},
      {"gnomonic", 3, 40, -100, 0, 0, 0, "+proj=gnom +lat_0=40 +lon_0=-100", 89.5, 179.5, horizon(0.0001)},
      {"gnomonic polar", 3, 90, 0, 0, 0, 0, "+proj=gnom +lat_0=90 +lon_0=0", 89.5, 179.5, horizon(0.0001)},
      {"hammer", 4, 0, 10, 0, 0, 0, "+proj=hammer +lon_0=10"},
      {"lambert azimuthal", 5, 52, 10, 0, 0, 0, "+proj=laea +lat_0=52 +lon_0=10", 89.5, 179.5, horizon(-0.001)},
      {"lambert azimuthal south pole", 5, -90, 0, 0, 0, 0, "+proj=laea +lat_0=-90 +lon_0=0", 89.5, 179.5, horizon(-0.001)},
      {"mercator", 6, 0, 0, 0, 0, 0, "+proj=merc +lon_0=0", 89.5, 179.5, nearPole},
      {"mercator ellipsoidal", 7, 0, -30, 0, 0, 3, "+proj=merc +lon_0=-30", 89.5, 179.5, nearPole},
      {"mollweide", 8, 0, 15, 0, 0, 0, "+proj=moll +lon_0=15"},
      {"orthographic", 9, 30, -60, 0, 0, 0, "+proj=ortho +lat_0=30 +lon_0=-60"},
      {"sinusoidal", 11, 0, 0, 0, 0, 0, "+proj=sinu +lon_0=0"},
      {"sinusoidal ellipsoidal", 12, 0, 20, 0, 0, 3, "+proj=sinu +lon_0=20"},
      {"stereographic", 13, 45, 5, 0, 0, 0, "+proj=stere +lat_0=45 +lon_0=5 +k_0=1", 89.5, 179.5, horizon(0)},
      {"utm", 14, 0, -75, 0, 0, 3, "+proj=tmerc +lat_0=0 +lon_0=-75 +k_0=0.9996 +x_0=500000", 80, 3.5},
      {"van der grinten", 15, 0, 0, 0, 0, 0, "+proj=vandg +lon_0=0"},
      {"miller", 16, 0, 40, 0, 0, 0, "+proj=mill +lon_0=40", 89.5, 179.5, nearPole},
      {"cylindrical equal area", 17, 30, 0, 0, 0, 0, "+proj=cea +lat_ts=30 +lon_0=0"},
      {"lambert conformal", 18, 23, -96, 33, 45, 0, "+proj=lcc +lat_0=23 +lon_0=-96 +lat_1=33 +lat_2=45"},
      {"lambert conformal south", 18, -40, 140, -30, -50, 2, "+proj=lcc +lat_0=-40 +lon_0=140 +lat_1=-30 +lat_2=-50"},
      {"lambert conformal one parallel", 18, 50, 0, 50, 50, 1, "+proj=lcc +lat_0=50 +lon_0=0 +lat_1=50 +lat_2=50"},
      {"state plane", 19, 30.5, -85.8333333333333, 0, 0, 1,
       "+proj=tmerc +lat_0=30.5 +lon_0=-85.8333333333333 +k_0=0.99996 +x_0=200000", 80, 3.5,
       nullptr, 30.5 - 40.5},
      {"national grid", 20, 49, -2, 0, 0, 7,
       "+proj=tmerc +lat_0=49 +lon_0=-2 +k_0=0.9996012717 +x_0=400000 +y_0=-100000", 80, 3.5,
       nullptr, 49 - 40.5},
  };
}

// Latitudes and longitude differences of the lattice, the equator, the
// central meridian and the poles among them.
std::vector<double> Steps(double limit, int count) {
  // Zero goes in by hand because an odd count steps over it: limit 89.5 with count 23 moves by
  // 7.783 degrees, and the values nearest the equator are -3.891 and 3.891. The two ends come
  // twice, which only repeats a comparison.
  std::vector<double> v = {0, limit, -limit};
  for (int i = 0; i <= count; ++i) v.push_back(-limit + 2 * limit * i / count);
  return v;
}

// Each point takes one of three ways: PROJ has no result, and it must be hidden here too; it is
// hidden here only, which mayHide has to allow; or both show it, and its coordinates are compared
// and then taken back through Inverse.
TEST(MapProjectionAgainstPROJ, ForwardHiddenAndRoundTripOnALattice) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.label);
    std::string figure;
    double tol = 0;
    tv::tMapProjection p = MakeProjection(c, figure, tol);
    ASSERT_TRUE(p.Usable()) << p.Problem();
    Proj proj(c.proj + figure);
    ASSERT_TRUE(proj.Ok()) << c.proj + figure;
    int compared = 0, failures = 0;
    for (double latDeg : Steps(c.latLimit, 23)) {
      // Rows below the floor are left out: 49 - 40.5 puts it at 8.5 degrees north for the National
      // Grid, 30.5 - 40.5 at 10 south for the state plane zone.
      if (latDeg < c.latFloor) continue;
      for (double dlDeg : Steps(c.dlLimit, 29)) {
        // This leaves only the longitude loop, but the count is kept for the whole case, so each
        // later latitude stops at its first step and a broken projection reports a handful of
        // points, not hundreds.
        if (failures > 5) break;
        const double lat = latDeg * kRad, lon = c.lon0 * kRad + dlDeg * kRad;
        double px, py;
        const std::optional<tv::tEastNorthM> plane = p.Forward({lat, lon});
        const bool shown = plane.has_value();
        const double x = shown ? plane->eastingM : 0, y = shown ? plane->northingM : 0;
        const bool projShown = proj.Forward(lon, lat, px, py);
        if (!projShown) {
          EXPECT_FALSE(shown) << latDeg << " " << dlDeg;
          failures += shown;
          continue;
        }
        if (!shown) {
          const bool allowed = c.mayHide && c.mayHide(lat, dlDeg * kRad, p);
          EXPECT_TRUE(allowed) << "hidden only here: " << latDeg << " " << dlDeg;
          failures += !allowed;
          continue;
        }
        // A NaN differs from itself, so this catches a NaN easting. The tolerance test below would
        // let it through, because any > comparison with NaN is false.
        EXPECT_EQ(x, x);
        ++compared;
        if (std::fabs(x - px) > tol || std::fabs(y - py) > tol) {
          ADD_FAILURE() << latDeg << " " << dlDeg << ": " << x << " " << y << " PROJ " << px << " "
                        << py;
          ++failures;
        }
        const std::optional<tv::tLatLongRad> back = p.Inverse({x, y});
        if (!back) {
          ADD_FAILURE() << "no inverse at " << latDeg << " " << dlDeg;
          ++failures;
          continue;
        }
        const double ilat = back->latRad, ilon = back->lonRad;
        // The longitude error counts as the distance it makes on the ground.
        const double dLon = std::remainder(ilon - lon, 2 * kPi) * std::cos(lat);
        if (std::fabs(ilat - lat) > 1e-9 || std::fabs(dLon) > 1e-9) {
          ADD_FAILURE() << "round trip " << latDeg << " " << dlDeg << ": " << ilat / kRad << " "
                        << ilon / kRad;
          ++failures;
        }
      }
    }
    // Without this, a case that hid or skipped nearly all its points would pass having compared
    // almost nothing.
    EXPECT_GT(compared, 100);
  }
}

// The polar stereographic type only inverts: PROJ's forward points must come
// back to their positions, with the central meridian kept on the axis.
TEST(MapProjectionAgainstPROJ, PolarStereographicInverse) {
  for (double sign : {1.0, -1.0}) {
    tv::tMapProjection p;
    p.rec.type = tv::kProjPolarStereographic;
    p.rec.ellipsoid = 3;
    // For this type phi0 is the latitude of true scale, matching +lat_ts below, and its sign picks
    // the pole.
    p.rec.phi0 = sign * 71 * kRad;
    p.rec.lambda0 = -45 * kRad;
    p.SetUp(640, 480);
    double x, y;
    EXPECT_FALSE(p.Forward({sign * 80 * kRad, 0}).has_value());
    char def[160];
    std::snprintf(def, sizeof def, "+proj=stere +lat_0=%g +lat_ts=%g +lon_0=-45 +a=%.17g +es=%.17g",
                  sign * 90, sign * 71, p.rec.a, p.rec.e2);
    Proj proj(def);
    ASSERT_TRUE(proj.Ok());
    for (double latDeg = 0; latDeg <= 90; latDeg += 7.5) {
      for (double lonDeg = -180; lonDeg < 180; lonDeg += 15) {
        const double lat = sign * latDeg * kRad, lon = lonDeg * kRad;
        ASSERT_TRUE(proj.Forward(lon, lat, x, y));
        const std::optional<tv::tLatLongRad> back = p.Inverse({x, y});
        ASSERT_TRUE(back.has_value());
        const double ilat = back->latRad, ilon = back->lonRad;
        EXPECT_NEAR(ilat, lat, 1e-9) << latDeg << " " << lonDeg;
        // At the pole every longitude names the same point, so only the latitude can be compared.
        if (latDeg < 90) {
          EXPECT_NEAR(std::remainder(ilon - lon, 2 * kPi), 0, 1e-9) << latDeg << " " << lonDeg;
        }
      }
    }
    // On the central meridian (x = 0) on both sides of the pole.
    const std::optional<tv::tLatLongRad> south = p.Inverse({0, -sign * 1e6});
    ASSERT_TRUE(south.has_value());
    EXPECT_NEAR(south->lonRad, -45 * kRad, 1e-12);
    const std::optional<tv::tLatLongRad> north = p.Inverse({0, sign * 1e6});
    ASSERT_TRUE(north.has_value());
    // Past the pole the longitude is that of the opposite meridian, -45 + 180 = 135; remainder
    // accepts it as -225 too.
    EXPECT_NEAR(std::fabs(std::remainder(north->lonRad - 135 * kRad, 2 * kPi)), 0, 1e-12);
  }
}

// The parameters on PROJ's side come from the EPSG definitions, not from strings written in this
// test, so they check the scale and false origin independently. Each pair shares its datum, OSGB36
// or NAD83, so no datum shift enters the comparison.
TEST(MapProjectionAgainstPROJ, NationalGridAndStatePlaneAgainstTheirCRS) {
  struct Pair {
    const char *from, *to;
    int type;
    std::vector<std::pair<double, double>> latLon;
  } pairs[] = {
      {"EPSG:4277", "EPSG:27700", tv::kProjNationalGrid,
       {{50.1, -5.5}, {52.5, -1.5}, {55, -4}, {57.5, -3.2}, {51.5, 0.5}, {58.6, -3.1}}},
      {"EPSG:4269", "EPSG:26929", tv::kProjStatePlane,
       {{31, -85.5}, {33, -86}, {35, -85.2}, {30.5, -85.83}, {34.2, -87}}},
  };
  for (const Pair& pr : pairs) {
    SCOPED_TRACE(pr.to);
    Proj proj(pr.from, pr.to);
    ASSERT_TRUE(proj.Ok());
    tv::tMapProjection p;
    p.rec.type = std::uint8_t(pr.type);
    if (pr.type == tv::kProjStatePlane) {
      // Alabama East as the table holds it.
      p.SetStatePlaneZone({"26929", "Alabama East", 0.99996, 30.5, -85.8333333333333, 200000, 0});
    }
    p.SetUp(640, 480);
    for (auto [lat, lon] : pr.latLon) {
      double px, py;
      const std::optional<tv::tEastNorthM> plane = p.Forward({lat * kRad, lon * kRad});
      ASSERT_TRUE(plane.has_value());
      const double x = plane->eastingM, y = plane->northingM;
      ASSERT_TRUE(proj.Forward(lon, lat, px, py));
      EXPECT_NEAR(x, px, 1e-3) << lat << " " << lon;
      EXPECT_NEAR(y, py, 1e-3) << lat << " " << lon;
    }
  }
}

TEST(MapProjectionAgainstPROJ, PointScaleMatchesPROJFactors) {
  for (const Case& c : Cases()) {
    // Types whose h and k run along the meridian and the parallel.
    const int t = c.type;
    if (t == 1 || t == 3 || t == 4 || t == 5 || t == 8 || t == 9 || t == 12 || t == 15) continue;
    SCOPED_TRACE(c.label);
    std::string figure;
    double tol;
    tv::tMapProjection p = MakeProjection(c, figure, tol);
    Proj proj(c.proj + figure);
    const double band = tv::IsTransverseMercatorType(t) ? 3.5 : 60;
    const double scaleTol = tv::IsTransverseMercatorType(t) ? 1e-6 : 1e-8;
    for (double lat = -60; lat <= 60; lat += 15) {
      for (double dl = -band; dl <= band; dl += band / 4) {
        const double lon = c.lon0 + dl;
        if (!p.Forward({lat * kRad, lon * kRad})) continue;
        double h = 0, k = 0, ph, pk;
        bool az;
        // PointScale takes degrees, unlike Forward above and Factors below.
        p.PointScale(lat, lon, h, k, az);
        ASSERT_TRUE(proj.Factors(lon * kRad, lat * kRad, ph, pk));
        EXPECT_NEAR(h, ph, scaleTol * ph) << lat << " " << dl;
        EXPECT_NEAR(k, pk, scaleTol * pk) << lat << " " << dl;
      }
    }
  }
}

// Short lines on the ellipsoidal types against the geodesic.
TEST(MapProjectionDistance, EllipsoidalTypesAgreeWithTheGeodesic) {
  for (const Case& c : Cases()) {
    if (!tv::IsEllipsoidalType(c.type) || c.type == tv::kProjSinusoidalEllipsoidal) continue;
    SCOPED_TRACE(c.label);
    std::string figure;
    double tol;
    tv::tMapProjection p = MakeProjection(c, figure, tol);
    // From e2 = 2f - f^2 follows (1 - f)^2 = 1 - e2; an e2 of 0.0064 gives f of about 0.0032.
    const double f = 1 - std::sqrt(1 - p.rec.e2);
    GeographicLib::Geodesic g(p.rec.a, f);
    // The lines start off the central meridian and away from the origin, normally 3 degrees north
    // and 1 east of it. A type with its origin on the equator starts at 10 north.
    const double lat0 = c.type == tv::kProjNationalGrid ? 53 : (c.lat0 == 0 ? 10 : c.lat0 + 3);
    const double lon0 = c.type == tv::kProjNationalGrid ? -2.5 : c.lon0 + 1;
    for (double az : {0.0, 35.0, 90.0, 160.0, 250.0}) {
      double lat2, lon2, s12;
      g.Direct(lat0, lon0, az, 25000, lat2, lon2);
      g.Inverse(lat0, lon0, lat2, lon2, s12);
      const double km = p.DistanceKm({lat0 * kRad, lon0 * kRad}, {lat2 * kRad, lon2 * kRad});
      EXPECT_NEAR(km, s12 / 1000, 0.001 * s12 / 1000) << az;
    }
  }
}

}  // namespace
