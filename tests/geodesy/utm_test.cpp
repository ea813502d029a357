/*
 * Checks the choice of UTM zone and the conversions between latitude and longitude and UTM, from
 * worked positions to the poles and the 180 degree meridian. Random points go through one
 * comparison routine, which is handed a zone picker and a longitude picker, moves the datum record
 * to the zone, and keeps the largest error in each direction. The forward error is a distance on
 * the plane and the inverse error a geodesic on the ellipsoid. The record holds the zone, so it
 * must be set before a point is converted. The inverse there is fed GeographicLib's coordinates,
 * so the two directions are judged separately.
 */
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <cmath>
#include <random>

#include "geodesy/datum.h"
#include "geodesy_test_support.h"

namespace {

using tvtest::Datum;

// Zone 1 gives -177, zone 18 gives -75 and zone 60 gives 177.
double CentralMeridian(int zone) { return 6.0 * zone - 183.0; }

// A zone owns its western edge: -174 is in zone 2 and -174.0001 still in zone 1. Longitudes beyond
// 180 are wrapped first, so 190 becomes -170 in zone 2 and 359.5 becomes -0.5 in zone 30. The two
// names of the 180 degree meridian differ: -180 is zone 1, while 180, and 540 after wrapping, are
// zone 60.
TEST(UTMZone, EdgeCases) {
  struct Case {
    double lon;
    int zone;
  } cases[] = {{-180, 1}, {-174.0001, 1}, {-174, 2}, {-77, 18}, {0, 31},
               {179.9, 60}, {180, 60},    {190, 2},  {-190, 59}, {540, 60}, {359.5, 30}};
  for (const Case& c : cases) EXPECT_EQ(tv::UTMZoneOfLongitude(c.lon), c.zone) << c.lon;
}

TEST(UTM, WorkedExamples) {
  tvtest::UseShippedTables();
  // Zone 18 is centred on 75 W, so the first example must land on the false easting of 500000 and
  // the point at 77 W must fall below it.
  tv::tDatumRecord r = Datum("WGS84", 18);
  tv::tEastNorthM utm = tv::LatLongToUTM(r, {40, -75});
  EXPECT_NEAR(utm.eastingM, 500000.00, 0.005);
  EXPECT_NEAR(utm.northingM, 4427757.22, 0.005);
  utm = tv::LatLongToUTM(r, {40, -77});
  EXPECT_NEAR(utm.eastingM, 329274.506, 0.001);
  EXPECT_NEAR(utm.northingM, 4429672.973, 0.001);
  // On the equator at the central meridian, and a hair south of it.
  utm = tv::LatLongToUTM(r, {0, -75});
  EXPECT_NEAR(utm.eastingM, 500000, 1e-6);
  EXPECT_NEAR(utm.northingM, 0, 1e-6);
  // A millionth of a degree is about 0.11 m, so the northing lies that far below the southern
  // false northing of 10000000, between the two bounds.
  utm = tv::LatLongToUTM(r, {-0.000001, -75});
  EXPECT_LT(utm.northingM, 10000000);
  EXPECT_GT(utm.northingM, 9999999.8);
}

TEST(UTM, SouthernInverseIsSubMillimetreNearTheCentralMeridian) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 34);
  const auto [lat, lon] = tv::UTMToLatLong('S', r, tv::LatLongToUTM(r, {-33.9, 21.4}));
  EXPECT_NEAR(lat, -33.9, 1e-8);  // 1e-8 degree is about a millimetre
  EXPECT_NEAR(lon, 21.4, 1e-8);
}

// Random points within 3.5 degrees of their zone's central meridian, against
// GeographicLib's transverse Mercator on the same ellipsoid.
struct Oracle {
  double maxForward = 0, maxInverse = 0;
};

Oracle CompareWithGeographicLib(const std::string& code, int count, unsigned seed,
                                double (*pickLon)(std::mt19937&, int zone),
                                int (*pickZone)(std::mt19937&)) {
  tv::tDatumRecord r = Datum(code, 1);
  // GeographicLib takes the flattening, while the record stores its inverse.
  GeographicLib::TransverseMercator tm(r.a, 1 / r.invFlattening, 0.9996);
  GeographicLib::Geodesic geod(r.a, 1 / r.invFlattening);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> latDist(-80, 84);
  Oracle o;
  for (int i = 0; i < count; ++i) {
    const int zone = pickZone(rng);
    const double lat = latDist(rng);
    const double lon = pickLon(rng, zone);
    tv::SetUTMZone(r, zone);
    const auto [x, y] = tv::LatLongToUTM(r, {lat, lon});
    double gx, gy;
    tm.Forward(CentralMeridian(zone), lat, lon, gx, gy);
    // GeographicLib measures from the central meridian and the equator, so the UTM false easting,
    // and the false northing for southern points, are added by hand.
    gx += 500000;
    if (lat < 0) gy += 10000000;
    o.maxForward = std::max(o.maxForward, std::hypot(x - gx, y - gy));
    const auto [ilat, ilon] = tv::UTMToLatLong(lat < 0 ? 'S' : 'N', r, {gx, gy});
    EXPECT_GE(ilon, -180);
    EXPECT_LE(ilon, 180);
    double s12;
    // The inverse geodesic gives s12 in metres and handles longitudes on either side of 180, so a
    // wrapped ilon still compares correctly.
    geod.Inverse(lat, lon, ilat, ilon, s12);
    o.maxInverse = std::max(o.maxInverse, s12);
  }
  return o;
}

int AnyZone(std::mt19937& rng) { return std::uniform_int_distribution<int>(1, 60)(rng); }
double NearCentralMeridian(std::mt19937& rng, int zone) {
  // In zone 60 an offset of 3.5 gives 180.5, which the next step wraps to -179.5.
  double lon = CentralMeridian(zone) + std::uniform_real_distribution<double>(-3.5, 3.5)(rng);
  return lon > 180 ? lon - 360 : (lon < -180 ? lon + 360 : lon);
}

TEST(UTMOracle, WGS84AndClarke1866AgreeWithGeographicLibWithin2mm) {
  tvtest::UseShippedTables();
  for (const char* code : {"WGS84", "NAS-C"}) {
    Oracle o = CompareWithGeographicLib(code, 10000, 20240601, NearCentralMeridian, AnyZone);
    RecordProperty(std::string(code) + "_forward_mm", std::to_string(o.maxForward * 1000));
    RecordProperty(std::string(code) + "_inverse_mm", std::to_string(o.maxInverse * 1000));
    EXPECT_LT(o.maxForward, 0.002) << code;
    EXPECT_LT(o.maxInverse, 0.002) << code;
  }
}

int Zone60Or1(std::mt19937& rng) { return rng() % 2 ? 60 : 1; }
// Within 1 degree of the 180 degree meridian, on either side of it.
double NearAntimeridian(std::mt19937& rng, int) {
  // The sign of d picks the side: 0.3 gives -179.7 and -0.3 gives 179.7. The zone is drawn
  // separately, so about half the points lie across the meridian from their own zone.
  double d = std::uniform_real_distribution<double>(-1, 1)(rng);
  return d >= 0 ? -180 + d : 180 + d;
}

// Within 0.5 degree across the meridian: still inside 3.5 degrees of the
// central meridians 177 E and 177 W.
double JustAcrossAntimeridian(std::mt19937& rng, int) {
  double d = std::uniform_real_distribution<double>(-0.5, 0.5)(rng);
  return d >= 0 ? -180 + d : 180 + d;
}

TEST(UTMOracle, PointsAcrossThe180MeridianInZones60And1) {
  tvtest::UseShippedTables();
  Oracle o = CompareWithGeographicLib("WGS84", 2000, 7, JustAcrossAntimeridian, Zone60Or1);
  EXPECT_LT(o.maxForward, 0.002);
  EXPECT_LT(o.maxInverse, 0.002);
  // A full degree across is 4 degrees from the central meridian, where the
  // inverse series reaches about 2.8 mm (the forward stays near 1 mm).
  o = CompareWithGeographicLib("WGS84", 2000, 8, NearAntimeridian, Zone60Or1);
  RecordProperty("across_180_forward_mm", std::to_string(o.maxForward * 1000));
  RecordProperty("across_180_inverse_mm", std::to_string(o.maxInverse * 1000));
  EXPECT_LT(o.maxForward, 0.002);
  EXPECT_LT(o.maxInverse, 0.0035);
  // The zone 1 point 179.5 E lies 3.5 degrees west of its central meridian,
  // not 356.5 degrees east of it.
  tv::tDatumRecord r = Datum("WGS84", 1);
  // At latitude 10, 3.5 degrees is roughly 384 km, which puts the easting near 116000. A longitude
  // difference left unwrapped would miss the bounds below by far.
  const tv::tEastNorthM utm = tv::LatLongToUTM(r, {10, 179.5});
  EXPECT_GT(utm.eastingM, 100000);
  EXPECT_LT(utm.eastingM, 130000);
  const auto [lat, lon] = tv::UTMToLatLong('N', r, utm);
  EXPECT_NEAR(lat, 10, 1e-8);
  EXPECT_NEAR(lon, 179.5, 1e-8);
}

TEST(UTM, StaysFiniteAtAndNearThePoles) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 18);
  for (double la : {90.0, -90.0, 89.9999999}) {
    const auto [x, y] = tv::LatLongToUTM(r, {la, -73});
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << la;
  }
  // 9997964.943 is the northing of the north pole: the quarter meridian, 10001965.729 m, times
  // 0.9996. The larger northern values lie beyond the pole. In the south the pole is at about
  // 2035, so 2000 and 0 are beyond it too.
  struct Case {
    char h;
    double x, y;
  } cases[] = {{'N', 500000, 9997964.943}, {'N', 600000, 9997964.943}, {'N', 500001, 10001000},
               {'S', 600000, 2000},        {'N', 900000, 9999999},      {'S', 400000, 0}};
  for (const Case& c : cases) {
    const auto [lat, lon] = tv::UTMToLatLong(c.h, r, {c.x, c.y});
    EXPECT_TRUE(std::isfinite(lat) && std::isfinite(lon)) << c.x << " " << c.y;
    EXPECT_LE(std::fabs(lat), 90.0) << c.x << " " << c.y;
    EXPECT_LE(std::fabs(lon), 180.0) << c.x << " " << c.y;
  }
}

}  // namespace
