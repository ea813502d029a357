/*
 * Covers SetUpGeometry, which turns a raw header into spacings in metres, extents, a corner
 * position and a datum ready for use. Each test fills in a header, runs the set-up and then looks
 * at the dataset, the changed header, the session log or the global settings. The set-up writes
 * back into the header: it can replace the datum index and move the corner. The tests therefore
 * also check that a second run does not shift the corner again, and that fractions of a metre
 * survive the shift.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core_test_support.h"

namespace {

using tvtest::CoreTest;

class SetUpGeometryTest : public CoreTest {};

// A geographic header: corner and spacing in the given units.
tv::tDEMHeader Geographic(int xyUnits, int spacing, int cols, int rows, double lat, double lon,
                          int datum) {
  tv::tDEMHeader h = tv::NewDEMHeader();
  h.GridKind = tv::kLatLongBasedGrid;
  h.XYUnits = std::uint8_t(xyUnits);
  h.SpacingX = h.SpacingY = std::uint8_t(spacing);
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  // The unit must be an angle, since other units give 0 here and would put the corner at 0, 0. For
  // arc seconds, latitude 40 becomes 144000.
  const double perDegree = tv::XYUnitsPerDegree(xyUnits);
  h.SWCornerX = std::int32_t(std::lround(lon * perDegree));
  h.SWCornerY = std::int32_t(std::lround(lat * perDegree));
  h.DatumIndex = std::uint8_t(datum);
  // The small step east moves the point inside the grid, so a west edge lying on a zone boundary,
  // such as -120, takes the zone that the grid covers.
  h.UTMZone = std::uint8_t(tv::UTMZoneOfLongitude(lon + 0.1));
  return h;
}

TEST_F(SetUpGeometryTest, UnitsDatumRuleAndSpacings) {
  // A tolerance of -1 skips the spacing checks and a line count of -1 skips the log check, for
  // rows that are there just for the datum rule.
  struct Case {
    const char* what;
    tv::tDEMHeader header;
    int expectedDatum;
    double xSpacing, ySpacing, tolerance;
    int mapSpacingLines;
  };
  tv::tDEMHeader feet = tv::NewDEMHeader();
  feet.ColCount = feet.RowCount = 10;
  feet.XYUnits = 5;
  feet.ZUnits = tv::kZFeet;
  feet.SpacingX = feet.SpacingY = 100;
  feet.DatumIndex = tv::kDatumWGS84;
  feet.SWCornerX = 400000;
  feet.SWCornerY = 3700000;
  // The copy keeps the corner, the datum and the elevation unit of the feet grid; only the
  // horizontal unit and spacing differ.
  tv::tDEMHeader km = feet;
  km.XYUnits = 3;
  km.SpacingX = km.SpacingY = 2;
  // The projected grids are plain products: 100 * 0.3048 = 30.48 and 2 * 1000 = 2000. The
  // half-degree grid gets measured spacings and four log lines, whereas the ten-degree grid uses
  // 111000 m per degree, with the cosine of its middle latitude 35 for the columns, and logs none.
  // That grid also keeps datum 1, so the coarse rule does not reach spacings given in degrees.
  const Case cases[] = {
      {"feet grid", feet, 1, 30.48, 30.48, 1e-9, 0},
      {"km grid", km, 1, 2000, 2000, 1e-9, 0},
      {"half degree", Geographic(1, 15, 121, 121, 40, -112, 1), 1, 355.3, 463.2, 3, 4},
      {"ten degrees", Geographic(7, 1, 11, 11, 30, -120, 1),
       1, std::cos(35 * tv::kDegToRad) * 111000, 111000, 1e-6, 0},
      {"one arc minute", Geographic(2, 1, 61, 61, 40, -112, 1), 4, 0, 0, -1, -1},
      {"30 arc seconds", Geographic(1, 30, 61, 61, 40, -112, 2), 4, 0, 0, -1, -1},
      {"3 arc seconds", Geographic(1, 3, 61, 61, 40, -112, 1), 1, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    tv::tDEMDataSet dem;
    dem.DEMHeader = c.header;
    // The cases share one session log, so the lines of earlier cases have to be subtracted.
    const int before = CountLogged("Map spacing");
    dem.SetUpGeometry();
    EXPECT_EQ(dem.DEMHeader.DatumIndex, c.expectedDatum) << c.what;
    if (c.tolerance >= 0) {
      EXPECT_NEAR(dem.XSpacingM, c.xSpacing, c.tolerance) << c.what;
      EXPECT_NEAR(dem.YSpacingM, c.ySpacing, c.tolerance) << c.what;
      EXPECT_NEAR(dem.DiagSpacingM, std::hypot(dem.XSpacingM, dem.YSpacingM), 1e-9);
    }
    if (c.mapSpacingLines >= 0) {
      EXPECT_EQ(CountLogged("Map spacing") - before, c.mapSpacingLines) << c.what;
    }
  }
}

TEST_F(SetUpGeometryTest, FeetDEMReportsMetres) {
  tv::tDEMDataSet dem;
  dem.DEMHeader.ColCount = dem.DEMHeader.RowCount = 2;
  dem.DEMHeader.ZUnits = tv::kZFeet;
  ASSERT_TRUE(dem.AllocateGrid());
  dem.SetZ(0, 0, 1000);
  dem.SetUpGeometry();
  EXPECT_TRUE(dem.ElevIsLength);
  EXPECT_NEAR(dem.ElevAtCell(0, 0), 304.8, 1e-9);
}

TEST_F(SetUpGeometryTest, HalfDegreeGridLogsItsFourEdges) {
  tv::tDEMDataSet dem;
  dem.DEMHeader = Geographic(1, 15, 121, 121, 40, -112, 1);
  dem.SetUpGeometry();
  const auto log = Log();
  std::vector<std::string> spacing;
  // The first 19 characters hold the padded label, which leaves out the measured distance that
  // follows it.
  for (const auto& l : log)
    if (l.rfind("Map spacing", 0) == 0) spacing.push_back(l.substr(0, 19));
  EXPECT_EQ(spacing, (std::vector<std::string>{"Map spacing, Top:  ", "Map spacing, Bott: ",
                                               "Map spacing, Left: ", "Map spacing, Right:"}));
  // The degree sign is the single byte B0, not its two-byte UTF-8 form. The size comes from 120
  // steps of 15 arc seconds, which is 0.5 degrees.
  EXPECT_TRUE(Logged("Map size (\xB0)   0.500x0.500"));
  EXPECT_DOUBLE_EQ(dem.LatExtent, 0.5);
  EXPECT_DOUBLE_EQ(dem.SWLat, 40);
  EXPECT_DOUBLE_EQ(dem.SWLong, -112);
}

TEST_F(SetUpGeometryTest, NAD27CornerShiftsOnceIntoTheWorkingDatum) {
  tv::tDEMDataSet dem;
  // A reference into the dataset, so the reads below see the corner as SetUpGeometry left it.
  tv::tDEMHeader& h = dem.DEMHeader;
  h.ColCount = h.RowCount = 10;
  h.DatumIndex = tv::kDatumNAD27;
  h.UTMZone = 11;
  h.SWCornerX = 400000;
  h.SWCornerY = 3700000;
  dem.SetUpGeometry();
  EXPECT_TRUE(Logged("DEM datum transformed, from NAS-C to WGS84"));
  EXPECT_FALSE(dem.ShiftPending);
  const double moved = std::hypot(h.SWCornerX - 400000.0, h.SWCornerY - 3700000.0);
  // The bounds are wide on purpose: they prove that a datum-sized shift took place without fixing
  // its exact length.
  EXPECT_GT(moved, 20);
  EXPECT_LT(moved, 400);
  // The header still names the old datum after the shift. ShiftPending is thus what tells a later
  // run that the corner has already moved; losing it would add the shift a second time.
  EXPECT_EQ(h.DatumCode(), "NAS-C");
  EXPECT_EQ(h.DatumIndex, tv::kDatumNAD27);
  // Holds copies of the corner values, so the comparison after the second run is with the state
  // before it.
  const auto corner = std::pair{h.SWCornerX, h.SWCornerY};
  dem.SetUpGeometry();
  EXPECT_EQ(CountLogged("DEM datum transformed"), 1);
  EXPECT_EQ(std::pair(h.SWCornerX, h.SWCornerY), corner);
}

TEST_F(SetUpGeometryTest, WorkingDatumNeedsNoShift) {
  tv::tDEMDataSet dem;
  dem.DEMHeader = Geographic(1, 3, 11, 11, 40, -112, 1);
  dem.SetUpGeometry();
  EXPECT_EQ(CountLogged("DEM datum transformed"), 0);
  EXPECT_EQ(dem.DEMHeader.Hemisphere, 'N');
  EXPECT_EQ(dem.SWHemisphere, 'N');
  EXPECT_EQ(dem.DEMHeader.SWSquareID.size(), 2u);
  // The index is the number of whole 100 km in the easting: one near 414600 m gives 4.
  EXPECT_EQ(dem.SW100kmX, int(dem.SWEasting / 100000));
}

TEST_F(SetUpGeometryTest, OneColumnAndOneRowGridsStayFinite) {
  // A single column or row has no step to measure, so dividing an extent by the count less one
  // would be 0 / 0. The spacings must still come out positive and finite for geographic and
  // projected grids alike.
  for (auto [cols, rows] : {std::pair{1, 5}, {5, 1}, {1, 1}}) {
    for (bool geographic : {true, false}) {
      tv::tDEMDataSet dem;
      if (geographic) {
        dem.DEMHeader = Geographic(1, 3, cols, rows, 40, -112, 1);
      } else {
        dem.DEMHeader.ColCount = std::int16_t(cols);
        dem.DEMHeader.RowCount = std::int16_t(rows);
        dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
        dem.DEMHeader.SWCornerX = 400000;
        dem.DEMHeader.SWCornerY = 3700000;
      }
      dem.SetUpGeometry();
      EXPECT_TRUE(std::isfinite(dem.XSpacingM) && dem.XSpacingM > 0) << cols << "x" << rows;
      EXPECT_TRUE(std::isfinite(dem.YSpacingM) && dem.YSpacingM > 0) << cols << "x" << rows;
      EXPECT_TRUE(std::isfinite(dem.LatExtent) && std::isfinite(dem.LongExtent));
    }
  }
}

TEST_F(SetUpGeometryTest, DisplaySettingsFollowTheDatumKind) {
  // The start values differ from the expected ones, so a set-up that leaves the settings alone
  // would fail.
  tv::Settings().MapGridKind = 0;
  tv::Settings().LocationFormat = 3;
  tv::tDEMDataSet sphere;
  // One arc minute is coarse enough for the datum to become 4, and it is that datum, not the 1
  // passed in, that decides the display settings.
  sphere.DEMHeader = Geographic(2, 1, 61, 61, 40, -112, 1);
  sphere.SetUpGeometry();
  EXPECT_EQ(tv::Settings().MapGridKind, 1);
  EXPECT_EQ(tv::Settings().LocationFormat, 0);
  // A default header is rectangular. It has no place on the globe, so the conversion to latitude
  // and longitude gives 0 for both.
  tv::tDEMDataSet rect;
  rect.DEMHeader.ColCount = rect.DEMHeader.RowCount = 3;
  rect.SetUpGeometry();
  EXPECT_EQ(tv::Settings().LocationFormat, 2);
  const auto [lat, lon] = rect.GridToLatLong({1, 1});
  EXPECT_EQ(lat, 0);
  EXPECT_EQ(lon, 0);
}

}  // namespace

namespace {

using tvtest::CoreTest;

class SubMetreCornerTest : public CoreTest {};

// A 1 m grid on a NAD27 corner at x.7: the shift into the working datum
// keeps the corner to the decimetre, the grid points to a tenth of a cell.
TEST_F(SubMetreCornerTest, ShiftedCornerKeepsATenthOfTheSpacing) {
  tv::tDEMDataSet dem;
  tv::tDEMHeader& h = dem.DEMHeader;
  h.ColCount = h.RowCount = 10;
  h.DatumIndex = tv::kDatumNAD27;
  h.UTMZone = 11;
  h.XYUnits = tv::kXYMeters;
  h.SpacingX = h.SpacingY = 1;
  // The corner unit is chosen before the corner is stored, so that 400000.7 m can be held as the
  // whole number 4000007.
  h.CornerUnits = tv::kCornerDecimetres;
  ASSERT_TRUE(tv::SetProjectedCornerM(h, 400000.7, 3700000.7));
  tv::tDEMDataSet reference;
  reference.DEMHeader = h;
  reference.DEMHeader.SpacingX = reference.DEMHeader.SpacingY = 30;  // a shift in whole metres
  dem.SetUpGeometry();
  EXPECT_EQ(h.CornerUnits, tv::kCornerDecimetres);
  // The exact shifted position, from the unrounded conversion.
  tv::tDatumRecord nad27, wgs84;
  // The expected corner is worked out step by step in doubles: from UTM to latitude and longitude
  // on the old datum, across to the new one, and back to UTM.
  tv::DefineDatum("NAS-C", 11, nad27);
  tv::DefineDatum("WGS84", 11, wgs84);
  const tv::tLatLongDeg onNad27 = tv::UTMToLatLong('N', nad27, {400000.7, 3700000.7});
  const tv::tLatLongDeg onWgs84 = tv::MolodenskyShift(onNad27, nad27, wgs84);
  const auto [e, n] = tv::LatLongToUTM(wgs84, onWgs84);
  // Rounding to a decimetre is off by at most half of one, hence 0.05.
  EXPECT_NEAR(tv::CornerEastingM(h), e, 0.05);
  EXPECT_NEAR(tv::CornerNorthingM(h), n, 0.05);
  // Nine steps of 1 m from the corner; the corner's rounding carries over unchanged and does not
  // grow with the distance.
  const auto [ge, gn] = dem.GridToProjected({9, 9});
  EXPECT_NEAR(ge, e + 9, 0.05);
  EXPECT_NEAR(gn, n + 9, 0.05);
}

TEST_F(SubMetreCornerTest, CentimetreGridStepsInMetres) {
  tv::tDEMDataSet dem;
  tv::tDEMHeader& h = dem.DEMHeader;
  h.ColCount = h.RowCount = 5;
  h.DatumIndex = tv::kDatumWGS84;
  h.UTMZone = 11;
  h.XYUnits = tv::kXYCentimetres;
  h.SpacingX = h.SpacingY = 25;
  h.CornerUnits = tv::kCornerCentimetres;
  // In centimetres the northing is 400000037, which still fits the 32-bit corner field.
  ASSERT_TRUE(tv::SetProjectedCornerM(h, 500000.13, 4000000.37));
  dem.SetUpGeometry();
  EXPECT_DOUBLE_EQ(dem.XSpacingM, 0.25);
  // Four steps of 0.25 m add exactly one metre to each coordinate of the corner, so a spacing
  // taken as 25 m would be far off.
  const auto [e, n] = dem.GridToProjected({4, 4});
  EXPECT_NEAR(e, 500001.13, 1e-6);
  EXPECT_NEAR(n, 4000001.37, 1e-6);
  EXPECT_EQ(tv::XYUnitName(h.XYUnits), " cm");
}

}  // namespace
