// The transverse Mercator core far from its central meridian: random points
// within 30 degrees of it and 84 degrees of the equator against PROJ's
// +proj=utm and +proj=tmerc, forward and inverse, through every way in (UTM
// on a datum record, the map projection types, the core itself), on several
// ellipsoids, a sphere and both hemispheres.
#include <gtest/gtest.h>
#include <proj.h>

#include <GeographicLib/TransverseMercator.hpp>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "geodesy/datum.h"
#include "geodesy/map_projection.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy_test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;
constexpr double kTolerance = 0.001;  // metres, on the plane and on the ground

// One PROJ transformation from a PROJ string; radians on the geographic side.
class ProjTransform {
public:
  // PROJ keeps its state in a context, so each object makes one of its own and builds the
  // transformation inside it.
  explicit ProjTransform(const std::string& def)
      : ctx_(proj_context_create()), pj_(proj_create(ctx_, def.c_str())) {}
  ~ProjTransform() {
    // pj_ is null when PROJ rejects the definition. The transformation goes before the context it
    // was created in.
    if (pj_) proj_destroy(pj_);
    proj_context_destroy(ctx_);
  }
  // A copy would hold the same two pointers and destroy them a second time.
  ProjTransform(const ProjTransform&) = delete;
  ProjTransform& operator=(const ProjTransform&) = delete;
  // False when proj_create could not make a transformation from the string; check it before
  // calling Forward.
  bool Ok() const { return pj_ != nullptr; }
  // x and y are overwritten even when the result is false, so callers look at the result before
  // using them.
  bool Forward(double lonRad, double latRad, double& x, double& y) const {
    // A bare +proj definition takes longitude first, then latitude, both in radians. PROJ marks a
    // failed point by setting its coordinates to HUGE_VAL, which the finiteness test below
    // catches.
    PJ_COORD c = proj_trans(pj_, PJ_FWD, proj_coord(lonRad, latRad, 0, 0));
    x = c.xy.x;
    y = c.xy.y;
    return std::isfinite(x) && std::isfinite(y) && x != HUGE_VAL;
  }

private:
  // Declared before pj_ because members are initialised in declaration order and proj_create needs
  // the context to exist.
  PJ_CONTEXT* ctx_;
  PJ* pj_;
};

// Gives the figure of the earth as PROJ parameters, with a leading space so that it can be
// appended to a definition. Seventeen significant digits carry a double through text unchanged. A
// radius of 6371000 with e2 of 0 gives " +R=6371000".
std::string Figure(double a, double e2) {
  char b[96];
  if (e2 == 0)
    std::snprintf(b, sizeof b, " +R=%.17g", a);
  else
    std::snprintf(b, sizeof b, " +a=%.17g +es=%.17g", a, e2);
  return b;
}

// Distance on the ground between two nearby positions (radians), accurate
// to well under a percent, which is all a millimetre bound needs.
double GroundMetres(double a, double lat1, double lon1, double lat2, double lon2) {
  // The remainder folds the longitude difference into -pi to pi, so 179.9 and -179.9 degrees count
  // as 0.2 degrees apart, not 359.8. The cosine then shrinks that difference to the length of a
  // degree at this latitude.
  return a * std::hypot(lat2 - lat1, std::remainder(lon2 - lon1, 2 * kPi) * std::cos(lat1));
}

// Random positions within 84 degrees of the equator and 30 degrees of a
// central meridian, with a fixed seed.
struct tPointSource {
  explicit tPointSource(unsigned seed) : rng(seed) {}
  double Lat() { return latDist(rng); }
  double DLon() { return dLonDist(rng); }
  int Zone() { return zoneDist(rng); }
  // All three draws advance this one engine, so the order in which a test calls Zone, Lat and DLon
  // is part of what the seed reproduces. The distributions are implementation defined, so another
  // standard library may give other points.
  std::mt19937 rng;
  std::uniform_real_distribution<double> latDist{-84, 84}, dLonDist{-30, 30};
  std::uniform_int_distribution<int> zoneDist{1, 60};
};

// Keeps the largest error seen in each direction, so a test over many points needs just one
// comparison with the tolerance for each.
struct tWorst {
  double forward = 0, inverse = 0;
  // fmax ignores a NaN argument, so a NaN error would vanish from the maximum. Turning it into
  // infinity makes the final bound fail instead.
  void Forward(double d) { forward = std::fmax(forward, std::isnan(d) ? HUGE_VAL : d); }
  void Inverse(double d) { inverse = std::fmax(inverse, std::isnan(d) ? HUGE_VAL : d); }
};

// Takes off or adds a single turn, which is enough here: central meridians run from -177 to 177
// and offsets reach 30 degrees, so the input stays within 207 either way. 207 becomes -153, and
// exactly 180 is kept.
double WrapDegrees(double lon) { return lon > 180 ? lon - 360 : (lon < -180 ? lon + 360 : lon); }

// UTM on the datum record `code` against +proj=utm (+south below the
// equator) for `count` points in random zones.
tWorst CompareUTM(const std::string& code, int count, unsigned seed) {
  tv::tDatumRecord r = tvtest::Datum(code, 1);
  // Building a transformation costs far more than using one, so each zone and hemisphere keeps its
  // own. That is at most 120 entries.
  std::map<int, std::unique_ptr<ProjTransform>> projByZone;  // +-zone, minus for south
  tPointSource src(seed);
  tWorst worst;
  for (int i = 0; i < count; ++i) {
    const int zone = src.Zone();
    const double lat = src.Lat();
    // 6 * zone - 183 is the central meridian: -177 for zone 1 and 177 for zone 60.
    const double lon = WrapDegrees(6.0 * zone - 183 + src.DLon());
    const bool south = lat < 0;
    // operator[] puts a null pointer in the map on first use. The reference lets the block below
    // fill that same slot.
    std::unique_ptr<ProjTransform>& proj = projByZone[south ? -zone : zone];
    if (!proj) {
      char def[160];
      // The axis and flattening come from the datum record, so both sides work on the same
      // ellipsoid and no datum shift enters the comparison.
      std::snprintf(def, sizeof def, "+proj=utm +zone=%d%s +a=%.17g +rf=%.17g", zone,
                    south ? " +south" : "", r.a, r.invFlattening);
      proj = std::make_unique<ProjTransform>(def);
      EXPECT_TRUE(proj->Ok());
    }
    // The record carries its zone from point to point, so it has to be moved to the zone just
    // drawn before either conversion.
    if (r.zone != zone) tv::SetUTMZone(r, zone);
    double px, py;
    if (!proj->Forward(lon * kRad, lat * kRad, px, py)) {
      // The point adds nothing to the maxima, but the recorded failure still fails the test.
      ADD_FAILURE() << "PROJ gives no point for " << lat << " " << lon;
      continue;
    }
    const auto [x, y] = tv::LatLongToUTM(r, {lat, lon});
    worst.Forward(std::hypot(x - px, y - py));
    // The inverse starts from PROJ's plane coordinates, not from x and y above, so a forward error
    // cannot be cancelled by a matching inverse error.
    const auto [ilat, ilon] = tv::UTMToLatLong(south ? 'S' : 'N', r, {px, py});
    worst.Inverse(GroundMetres(r.a, lat * kRad, lon * kRad, ilat * kRad, ilon * kRad));
  }
  return worst;
}

TEST(UTMFarFromMeridian, AMillionWGS84PointsAgreeWithPROJBothWays) {
  tvtest::UseShippedTables();
  const tWorst w = CompareUTM("WGS84", 1000000, 20270103);
  RecordProperty("forward_mm", std::to_string(w.forward * 1000));
  RecordProperty("inverse_mm", std::to_string(w.inverse * 1000));
  EXPECT_LT(w.forward, kTolerance);
  EXPECT_LT(w.inverse, kTolerance);
}

TEST(UTMFarFromMeridian, OtherEllipsoidsAgreeWithPROJBothWays) {
  tvtest::UseShippedTables();
  // Clarke 1866, International 1924, Airy 1830.
  for (const char* code : {"NAS-C", "EUR-M", "OGB-M"}) {
    SCOPED_TRACE(code);
    // The seed is the same for each datum, so all three ellipsoids are tried at the same
    // positions.
    const tWorst w = CompareUTM(code, 100000, 31);
    // The datum code keeps the property names apart; a repeated name would replace the earlier
    // value in the report.
    RecordProperty(std::string(code) + "_forward_mm", std::to_string(w.forward * 1000));
    RecordProperty(std::string(code) + "_inverse_mm", std::to_string(w.inverse * 1000));
    EXPECT_LT(w.forward, kTolerance);
    EXPECT_LT(w.inverse, kTolerance);
  }
}

TEST(UTMFarFromMeridian, SouthernNorthingsCarryTheTenMillionMetreFalseNorthing) {
  tvtest::UseShippedTables();
  // Zone 34 has its central meridian at 6 * 34 - 183 = 21 degrees east, the 21 that the longitudes
  // below are built on.
  tv::tDatumRecord r = tvtest::Datum("WGS84", 34);
  ProjTransform proj("+proj=utm +zone=34 +south +datum=WGS84");
  ASSERT_TRUE(proj.Ok());
  for (double lat : {-0.5, -33.9, -60.0, -83.9}) {
    for (double dLon : {-29.5, -12.0, 0.0, 17.0, 29.9}) {
      const double lon = 21 + dLon;
      double px, py;
      ASSERT_TRUE(proj.Forward(lon * kRad, lat * kRad, px, py));
      const auto [x, y] = tv::LatLongToUTM(r, {lat, lon});
      EXPECT_NEAR(x, px, kTolerance) << lat << " " << lon;
      EXPECT_NEAR(y, py, kTolerance) << lat << " " << lon;
      // Every latitude in the list is south of the equator, so the northing must fall short of the
      // false northing itself.
      EXPECT_LT(y, 10000000);
      const auto [ilat, ilon] = tv::UTMToLatLong('S', r, {px, py});
      EXPECT_LT(GroundMetres(r.a, lat * kRad, lon * kRad, ilat * kRad, ilon * kRad), kTolerance)
          << lat << " " << lon;
    }
  }
}

// The core as every other caller sets it up, against +proj=tmerc.
struct tCoreCase {
  const char* label;
  double a, e2, k0, lat0Deg, lon0Deg, falseE, falseN;
};

TEST(TransverseMercatorCore, FarFromTheMeridianAgreesWithPROJOnEllipsoidsAndTheSphere) {
  // These are flattenings f; the table turns them into squared eccentricities with f * (2 - f).
  // For f = 1 / 297 that is about 0.00672267.
  const double clarke = 1 / 294.9786982, intl = 1 / 297.0, airy = 1 / 299.3249646;
  const tCoreCase cases[] = {
      {"WGS84", 6378137, 0.00669437999014, 0.9996, 0, -75, 500000, 0},
      {"Clarke 1866 state plane", 6378206.4, clarke * (2 - clarke), 0.99996, 30.5, -85.8333333333333,
       200000, 0},
      {"International south", 6378388, intl * (2 - intl), 0.9996, 0, 15, 500000, 10000000},
      {"Airy national grid", 6377563.396, airy * (2 - airy), 0.9996012717, 49, -2, 400000, -100000},
      {"sphere", 6371000, 0, 1, 0, 100, 0, 0},
      {"sphere with origin", 6371000, 0, 0.9996, -35, 150, 300000, 5000000},
  };
  for (const tCoreCase& c : cases) {
    SCOPED_TRACE(c.label);
    const tv::tTMConstants tm = tv::MakeTMConstants(c.a, c.e2, c.k0, c.lat0Deg * kRad,
                                                    c.lon0Deg * kRad, c.falseE, c.falseN);
    char def[200];
    // Fifteen significant digits print the table's decimals back as they are written, including
    // -85.8333333333333.
    std::snprintf(def, sizeof def, "+proj=tmerc +lat_0=%.15g +lon_0=%.15g +k_0=%.15g +x_0=%.15g +y_0=%.15g",
                  c.lat0Deg, c.lon0Deg, c.k0, c.falseE, c.falseN);
    ProjTransform proj(def + Figure(c.a, c.e2));
    ASSERT_TRUE(proj.Ok()) << def;
    // Restarting from the same seed gives each case the same latitudes and offsets.
    tPointSource src(77);
    tWorst worst;
    for (int i = 0; i < 100000; ++i) {
      // The core takes the offset from the central meridian, while PROJ takes the longitude
      // itself, so lon0 is added for PROJ alone.
      const double lat = src.Lat() * kRad, dl = src.DLon() * kRad;
      double px, py, x, y, ilat, idl;
      ASSERT_TRUE(proj.Forward(c.lon0Deg * kRad + dl, lat, px, py));
      tv::TMForward<double>(tm, lat, dl, x, y);
      worst.Forward(std::hypot(x - px, y - py));
      // PROJ's coordinates go in here too, which keeps the inverse check independent of the
      // forward one. The assertion ends the test at the first refused point.
      ASSERT_TRUE(tv::TMInverse<double>(tm, px, py, ilat, idl));
      // Both longitudes are offsets from the same meridian, so they can be compared without adding
      // lon0.
      worst.Inverse(GroundMetres(c.a, lat, dl, ilat, idl));
    }
    RecordProperty(std::string(c.label) + "_forward_mm", std::to_string(worst.forward * 1000));
    EXPECT_LT(worst.forward, kTolerance);
    EXPECT_LT(worst.inverse, kTolerance);
  }
}

// The map projection's Transverse Mercator types, set up as the program
// sets them up, against the same PROJ definitions.
TEST(TransverseMercatorCore, MapProjectionTypesFarFromTheMeridianAgreeWithPROJ) {
  struct Case {
    int type, ellipsoid;
    double lon0Deg;
    const char* proj;  // without the figure of the earth
  } cases[] = {
      {tv::kProjUTM, 0, -99, "+proj=tmerc +lat_0=0 +lon_0=-99 +k_0=0.9996 +x_0=500000"},
      {tv::kProjUTM, 3, 141, "+proj=tmerc +lat_0=0 +lon_0=141 +k_0=0.9996 +x_0=500000"},
      {tv::kProjStatePlane, 1, -85.8333333333333,
       "+proj=tmerc +lat_0=30.5 +lon_0=-85.8333333333333 +k_0=0.99996 +x_0=200000"},
      {tv::kProjNationalGrid, 7, -2,
       "+proj=tmerc +lat_0=49 +lon_0=-2 +k_0=0.9996012717 +x_0=400000 +y_0=-100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proj);
    tv::tMapProjection p;
    // Type, ellipsoid, central meridian and any state plane zone are put in place before SetUp,
    // and the projection is used only after it.
    p.rec.type = std::uint8_t(c.type);
    p.rec.ellipsoid = std::uint8_t(c.ellipsoid);
    p.rec.lambda0 = c.lon0Deg * kRad;
    if (c.type == tv::kProjStatePlane)
      p.SetStatePlaneZone({"26929", "Alabama East", 0.99996, 30.5, -85.8333333333333, 200000, 0});
    p.SetUp(640, 480);
    ASSERT_TRUE(p.Usable()) << p.Problem();
    // The figure is read from the record after SetUp, so PROJ gets the same axis and eccentricity
    // as the projection under test.
    ProjTransform proj(c.proj + Figure(p.rec.a, p.rec.e2));
    ASSERT_TRUE(proj.Ok());
    tPointSource src(5);
    tWorst worst;
    for (int i = 0; i < 20000; ++i) {
      // The meridians here are -99, 141, -85.83 and -2 degrees, so 30 degrees either way stays
      // within 180 and needs no wrapping.
      const double lat = src.Lat() * kRad, lon = (c.lon0Deg + src.DLon()) * kRad;
      double px, py;
      ASSERT_TRUE(proj.Forward(lon, lat, px, py));
      const std::optional<tv::tEastNorthM> plane = p.Forward({lat, lon});
      ASSERT_TRUE(plane.has_value()) << lat / kRad << " " << lon / kRad;
      worst.Forward(std::hypot(plane->eastingM - px, plane->northingM - py));
      const std::optional<tv::tLatLongRad> back = p.Inverse({px, py});
      ASSERT_TRUE(back.has_value());
      worst.Inverse(GroundMetres(p.rec.a, lat, lon, back->latRad, back->lonRad));
    }
    EXPECT_LT(worst.forward, kTolerance);
    EXPECT_LT(worst.inverse, kTolerance);
  }
}

// Point scale and convergence against GeographicLib's transverse Mercator,
// which gives both in closed form; the scale from an easting as well.
TEST(TransverseMercatorCore, PointScaleAndConvergenceFarFromTheMeridian) {
  const double f = 1 / 298.257223563;
  const tv::tTMConstants tm = tv::MakeTMConstants(6378137, f * (2 - f), 0.9996, 0, 0, 500000, 0);
  // GeographicLib's UTM object is WGS84 with a central scale of 0.9996 and no false easting or
  // northing, so gx below is measured from the central meridian.
  const GeographicLib::TransverseMercator& oracle = GeographicLib::TransverseMercator::UTM();
  const tv::tTMConstants sphere = tv::MakeTMConstants(6371000, 0, 1, 0, 0, 0, 0);
  // Both steps are exact in binary, so the loops reach 84 and 30 degrees themselves and also pass
  // through the equator and the central meridian.
  for (double lat = -84; lat <= 84; lat += 12) {
    for (double dl = -30; dl <= 30; dl += 7.5) {
      double gx, gy, gamma, k;
      oracle.Forward(0, lat, dl, gx, gy, gamma, k);
      double scale = 0, convergence = 0;
      tv::TMScaleAndConvergence(tm, lat * kRad, dl * kRad, scale, convergence);
      EXPECT_NEAR(scale, k, 1e-12) << lat << " " << dl;
      // GeographicLib gives the convergence in degrees and the core gives it in radians.
      EXPECT_NEAR(convergence / kRad, gamma, 1e-10) << lat << " " << dl;
      // The easting passed in is counted from the central meridian, without the 500000 that tm was
      // built with.
      EXPECT_NEAR(tv::TMPointScale(tm, lat * kRad, gx), k, 1e-12) << lat << " " << dl;
      // On a sphere the scale is 1 / sqrt(1 - B^2), B = cos(lat) sin(dl).
      const double B = std::cos(lat * kRad) * std::sin(dl * kRad);
      // On the equator at 30 degrees B is 0.5, so the expected scale is 1 / sqrt(0.75), about
      // 1.1547. The convergence there is 0 because sin(lat) is 0.
      tv::TMScaleAndConvergence(sphere, lat * kRad, dl * kRad, scale, convergence);
      EXPECT_NEAR(scale, 1 / std::sqrt(1 - B * B), 1e-12) << lat << " " << dl;
      EXPECT_NEAR(convergence, std::atan(std::tan(dl * kRad) * std::sin(lat * kRad)), 1e-12)
          << lat << " " << dl;
    }
  }
}

}  // namespace
