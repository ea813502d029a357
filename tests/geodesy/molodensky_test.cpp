/*
 * Checks the Molodensky datum shift for an unchanged datum, on a worked example, at the poles and
 * against an exact geocentric shift done by PROJ. The datum tables are shared state: each test
 * picks its tables before it looks up a record, and the one that uses the built-in tables puts the
 * shipped ones back. For the comparison with PROJ, random points go through both shifts and the
 * largest distance between the results is kept.
 */
#include <gtest/gtest.h>

#include <proj.h>

#include <cmath>
#include <random>
#include <string>

#include "geodesy/datum.h"
#include "geodesy_test_support.h"

namespace {

using tvtest::Datum;

// The records differ in their second argument, 18 against 12, yet equality is exact: the same code
// must bypass the arithmetic altogether.
TEST(Molodensky, SameCodeReturnsTheInputExactly) {
  tvtest::UseShippedTables();
  tv::tDatumRecord a = Datum("NAS-C", 18), b = Datum("NAS-C", 12);
  const auto [lat, lon] = tv::MolodenskyShift({40.123456789, -75.987654321}, a, b);
  EXPECT_EQ(lat, 40.123456789);
  EXPECT_EQ(lon, -75.987654321);
}

TEST(Molodensky, WorkedExampleNad27ToWgs84) {
  tvtest::UseBuiltInTables();
  tv::tDatumRecord from = Datum("NAS-C", 18), to = Datum("WGS84", 18);
  const auto [lat, lon] = tv::MolodenskyShift({40, -75}, from, to);
  // The shifts are in seconds of arc: 0.043 / 3600 is the 0.000012 degrees added to 40 below.
  EXPECT_NEAR((lat - 40) * 3600, 0.043, 0.0005);
  EXPECT_NEAR((lon + 75) * 3600, 1.420, 0.0005);
  EXPECT_NEAR(lat, 40.0000120, 5e-8);
  EXPECT_NEAR(lon, -74.9996056, 5e-8);
  tvtest::UseShippedTables();
}

// The longitude shift of the Molodensky formulas divides by the cosine of the latitude, which
// vanishes at the poles.
TEST(Molodensky, StaysFiniteAtAndNearThePoles) {
  tvtest::UseShippedTables();
  tv::tDatumRecord from = Datum("TOY-M", 54), to = Datum("WGS84", 54);
  for (double la : {90.0, 89.99999999, -90.0, -89.9999999999}) {
    const auto [lat, lon] = tv::MolodenskyShift({la, 140}, from, to);
    EXPECT_TRUE(std::isfinite(lat) && std::isfinite(lon)) << la;
    EXPECT_LE(std::fabs(lat), 90) << la;
    EXPECT_LE(std::fabs(lon - 140), 180) << la;
  }
}

// The three-parameter shift done exactly: geographic to geocentric on the
// source ellipsoid, translation, back to geographic on the target.
class ProjHelmert {
public:
  // Each record's dX, dY, dZ lead to a common frame, so going from one datum to the other takes
  // the difference of the two.
  ProjHelmert(const tv::tDatumRecord& from, const tv::tDatumRecord& to) {
    ctx_ = proj_context_create();
    char def[512];
    std::snprintf(def, sizeof def,
                  "+proj=pipeline +step +proj=cart +a=%.4f +rf=%.10f "
                  "+step +proj=helmert +x=%d +y=%d +z=%d "
                  "+step +inv +proj=cart +a=%.4f +rf=%.10f",
                  from.a, from.invFlattening, from.dX - to.dX, from.dY - to.dY, from.dZ - to.dZ,
                  to.a, to.invFlattening);
    pj_ = proj_create(ctx_, def);
  }
  ~ProjHelmert() {
    if (pj_) proj_destroy(pj_);
    proj_context_destroy(ctx_);
  }
  bool Ok() const { return pj_ != nullptr; }
  void Shift(double lat, double lon, double& outLat, double& outLon) {
    PJ_COORD c = proj_coord(proj_torad(lon), proj_torad(lat), 0, 0);
    PJ_COORD r = proj_trans(pj_, PJ_FWD, c);
    outLon = proj_todeg(r.lpz.lam);
    outLat = proj_todeg(r.lpz.phi);
  }

private:
  PJ_CONTEXT* ctx_ = nullptr;
  PJ* pj_ = nullptr;
};

double MaxDifferenceMetres(const char* fromCode, const char* toCode, int count) {
  tv::tDatumRecord from = Datum(fromCode, 31), to = Datum(toCode, 31);
  ProjHelmert proj(from, to);
  EXPECT_TRUE(proj.Ok());
  // Returns a huge distance, so the caller's limit fails as well.
  if (!proj.Ok()) return 1e9;
  // A fixed seed makes every run compare the same points.
  std::mt19937 rng(4242);
  std::uniform_real_distribution<double> latDist(-80, 80), lonDist(-180, 180);
  double worst = 0;
  for (int i = 0; i < count; ++i) {
    const double lat = latDist(rng), lon = lonDist(rng);
    double pLat, pLon;
    const auto [mLat, mLon] = tv::MolodenskyShift({lat, lon}, from, to);
    proj.Shift(lat, lon, pLat, pLon);
    // Results on either side of the 180 degree meridian, such as 179.9999999 and -179.9999999,
    // must count as close.
    double dLon = std::remainder(mLon - pLon, 360.0);
    const double metresPerDegree = 111320.0;
    double d = std::hypot((mLat - pLat) * metresPerDegree,
                          dLon * metresPerDegree * std::cos(lat * M_PI / 180));
    worst = std::max(worst, d);
  }
  return worst;
}

TEST(MolodenskyOracle, AgreesWithProjHelmertWithin5cm) {
  tvtest::UseShippedTables();
  const double nad27 = MaxDifferenceMetres("NAS-C", "WGS84", 10000);
  const double wgs72 = MaxDifferenceMetres("WGS72", "WGS84", 10000);
  RecordProperty("nas_c_to_wgs84_mm", std::to_string(nad27 * 1000));
  RecordProperty("wgs72_to_wgs84_mm", std::to_string(wgs72 * 1000));
  EXPECT_LT(nad27, 0.05);
  EXPECT_LT(wgs72, 0.05);
}

}  // namespace
