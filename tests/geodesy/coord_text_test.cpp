/*
 * Checks how angles, distances, azimuths and positions are turned into display text, including
 * padding, rounding and carries. Expected angle texts pass through Deg, because the program's
 * degree sign is a single byte. The longitude range and the program settings are shared state, so
 * a test that changes them puts them back for the tests after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/coord_text.h"
#include "geodesy/grid_reference.h"
#include "geodesy_test_support.h"
#include "shell/settings.h"

namespace {

using tvtest::Datum;

// Test texts are written with "°" standing for the degree byte 0xB0.
std::string Deg(std::string s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The degree sign is two bytes in UTF-8. At the end of the string compare takes just the bytes
    // left, so a lone last byte cannot match.
    if (s.compare(i, 2, "\xC2\xB0") == 0) {
      out += '\xB0';
      // Skips the second byte of the pair.
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The value 45.5083333 is a hair under 45°30.5', so plain rounding to whole minutes would give 30;
// format 4 must show 31. A carried 60 leaves zeros, as 10.999995 gives 11°00.000', while a value
// already taken as whole is padded with a blank, as in 11° 0.000'.
TEST(AngleText, SixFormats) {
  struct Case {
    int format;
    double angle;
    const char* text;
  } cases[] = {
      {0, 45.5083333, "  45.50833°"},
      {1, 45.5083333, " 45°30.500'"},
      {2, 45.5083333, " 45°30'30.00\""},
      {3, 45.5083333, " 46°"},
      {4, 45.5083333, " 45°31'"},
      {5, 45.5083333, " 45°30'30\""},
      // A hair below a whole minute or second shows the whole value, and a
      // display of 60 carries.
      {1, 10.999995, " 11°00.000'"},
      {1, 10.9999999, " 11° 0.000'"},
      {4, 10.9999, " 11°00'"},
      {2, 10.99999999, " 11° 0' 0.00\""},
      {2, 12.5 - 0.000000001, " 12°30' 0.00\""},
      {2, 12.9999988, " 13°00'00.00\""},
      {4, 12.49999, " 12°30'"},
      {5, 45.5, " 45°30'"},
      {5, 45.50833, " 45°30'30\""},
      {1, 77.0375, " 77° 2.250'"},
      {0, 0, "   0.00000°"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tv::AngleText(c.format, c.angle), Deg(c.text)) << c.format << " " << c.angle;
}

TEST(AngleText, HemisphereLettersAndLatLongText) {
  tv::SetLongitude0To360(false);
  EXPECT_EQ(tv::LatLongText(1, 38.9, -77.0375), Deg("N 38°54.000' W 77° 2.250'"));
  EXPECT_EQ(tv::LatText(0, -12.5), Deg("S  12.50000°"));
  EXPECT_EQ(tv::LongText(0, 0), Deg("E   0.00000°"));
  // In the signed range 190 becomes 190 - 360 = -170, shown as W170, while 180 itself stays east.
  EXPECT_EQ(tv::LongText(3, 190), Deg("W170°"));
  EXPECT_EQ(tv::LongText(3, 180), Deg("E180°"));
  tv::SetLongitude0To360(true);
  EXPECT_EQ(tv::LongText(3, -90), Deg("E270°"));
  EXPECT_EQ(tv::LongText(3, 10), Deg("E 10°"));
  // Back to the signed range, which the W 77° expected in the LocationText test depends on.
  tv::SetLongitude0To360(false);
  EXPECT_LE(tv::LatLongText(2, -89.9999, -179.9999).size(), 35u);
  // A position with no latitude (a projection with no inverse there) is
  // shown as such, in every format, rather than cast to an integer.
  for (int format = 0; format <= 5; ++format) {
    EXPECT_NE(tv::LatLongText(format, std::nan(""), 64).find('?'), std::string::npos) << format;
    EXPECT_NE(tv::LatLongText(format, 1e300, 64).find("beyond range"), std::string::npos) << format;
  }
}

// The number of decimals changes with the distance: two below 100 m, one below 1500 m, none from
// there, two again at 5000 m, then kilometres, whole from 25 km. The tiny 0.004 is rounded up to
// 1e-2 and does not show as zero.
TEST(DistanceText, Ranges) {
  struct Case {
    double d;
    const char* text;
  } cases[] = {
      {12.345, "12.35 m"}, {99.994, "99.99 m"}, {100, "100.0 m"},    {1499.94, "1499.9 m"},
      {1500, "1500 m"},    {2499.4, "2499 m"},  {5000, "5000.00 m"}, {9999.991, "9999.99 m"},
      {12000, "12.0 km"},  {24949, "24.9 km"},  {25000, "25 km"},    {123456, "123 km"},
      {0.004, "1e-2 m"},
  };
  for (const Case& c : cases) EXPECT_EQ(tv::DistanceText(c.d), c.text) << c.d;
}

// Each name covers 45 degrees around its direction, so 337 is still NW, just short of 337.5.
// Azimuths are first brought into 0 to 360: -10 becomes 350, and 1e9 leaves 280, which is W.
TEST(CompassPoint, AnyAzimuthIsNormalised) {
  struct Case {
    double az;
    const char* name;
  } cases[] = {{0, "N"},    {350, "N"},    {100, "E"},   {45, "NE"},  {180, "S"},
               {225, "SW"}, {270, "W"},    {315, "NW"},  {337, "NW"}, {-10, "N"},
               {-90, "W"},  {370, "N"},    {720 + 135, "SE"}, {1e9, "W"}};
  for (const Case& c : cases) EXPECT_EQ(tv::CompassPoint(c.az), c.name) << c.az;
}

TEST(LocationText, EachFormat) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 18);
  EXPECT_EQ(tv::LocationText(r, 40, -77, tv::kLocationUTM, 0), "Zone 18  x=329275  y=4429673");
  const std::string mgrs = tv::LocationText(r, 40, -77, tv::kLocationMGRS, 0);
  EXPECT_EQ(mgrs, tv::LatLongToMGRS(r, 40, -77));
  EXPECT_EQ(mgrs.substr(0, 3), "18T");
  EXPECT_EQ(tv::LocationText(r, 40, -77, tv::kLocationShortMGRS, 0), mgrs.substr(3));
  // Longitude 283 is the same meridian as -77 and has to be shown as west.
  EXPECT_EQ(tv::LocationText(r, 40, 283, tv::kLocationLatLong, 1),
            Deg("N 40° 0.000' W 77° 0.000'"));
  // In a one-digit zone the short form drops the "4" and the band letter only.
  tv::tDatumRecord z4 = Datum("WGS84", 4);
  const std::string full = tv::LatLongToMGRS(z4, 21.3, -157.8);
  ASSERT_EQ(full.substr(0, 2), "4Q");
  EXPECT_EQ(tv::LocationText(z4, 21.3, -157.8, tv::kLocationShortMGRS, 0), full.substr(2));
}

TEST(LocationText, FollowsTheSettings) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 18);
  // A copy, since Settings() gives access to the shared settings themselves. The checks are
  // EXPECTs, which do not leave the test on failure, so the restore at the end is still reached.
  tv::ProgramSettings saved = tv::Settings();
  tv::Settings().LocationFormat = 0;
  tv::Settings().LatLongFormat = 2;
  EXPECT_EQ(tv::LocationText(r, 38.9, -77.0375), tv::LatLongText(2, 38.9, -77.0375));
  tv::Settings().LocationFormat = 3;
  EXPECT_EQ(tv::LocationText(r, 40, -77), "Zone 18  x=329275  y=4429673");
  tv::Settings() = saved;
}

}  // namespace
