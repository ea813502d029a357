/*
 * Drives the position entry and the zone and datum dialog without any window, on two levels. Some
 * tests build the field list with LatLongDialogFields, change single values and pass it to
 * ReadLatLongFields. Others install a scripted or batch session that answers the dialogs opened by
 * GetLatLong and EditUTMZoneAndDatum. Fields are found by name and choices compared as text, so
 * both must be spelled exactly, down to the blank that ends "W (-) ". The 0 to 360 longitude
 * setting outlasts a call, which is why two tests switch it off explicitly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/coord_text.h"
#include "geodesy/latlong_entry.h"
#include "geodesy/projection_params.h"
#include "geodesy_test_support.h"
#include "shell/batch_session.h"
#include "support/scripted_session.h"

namespace {

using tvtest::Datum;

// The degree boxes hold magnitudes and the choice beside them gives the sign, so 30 with "S (-)"
// becomes -30.
TEST(GetLatLong, ThirtySouthTwentyEast) {
  tv::ScriptedSession s;
  s.ExpectDialog(tv::kLatLongDialog, {{"Lat deg", "30"}, {"Latitude", "S (-)"},
                                      {"Long deg", "20"}, {"Longitude", "E (+)"}});
  tv::ScopedSession scope(s);
  double lat = 1, lon = 2;
  ASSERT_TRUE(tv::GetLatLong("Position", lat, lon));
  EXPECT_EQ(lat, -30);
  EXPECT_EQ(lon, 20);
  EXPECT_TRUE(s.Done());
}

TEST(GetLatLong, StartsFromTheGivenPosition) {
  // With the setting off, longitudes are shown from -180 to 180: 200 becomes 200 - 360 = -100 and
  // appears as 100 with the west choice.
  tv::SetLongitude0To360(false);
  auto f = tv::LatLongDialogFields("Where", -12.25, 200, nullptr);
  EXPECT_EQ(tv::FieldValue(f, "Caption"), "Where");
  EXPECT_EQ(tv::FieldValue(f, "Page"), "Lat/Long");
  EXPECT_EQ(tv::FieldValue(f, "Lat deg"), "12.25000");
  EXPECT_EQ(tv::FieldValue(f, "Latitude"), "S (-)");
  EXPECT_EQ(tv::FieldValue(f, "Long deg"), "100.00000");  // 200 is replaced by -100
  EXPECT_EQ(tv::FieldValue(f, "Longitude"), "W (-) ");
  EXPECT_EQ(tv::FieldValue(f, "Lat min"), "");
  f = tv::LatLongDialogFields("Where", 95, 10, nullptr);
  // A starting latitude beyond 90 cannot be shown and is replaced by 45.
  EXPECT_EQ(tv::FieldValue(f, "Lat deg"), "45.00000");
}

// The first case works out as 38 + 53 / 60 + 24 / 3600 = 38.89 and 77 + 2 / 60 + 15 / 3600 =
// 77.0375. Empty boxes count as 0. With the wide range on, 270 is accepted and returned as 270 -
// 360 = -90, while 361 is still refused. The last case has a letter O in place of a zero.
TEST(GetLatLong, DegreesMinutesSecondsAndTheValidityRules) {
  struct Case {
    const char *deg, *min, *sec, *ldeg, *lmin, *lsec, *wide;
    bool ok;
    double lat, lon;
  } cases[] = {
      {"38", "53", "24", "77", "2", "15", "0", true, 38.89, 77.0375},
      {"", "", "", "", "", "", "0", true, 0, 0},
      {"91", "", "", "0", "", "", "0", false, 0, 0},
      {"89", "61", "", "0", "", "", "0", false, 0, 0},
      {"89", "59", "61", "0", "", "", "0", false, 0, 0},
      {"90", "0", "1", "0", "", "", "0", false, 0, 0},
      {"10", "", "", "181", "", "", "0", false, 0, 0},
      {"10", "", "", "270", "", "", "1", true, 10, -90},
      {"10", "", "", "361", "", "", "1", false, 0, 0},
      {"1O", "", "", "0", "", "", "0", false, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from 0, 0 preselects north and east, so accepted values come back positive unless
    // the wide range folds them. With no datum the list opens on the Lat/Long page.
    std::vector<tv::DialogField> f = tv::LatLongDialogFields("x", 0, 0, nullptr);
    tv::SetFieldValue(f, "Lat deg", c.deg);
    tv::SetFieldValue(f, "Lat min", c.min);
    tv::SetFieldValue(f, "Lat sec", c.sec);
    tv::SetFieldValue(f, "Long deg", c.ldeg);
    tv::SetFieldValue(f, "Long min", c.lmin);
    tv::SetFieldValue(f, "Long sec", c.lsec);
    tv::SetFieldValue(f, "Longitude 0-360", c.wide);
    double lat = 0, lon = 0;
    EXPECT_EQ(tv::ReadLatLongFields(f, nullptr, lat, lon), c.ok) << c.deg << " " << c.ldeg;
    // After a refused entry the position is not looked at, so the zeros in those cases are only
    // fillers.
    if (c.ok) {
      EXPECT_NEAR(lat, c.lat, 1e-9);
      EXPECT_NEAR(lon, c.lon, 1e-9);
    }
  }
  // The cases vary the 0 to 360 choice, so the shared setting is left off for whatever runs next.
  tv::SetLongitude0To360(false);
}

// The first call uses up three script steps: a refused 95, the message, and a second dialog with
// 45. The longitude is not answered and keeps its prefilled 20. The last step, with false, closes
// the dialog of the second call.
TEST(GetLatLong, InvalidEntryIsAskedAgain) {
  tv::ScriptedSession s;
  s.ExpectDialog(tv::kLatLongDialog, {{"Lat deg", "95"}})
      .ExpectInfo("Invalid position")
      .ExpectDialog(tv::kLatLongDialog, {{"Lat deg", "45"}, {"Latitude", "N (+)"}})
      .ExpectDialog(tv::kLatLongDialog, {}, false);
  tv::ScopedSession scope(s);
  double lat = 10, lon = 20;
  ASSERT_TRUE(tv::GetLatLong("Position", lat, lon));
  EXPECT_EQ(lat, 45);
  EXPECT_EQ(lon, 20);
  // Closing without OK leaves the position alone.
  EXPECT_FALSE(tv::GetLatLong("Position", lat, lon));
  EXPECT_EQ(lat, 45);
  EXPECT_TRUE(s.Done());
}

// The stored answer would be just as invalid on every repeat, so asking again could never end; the
// call has to throw instead.
TEST(GetLatLong, ABatchSessionDoesNotLoopOnAnInvalidAnswer) {
  tv::BatchSession b;
  b.SetAnswer("Latitude/Longitude.Lat deg", "95");
  tv::ScopedSession scope(b);
  double lat = 0, lon = 0;
  EXPECT_ANY_THROW(tv::GetLatLong("Position", lat, lon));
}

TEST(GetLatLong, GridPagesNeedADatumAndAreReadOnIt) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 18);
  // Passing a datum makes the list open on the UTM page with the zone of the record.
  auto f = tv::LatLongDialogFields("x", 40, -77, &r);
  EXPECT_EQ(tv::FieldValue(f, "Page"), "UTM");
  EXPECT_EQ(tv::FieldValue(f, "Zone"), "18");
  double lat = 0, lon = 0;
  // The prefilled UTM page gives the position back.
  ASSERT_TRUE(tv::ReadLatLongFields(f, &r, lat, lon));
  EXPECT_NEAR(lat, 40, 1e-6);
  EXPECT_NEAR(lon, -77, 1e-6);
  // The typed zone decides, although the record was made for zone 18.
  tv::SetFieldValue(f, "Zone", "34");
  tv::SetFieldValue(f, "Easting", "259583.222");
  // South of the equator northings count from 10,000,000 m, so this point lies 3,754,111.955 m
  // south of it. The "S (-)" choice below is needed to read it that way.
  tv::SetFieldValue(f, "Northing", "6245888.045");
  tv::SetFieldValue(f, "UTM latitude", "S (-)");
  ASSERT_TRUE(tv::ReadLatLongFields(f, &r, lat, lon));
  EXPECT_NEAR(lat, -33.9, 1e-7);
  EXPECT_NEAR(lon, 18.4, 1e-7);
  // Zones run from 1 to 60. The other boxes still hold good values, so the zone alone causes the
  // refusal.
  tv::SetFieldValue(f, "Zone", "61");
  EXPECT_FALSE(tv::ReadLatLongFields(f, &r, lat, lon));

  tv::SetFieldValue(f, "Page", "MGRS");
  tv::SetFieldValue(f, "MGRS", "18SUJ2348706483");
  ASSERT_TRUE(tv::ReadLatLongFields(f, &r, lat, lon));
  EXPECT_NEAR(lat, 38.8895, 1e-4);
  // With this set, the four part boxes are read and the whole reference, still filled with
  // 18SUJ2348706483, is ignored.
  tv::SetFieldValue(f, "MGRS parts", "1");
  tv::SetFieldValue(f, "MGRS zone", "34H");
  tv::SetFieldValue(f, "MGRS square", "BH");
  // The same point as on the UTM page: easting 259583 and northing 6245888 without their 100 km
  // digits, which the letters BH replace.
  tv::SetFieldValue(f, "MGRS easting", "59583");
  tv::SetFieldValue(f, "MGRS northing", "45888");
  ASSERT_TRUE(tv::ReadLatLongFields(f, &r, lat, lon));
  EXPECT_NEAR(lat, -33.9, 1e-5);
  EXPECT_NEAR(lon, 18.4, 1e-5);
  // Without a datum the grid pages give no position.
  EXPECT_FALSE(tv::ReadLatLongFields(f, nullptr, lat, lon));
}

TEST(GetLatLong, RadiansForm) {
  tv::ScriptedSession s;
  s.ExpectDialog(tv::kLatLongDialog, {{"Lat deg", "30"}, {"Latitude", "N (+)"},
                                      {"Long deg", "60"}, {"Longitude", "W (-) "}});
  tv::ScopedSession scope(s);
  // Both start in radians too, and the result must replace them: 60 degrees west becomes -60 *
  // kDegToRad.
  double lat = 0.1, lon = 0.2;
  ASSERT_TRUE(tv::GetLatLongRadians("Position", lat, lon));
  EXPECT_NEAR(lat, 30 * tv::kDegToRad, 1e-15);
  EXPECT_NEAR(lon, -60 * tv::kDegToRad, 1e-15);
}

// A zone that is no number or lies outside 1 to 60 keeps the old one, while the hemisphere and
// datum from the same dialog are still taken over. Blanks inside the number are dropped, so " 1 7"
// is 17.
TEST(EditUTMZoneAndDatum, ReadsTheDialog) {
  struct Case {
    char h;
    const char *zoneIn, *hemiIn, *datumIn;
    char hOut;
    int zoneOut;
    const char* datumOut;
  } cases[] = {
      {'N', " 1 7", "Southern", "NAS-C", 'S', 17, "NAS-C"},
      {'S', "abc", "Northern", "PUR", 'N', 12, "PUR"},
      {'N', "0", "Northern", "WGS84", 'N', 12, "WGS84"},
      {'N', "61", "Northern", "WGS84", 'N', 12, "WGS84"},
  };
  for (const Case& c : cases) {
    tv::ScriptedSession s;
    s.ExpectDialog(tv::kProjectionParamsDialog,
                   {{"UTM Zone", c.zoneIn}, {"Hemisphere", c.hemiIn}, {"Datum", c.datumIn}});
    tv::ScopedSession scope(s);
    char h = c.h;
    // No case enters 12, so finding it afterwards means that the typed zone was refused.
    int zone = 12;
    std::string code = "WGS84";
    tv::EditUTMZoneAndDatum(h, zone, code);
    EXPECT_EQ(h, c.hOut);
    EXPECT_EQ(zone, c.zoneOut);
    EXPECT_EQ(code, c.datumOut);
    ASSERT_FALSE(s.dialogFieldsSeen.empty());
  }
  // What the dialog is given.
  tv::ScriptedSession s;
  s.ExpectDialog(tv::kProjectionParamsDialog, {}, false);
  tv::ScopedSession scope(s);
  // Neither N nor S: the dialog then offers Southern, as the expected list below shows, but
  // closing it must leave the X alone.
  char h = 'X';
  int zone = 18;
  std::string code = "NAS-C";
  tv::EditUTMZoneAndDatum(h, zone, code);
  EXPECT_EQ(h, 'X');  // closed without OK: nothing changes
  // The script records each field as dialog name, dot, field name, equals sign and value, in the
  // order the dialog was given them.
  std::vector<std::string> expected = {"Pick Projection Parameters.Datum=NAS-C",
                                       "Pick Projection Parameters.UTM Zone=18",
                                       "Pick Projection Parameters.Hemisphere=Southern"};
  EXPECT_EQ(s.dialogFieldsSeen, expected);
  // The central meridian -75 with 3 degrees to either side. The degree sign is the single byte B0,
  // not its two-byte UTF-8 form.
  EXPECT_EQ(tv::ZoneSpanText(18), "-78 to -72\xB0");
  // A typed number that is not a zone has no span (and no overflow).
  for (int z : {0, 61, -5, 2147483647, -2147483647 - 1}) EXPECT_EQ(tv::ZoneSpanText(z), "") << z;
}

}  // namespace
