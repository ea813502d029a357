#include <gtest/gtest.h>

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <cmath>
#include <random>

#include "geodesy/coord_text.h"
#include "geodesy/grid_reference.h"
#include "geodesy_test_support.h"

namespace {

using tvtest::Datum;

TEST(GridZoneDesignator, EdgeCases) {
  struct Case {
    double lat, lon;
    const char* gzd;
  } cases[] = {
      {-85, -10, "A"}, {-85, 10, "B"},   {85, -10, "Y"},    {85, 10, "Z"},    {60, 5, "32V"},
      {60, 2, "31V"},  {78, 15, "33X"},  {78, 5, "31X"},    {78, 25, "35X"},  {78, 40, "37X"},
      {38.9, -77, "18S"}, {0, 0, "31N"}, {-0.1, 0, "31M"},  {84, 100, "47X"}, {-80, -179, "1C"},
      {75, 8.99, "31X"}, {75, 9, "33X"}, {56, 179.9, "60V"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tv::GridZoneDesignator(c.lat, c.lon), c.gzd) << c.lat << " " << c.lon;
}

TEST(MGRS, DigitsAreRoundedAndCarryIntoTheNextSquare) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 18);
  // 512345.6 rounds to 12346, not 12345.
  EXPECT_EQ(tv::UTMToMGRS('N', 10, r, {512345.6, 4429672.4}).substr(5, 5), "12346");
  // 599999.6 rounds up to 600000: the next column letter with zeros, not
  // zeros under the old letter (100 km west).
  EXPECT_EQ(tv::UTMToMGRS('N', 10, r, {599999.6, 4429672.4}),
            tv::UTMToMGRS('N', 10, r, {600000.0, 4429672.4}));
  EXPECT_EQ(tv::UTMToMGRS('N', 10, r, {512345.0, 4499999.7}),
            tv::UTMToMGRS('N', 10, r, {512345.0, 4500000.0}));
  // Fewer digits round to 10 m and 100 m.
  EXPECT_EQ(tv::UTMToMGRS('N', 10, r, {512345.6, 4429672.4}), "18TWK1234629672");
  EXPECT_EQ(tv::UTMToMGRS('N', 10, r, {599999.6, 4429672.4}), "18TXK0000029672");
  EXPECT_EQ(tv::UTMToMGRS('N', 8, r, {512345.6, 4429672.4}), "18TWK12352967");
  EXPECT_EQ(tv::UTMToMGRS('N', 6, r, {512345.6, 4429672.4}), "18TWK123297");
  EXPECT_EQ(tv::UTMToMGRS('N', 10, r, {0, 0}), "");
}

TEST(MGRS, LatitudeZeroIsBandN) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 18);
  EXPECT_EQ(tv::LatLongToMGRS(r, 0, -75).substr(0, 3), "18N");
  EXPECT_EQ(tv::LatLongToMGRS(r, -0.5, -75).substr(0, 3), "18M");
}

TEST(MGRS, EmptyFarFromTheZone) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 18);
  EXPECT_NE(tv::LatLongToMGRS(r, 40, -78.9), "");
  EXPECT_EQ(tv::LatLongToMGRS(r, 40, -79.5), "");
  // Zone 60 reaches across the 180 degree meridian.
  tv::tDatumRecord z60 = Datum("WGS84", 60);
  EXPECT_EQ(tv::LatLongToMGRS(z60, -20, -179.5).substr(0, 3), "60K");
}

TEST(MGRS, Nad27RowLettersAreShiftedByTen) {
  tvtest::UseShippedTables();
  const char* rows = "ABCDEFGHJKLMNPQRSTUV";
  tv::tDatumRecord nad27 = Datum("NAS-C", 18), wgs84 = Datum("WGS84", 18);
  for (double y : {4429672.0, 3950000.0, 150000.0}) {
    std::string a = tv::UTMToMGRS('N', 10, nad27, {512345, y});
    std::string b = tv::UTMToMGRS('N', 10, wgs84, {512345, y});
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[3], b[3]);  // same column letter
    int ia = int(std::string(rows).find(a[4])), ib = int(std::string(rows).find(b[4]));
    EXPECT_EQ((ib + 10) % 20, ia) << a << " " << b;
    EXPECT_EQ(a.substr(5), b.substr(5));
  }
}

// Random points against GeographicLib's MGRS at 1 m. GeographicLib truncates
// to the metre, so it is given its own eastings and northings rounded to the
// metre; points within 2 mm of a rounding tie are left out (the two
// projections differ by about a millimetre).
TEST(MGRSOracle, LettersAndDigitsMatchGeographicLib) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 1);
  GeographicLib::TransverseMercator tm(r.a, 1 / r.invFlattening, 0.9996);
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> latDist(-80, 84), offDist(-3, 3);
  int compared = 0;
  for (int i = 0; i < 10000; ++i) {
    const double lat = latDist(rng);
    const int zone = std::uniform_int_distribution<int>(1, 60)(rng);
    double lon = 6.0 * zone - 183 + offDist(rng);
    tv::SetUTMZone(r, zone);
    double gx, gy;
    tm.Forward(6.0 * zone - 183, lat, lon, gx, gy);
    gx += 500000;
    if (lat < 0) gy += 10000000;
    auto nearTie = [](double v) { return std::fabs(v - std::floor(v) - 0.5) < 0.002; };
    if (nearTie(gx) || nearTie(gy)) continue;
    std::string expected;
    GeographicLib::MGRS::Forward(zone, lat >= 0, std::round(gx), std::round(gy), lat, 5,
                                 expected);
    // GeographicLib writes zones below 10 with a leading zero.
    if (expected[0] == '0') expected.erase(0, 1);
    EXPECT_EQ(tv::LatLongToMGRS(r, lat, lon), expected) << lat << " " << lon;
    ++compared;
  }
  EXPECT_GT(compared, 9900);
}

TEST(MGRS, TypedReferencesConvertBack) {
  tvtest::UseShippedTables();
  struct Case {
    const char* datum;
    double lat, lon;
  } cases[] = {{"WGS84", 38.9, -77.0375}, {"WGS84", -33.9, 18.4},  {"NAS-C", 45.5, -100.2},
               {"WGS84", 0.2, 100.1},     {"WGS84", 83.5, -20.0},  {"WGS84", -79.9, 160.5},
               {"EUR-M", 52.1, 5.2},      {"TOY-M", 35.6, 139.7}};
  for (const Case& c : cases) {
    tv::tDatumRecord r = Datum(c.datum, tv::UTMZoneOfLongitude(c.lon));
    std::string mgrs = tv::LatLongToMGRS(r, c.lat, c.lon);
    ASSERT_FALSE(mgrs.empty());
    const std::optional<tv::tLatLongDeg> back = tv::MGRSToLatLong(mgrs, r);
    ASSERT_TRUE(back.has_value()) << mgrs;
    EXPECT_NEAR(back->latDeg, c.lat, 1e-5) << mgrs;  // within the metre of the digits
    EXPECT_NEAR(back->lonDeg, c.lon, 2e-5) << mgrs;
  }
  // Blanks and lower case are accepted; nonsense is not.
  tv::tDatumRecord r = Datum("WGS84", 18);
  const std::optional<tv::tLatLongDeg> upper = tv::MGRSToLatLong("18SUJ2348706483", r);
  const std::optional<tv::tLatLongDeg> spaced = tv::MGRSToLatLong("18s uj 23487 06483", r);
  ASSERT_TRUE(upper.has_value());
  ASSERT_TRUE(spaced.has_value());
  EXPECT_EQ(upper->latDeg, spaced->latDeg);
  EXPECT_EQ(upper->lonDeg, spaced->lonDeg);
  EXPECT_NEAR(upper->latDeg, 38.8895, 1e-4);
  EXPECT_NEAR(upper->lonDeg, -77.0352, 1e-4);
  // Fewer digits stand for the same square at a coarser step.
  const std::optional<tv::tLatLongDeg> coarse = tv::MGRSToLatLong("18SUJ234064", r);
  ASSERT_TRUE(coarse.has_value());
  EXPECT_NEAR(coarse->latDeg, upper->latDeg, 1e-3);
  // A row letter that does not lie in the band (row A of zone 18 is 1500 km
  // north of the equator, outside band N).
  for (const char* bad : {"", "18", "18S", "61SUJ1234512345", "18IUJ12341234", "18SUJ123",
                          "18SAJ1234512345", "18SUJ12345x2345", "18NUA1234512345"})
    EXPECT_FALSE(tv::MGRSToLatLong(bad, r).has_value()) << bad;
}

}  // namespace
