// The projection text beside a GIS grid as GDAL writes it (ESRI WKT and
// plain WKT of several EPSG systems, a bare transverse Mercator with the
// UTM constants, a non-UTM projection) and the older keyword form: what a
// DEM header can hold is taken out, the rest is named as a problem.
#include <gtest/gtest.h>

#include "core/dem_header.h"
#include "import/grid_projection_text.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using Kind = tv::tGridProjection::Kind;

// Which fields count depends on kind: zone and south are compared for UTM alone, datumIndex for
// every kind but Other. The 0, false and -1 in the Other rows are therefore fillers, while the -1
// of an Unknown row is really checked.
struct Expected {
  Kind kind;
  int zone;
  bool south;
  int datumIndex;
};

void ExpectProjection(const tv::tGridProjection& p, const Expected& e) {
  // Compared as int so that a failure prints plain numbers, with the parser's own problem text
  // beside them.
  EXPECT_EQ(int(p.kind), int(e.kind)) << p.problem;
  if (e.kind == Kind::UTM) {
    EXPECT_EQ(p.zone, e.zone);
    EXPECT_EQ(p.south, e.south);
  }
  if (e.kind != Kind::Other) { EXPECT_EQ(p.datumIndex, e.datumIndex) << p.datumText; }
  // A projection the header cannot hold must come with a reason; Unknown, the result for empty
  // text, is not held to that.
  if (e.kind == Kind::Other) { EXPECT_FALSE(p.problem.empty()); }
}

TEST(GridProjectionText, WktAsGdalWritesIt) {
  if (!tvtest::HaveCommand("gdalsrsinfo")) TV_ORACLE_MISSING() << "GDAL's gdalsrsinfo is not installed";
  struct Case {
    const char* srs;
    Expected want;
  };
  // The bare transverse Mercator must be recognised by its constants: zone 33 has its central
  // meridian at 33 x 6 - 183 = 15, and the false northing of 10000000 marks the southern half. The
  // same UTM zone in feet is refused, since the unit matters as much as the zone.
  const Case cases[] = {
      {"EPSG:26710", {Kind::UTM, 10, false, tv::kDatumNAD27}},
      {"EPSG:26910", {Kind::UTM, 10, false, tv::kDatumNAD83}},
      {"EPSG:32610", {Kind::UTM, 10, false, tv::kDatumWGS84}},
      {"EPSG:32710", {Kind::UTM, 10, true, tv::kDatumWGS84}},
      {"EPSG:32233", {Kind::UTM, 33, false, tv::kDatumWGS72}},
      {"EPSG:4326", {Kind::Geographic, 0, false, tv::kDatumWGS84}},
      {"EPSG:4267", {Kind::Geographic, 0, false, tv::kDatumNAD27}},
      {"+proj=tmerc +lon_0=15 +k=0.9996 +x_0=500000 +y_0=10000000 +datum=WGS84 +units=m",
       {Kind::UTM, 33, true, tv::kDatumWGS84}},
      {"EPSG:3310", {Kind::Other, 0, false, -1}},                   // Albers
      {"+proj=utm +zone=10 +datum=NAD83 +units=us-ft", {Kind::Other, 0, false, -1}},  // feet
  };
  for (const Case& c : cases)
    for (const char* form : {"wkt_esri", "wkt1"}) {
      SCOPED_TRACE(std::string(c.srs) + " as " + form);
      std::string wkt;
      // The single quotes keep a PROJ string with its spaces as one argument, and 2>&1 puts the
      // tool's error text into wkt for the failure message.
      ASSERT_EQ(tvtest::RunCommand(std::string("gdalsrsinfo -o ") + form + " '" + c.srs + "' 2>&1", &wkt), 0) << wkt;
      ExpectProjection(tv::ParseGridProjection(wkt), c.want);
    }
}

TEST(GridProjectionText, MeridiansNoZoneNumberHoldsAreNotUTM) {
  if (!tvtest::HaveCommand("gdalsrsinfo")) TV_ORACLE_MISSING() << "GDAL's gdalsrsinfo is not installed";
  std::string wkt;
  ASSERT_EQ(tvtest::RunCommand("gdalsrsinfo -o wkt1 '+proj=tmerc +lon_0=15 +k=0.9996 +x_0=500000 "
                               "+y_0=10000000 +datum=WGS84 +units=m' 2>&1",
                               &wkt),
            0)
      << wkt;
  const std::string meridian = "\"central_meridian\",15]";
  const std::size_t at = wkt.find(meridian);
  // If GDAL spelled the meridian differently, replace() below would throw on npos; this stops with
  // the WKT shown instead.
  ASSERT_NE(at, std::string::npos) << wkt;
  // Meridians whose zone number is a whole number beyond any int (the
  // last gives 2^31 exactly).
  for (const char* value : {"1e300", "-1e300", "12884901705"}) {
    SCOPED_TRACE(value);
    // Each value is put into a fresh copy, so the position found in the unchanged text stays
    // right.
    std::string changed = wkt;
    changed.replace(at, meridian.size(), "\"central_meridian\"," + std::string(value) + "]");
    const tv::tGridProjection p = tv::ParseGridProjection(changed);
    ExpectProjection(p, {Kind::Other, 0, false, -1});
    // For the last value (12884901705 + 183) / 6 = 2147483648, one past the largest int. The
    // problem must name the meridian, so a refusal for another reason does not pass.
    EXPECT_NE(p.problem.find("central meridian"), std::string::npos) << p.problem;
  }
}

TEST(GridProjectionText, KeywordForm) {
  struct Case {
    const char* text;
    Expected want;
  };
  // The southern half is given in two ways: a negative zone, so -23 is zone 23 south, or a Yshift
  // of 10000000 with a positive zone. -2147483648 is there because its sign cannot be dropped
  // within an int. Empty text is Unknown, but text that starts as WKT and breaks off is Other.
  const Case cases[] = {
      {"Projection UTM\nZone 10\nDatum NAD83\nUnits METERS\n", {Kind::UTM, 10, false, tv::kDatumNAD83}},
      // The PRJ section of an export file: fixed columns, "~" lines between.
      {"Projection    UTM\n~\nZone          15\n~\nDatum         NAD27\n~\nUnits         METERS\n~\nParameters\n~\n",
       {Kind::UTM, 15, false, tv::kDatumNAD27}},
      {"Projection UTM\nZone -23\nDatum WGS84\n", {Kind::UTM, 23, true, tv::kDatumWGS84}},
      {"Projection UTM\nZone 19\nDatum WGS84\nYshift 10000000\n", {Kind::UTM, 19, true, tv::kDatumWGS84}},
      {"Projection GEOGRAPHIC\nDatum WGS84\nUnits DD\n", {Kind::Geographic, 0, false, tv::kDatumWGS84}},
      {"Projection ALBERS\nDatum NAD83\nUnits METERS\n", {Kind::Other, 0, false, -1}},
      {"Projection UTM\nZone 99\nDatum NAD83\n", {Kind::Other, 0, false, -1}},
      {"Projection UTM\nDatum NAD83\n", {Kind::Other, 0, false, -1}},
      {"Projection UTM\nZone 10\nUnits FEET\n", {Kind::Other, 0, false, -1}},
      {"Projection UTM\nZone -2147483648\nDatum NAD83\n", {Kind::Other, 0, false, -1}},
      {"", {Kind::Unknown, 0, false, -1}},
      {"PROJCS[\"broken", {Kind::Other, 0, false, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectProjection(tv::ParseGridProjection(c.text), c.want);
  }
}

}  // namespace
