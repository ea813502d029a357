/*
 * Checks the map projections on worked points, at the edges of their maps, and through the files
 * that store them. A projection's record is filled first, SetUp then derives the constants, and
 * Forward, Inverse and DistanceKm work from those; the record tests encode, save and reload it.
 * Where the program asks the user something, a scripted session holding the replies takes the
 * place of the shared one for that time. The last tests read the state-plane table, whole and with
 * damaged bytes.
 */
#include <gtest/gtest.h>

#include "shell/paths.h"

#include <cmath>
#include <cstring>

#include "geodesy/dbase_table.h"
#include "geodesy/map_projection.h"
#include "geodesy/state_plane.h"
#include "shell/log.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Rounded to 11 decimals, about 3e-12 above pi/180 in relative terms. At 40 degrees that is some
// 2e-12 rad, which matters beside tolerances of 1e-12.
constexpr double kDeg = 0.01745329252;

tv::tMapProjection Projection(int type, double lon0Deg = 0, double lat0Deg = 0) {
  tv::tMapProjection p;
  p.rec.type = std::uint8_t(type);
  p.rec.lambda0 = lon0Deg * kDeg;
  p.rec.phi0 = lat0Deg * kDeg;
  p.SetUp(640, 480);
  return p;
}

TEST(MapProjection, WorkedPoints) {
  std::optional<tv::tEastNorthM> xy;
  tv::tMapProjection albers;
  albers.SetUp(640, 480);
  ASSERT_TRUE(xy = albers.Forward({23 * kDeg, -96 * kDeg}));
  EXPECT_NEAR(xy->eastingM, 0, 1e-6);
  EXPECT_NEAR(xy->northingM, 0, 1e-6);

  tv::tMapProjection utm = Projection(tv::kProjUTM, -75);
  ASSERT_TRUE(xy = utm.Forward({0, -75 * kDeg}));
  EXPECT_NEAR(xy->eastingM, 500000, 1e-6);
  EXPECT_NEAR(xy->northingM, 0, 1e-6);
  ASSERT_TRUE(xy = utm.Forward({-10 * kDeg, -76 * kDeg}));
  EXPECT_LT(xy->northingM, 0);  // no 10 000 000 for the south

  // The helper leaves the origin at 0, 0, so these values show that SetUp brings in the grid's own
  // origin, false coordinates and ellipsoid for this type.
  tv::tMapProjection grid = Projection(tv::kProjNationalGrid);
  ASSERT_TRUE(xy = grid.Forward({49 * kDeg, -2 * kDeg}));
  EXPECT_NEAR(xy->eastingM, 400000, 1e-6);
  EXPECT_NEAR(xy->northingM, -100000, 1e-6);
  EXPECT_NEAR(grid.rec.a, 6377563.396, 1e-9);

  tv::tMapProjection vdg = Projection(tv::kProjVanDerGrinten, 10);
  ASSERT_TRUE(xy = vdg.Forward({0, 40 * kDeg}));
  EXPECT_EQ(xy->northingM, 0);
  // On the equator the van der Grinten x is R times the longitude difference. With 40 - 10 = 30
  // degrees and a globe scale of 0.4 at this screen size, that is about 0.2094.
  EXPECT_NEAR(xy->eastingM, 0.4 * 30 * kDeg, 1e-12);
  ASSERT_TRUE(xy = vdg.Forward({30 * kDeg, 10 * kDeg}));
  EXPECT_EQ(xy->eastingM, 0);
}

TEST(MapProjection, HiddenPointsGiveTheNotShownValue) {
  struct Case {
    int type;
    // In degrees, with longitude first, although Forward takes latitude first.
    double lon, lat, lat0;
  } cases[] = {
      {tv::kProjMercator, 0, 89.99, 0},
      {tv::kProjMiller, 0, -89.99, 0},
      {tv::kProjOrthographic, 180, 0, 0},        // the far side
      {tv::kProjGnomonic, 90, 0, 0},             // on the horizon
      {tv::kProjCassini, 120, 0, 0},
      {tv::kProjPolarStereographic, 0, 80, 70},  // never shown
      {tv::kProjLambertConformal, 0, -90, 23},   // the far pole of the cone
  };
  for (const Case& c : cases) {
    tv::tMapProjection p = Projection(c.type, 0, c.lat0);
    if (c.type == tv::kProjLambertConformal) p.rec.lambda0 = 0;
    EXPECT_FALSE(p.Forward({c.lat * kDeg, c.lon * kDeg}).has_value()) << tv::ProjectionName(c.type);
  }
}

// Each point lies just past an edge of its map, in units of R. The orthographic disc has radius 1
// and hypot(0.8, 0.8) is 1.13; the azimuthal equal area ends at 2; Mollweide reaches 1.414 up and
// 2.828 across; Hammer, drawn at 1/sqrt(2), reaches 2. The van der Grinten circle has radius pi,
// and 3, 3 lies 4.24 out though either coordinate alone would fit. The sinusoidal equator ends at
// pi and the equal-area cylinder at height 1.
TEST(MapProjection, InverseSaysWhenAPointIsOffTheMap) {
  struct Case {
    int type;
    double x, y;  // in units of the globe scale R
  } cases[] = {
      {tv::kProjOrthographic, 0.8, 0.8},      // outside the disc
      {tv::kProjLambertAzimuthal, 2.1, 0},
      {tv::kProjMollweide, 0, 1.5},
      {tv::kProjMollweide, 2.9, 0},
      {tv::kProjHammer, 2.1, 0},
      {tv::kProjVanDerGrinten, 3, 3},
      {tv::kProjSinusoidal, 3.5, 0},
      {tv::kProjCylindricalEqualArea, 0, 1.3},
  };
  for (const Case& c : cases) {
    tv::tMapProjection p = Projection(c.type);
    EXPECT_FALSE(p.Inverse({c.x * p.rec.R, c.y * p.rec.R}).has_value())
        << tv::ProjectionName(c.type);
  }
}

// Parallels at -30 and 30 degrees give a cone constant of 0: the cone has become a cylinder, and
// formulas that divide by the constant break down. With both parallels at 40, the two-parallel
// Lambert formula is 0/0, and its limit, sin(40) = 0.6428, must come out instead.
TEST(MapProjection, DegenerateConesAreRefusedOrTakeTheirLimit) {
  for (int type : {int(tv::kProjAlbers), int(tv::kProjLambertConformal)}) {
    tv::tMapProjection p;
    p.rec.type = std::uint8_t(type);
    p.rec.phi1 = -30 * kDeg;
    p.rec.phi2 = 30 * kDeg;
    p.SetUp(640, 480);
    EXPECT_FALSE(p.Usable());
    EXPECT_NE(p.Problem().find("symmetric"), std::string::npos);
    EXPECT_FALSE(p.Forward({0, 0}).has_value());

    // The same object is corrected and set up again, so the second SetUp must also clear the
    // earlier problem.
    p.rec.phi1 = p.rec.phi2 = 40 * kDeg;
    p.SetUp(640, 480);
    ASSERT_TRUE(p.Usable());
    EXPECT_NEAR(p.rec.n, std::sin(40 * kDeg), 1e-12);
  }
}

// The usual ellipsoidal Albers formula holds a logarithm divided by 2e, which is 0/0 at e = 0,
// while its limit is finite. The round trip shows that the limit was reached in both directions.
TEST(MapProjection, ZeroEccentricityIsTheSphere) {
  // "Other" with e = 0: the ellipsoid formulas must reach their limit, not
  // divide by zero.
  for (int type : {int(tv::kProjAlbers), int(tv::kProjLambertConformal),
                   int(tv::kProjMercatorEllipsoidal)}) {
    tv::tMapProjection p;
    p.rec.type = std::uint8_t(type);
    p.rec.ellipsoid = tv::kEllipsoidOther;
    p.rec.a = 1;
    p.rec.e2 = 0;
    p.rec.e = 0;
    p.SetUp(640, 480);
    ASSERT_TRUE(p.Usable()) << p.Problem();
    const std::optional<tv::tEastNorthM> xy = p.Forward({35 * kDeg, -80 * kDeg});
    ASSERT_TRUE(xy.has_value());
    ASSERT_TRUE(std::isfinite(xy->eastingM) && std::isfinite(xy->northingM));
    const std::optional<tv::tLatLongRad> back = p.Inverse(*xy);
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->latRad, 35 * kDeg, 1e-12);
    EXPECT_NEAR(back->lonRad, -80 * kDeg, 1e-12);
  }
}

TEST(MapProjection, OtherEllipsoidIsAskedInThreeBoxes) {
  tv::ScriptedSession s;
  s.ExpectInput("a (equatorial radius)", "6378000")
      .ExpectInput("e (eccentricity)", "0.08")
      .ExpectInput("e2", "0.0064");
  // SetSession returns the session it replaces. That one goes back before s is destroyed, so the
  // shared pointer does not outlive the object.
  tv::SessionServices* old = tv::SetSession(&s);
  tv::tMapProjection p;
  p.rec.ellipsoid = tv::kEllipsoidOther;
  p.SetEllipsoid();
  tv::SetSession(old);
  EXPECT_TRUE(s.Done());
  EXPECT_EQ(p.rec.a, 6378000);
  EXPECT_EQ(p.rec.e2, 0.0064);
  EXPECT_NEAR(p.rec.e, 0.08, 1e-15);
}

TEST(MapProjection, GreatCircleDistanceForSphereTypesAndHiddenEnds) {
  tv::tMapProjection sphere = Projection(tv::kProjMollweide);
  EXPECT_NEAR(sphere.DistanceKm({0, 0}, {0, 10 * kDeg}), 1110, 1e-6);
  // A hidden end on an ellipsoidal type still gives the great circle.
  tv::tMapProjection merc = Projection(tv::kProjMercatorEllipsoidal);
  // The second end lies too near the pole for this type to show. The sphere counts 111 km to a
  // degree, so 89.99 - 80 = 9.99 degrees make 1108.89 km.
  EXPECT_NEAR(merc.DistanceKm({80 * kDeg, 0}, {89.99 * kDeg, 0}), 9.99 * 111, 1e-6);
}

// ---- the record and its files ----------------------------------------------

TEST(ProjectionRecord, DefaultRecordFields) {
  tv::tMapProjection p;
  std::uint8_t b[tv::kProjectionRecordSize];
  tv::EncodeProjectionRecord(p.rec, b);
  EXPECT_EQ(b[0], 0);
  double r;
  // Fields are packed without padding, so this double starts at offset 1 and has to be copied out,
  // not read through a pointer.
  std::memcpy(&r, b + 1, 8);
  EXPECT_EQ(r, 0.0001);
  std::memcpy(&r, b + 190, 8);
  EXPECT_EQ(r, 6378206.4);
  EXPECT_EQ(b[131] | (b[132] << 8), 100);
  EXPECT_EQ(b[254], 0);
}

TEST(ProjectionRecord, SavedAndLoadedBackByteForByte) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  for (int type = 0; type < tv::kProjectionTypeCount; ++type) {
    // SetUp would ask for a zone in a dialog for this type.
    if (type == tv::kProjStatePlane) continue;
    tv::tMapProjection p;
    p.rec.type = std::uint8_t(type);
    p.rec.gridSize = 5;
    p.rec.gridStyle = 2;
    p.rec.textPointsFile = "towns.ll";
    p.rec.raw[9] = 0xAB;  // an unused field, kept as read
    p.SetUp(800, 600);
    const std::string path = dir.File("p" + std::to_string(type) + ".prj");
    ASSERT_TRUE(p.SaveToFile(path));
    const std::string first = tvtest::ReadFile(path);
    ASSERT_EQ(first.size(), tv::kProjectionRecordSize);

    tv::tMapProjection q;
    // q starts as a default projection, so whatever loading failed to replace would show up in the
    // second file.
    q.SetUp(800, 600);
    ASSERT_TRUE(q.LoadFromFile(path));
    ASSERT_TRUE(q.SaveToFile(path + ".2"));
    EXPECT_EQ(tvtest::ReadFile(path + ".2"), first) << tv::ProjectionName(type);
  }
}

TEST(ProjectionRecord, BadFilesAreRefusedAndTheProjectionStays) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::StartSessionLog(dir.File("log.txt"));
  tv::tMapProjection good = Projection(tv::kProjMollweide);
  std::uint8_t b[tv::kProjectionRecordSize];
  tv::EncodeProjectionRecord(good.rec, b);
  const std::string whole(reinterpret_cast<char*>(b), sizeof b);
  // The first case is cut short; the others replace exactly one byte and keep the length, so they
  // must be refused for the value and not the size. Byte 0 is the type and byte 254 the ellipsoid.
  struct Case {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"short", whole.substr(0, 300)},
      {"type 21", std::string(1, char(21)) + whole.substr(1)},
      {"long name", whole.substr(0, 143) + char(31) + whole.substr(144)},
      {"long outline", whole.substr(0, 255) + char(80) + whole.substr(256)},
      {"ellipsoid 9", whole.substr(0, 254) + char(9) + whole.substr(255)},
  };
  for (const Case& c : cases) {
    tvtest::WriteFile(dir.File("bad.prj"), c.bytes);
    tv::tMapProjection p = Projection(tv::kProjOrthographic, 10, 20);
    EXPECT_FALSE(p.LoadFromFile(dir.File("bad.prj"))) << c.label;
    EXPECT_EQ(p.rec.type, tv::kProjOrthographic) << c.label;
    EXPECT_NEAR(p.rec.lambda0, 10 * kDeg, 1e-15);
  }
  const auto lines = tvtest::ReadLines(dir.File("log.txt"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "read projection " + dir.File("bad.prj"));
  // rfind from position 0 tests only the start of the line; the reason after the prefix is left
  // open.
  EXPECT_EQ(lines[2].rfind("Projection file refused: ", 0), 0u);
  tv::SetSessionLogFile("");
}

TEST(ProjectionRecord, MovedOutlineFileIsFoundInTheProgramFolder) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::tMapProjection p = Projection(tv::kProjSinusoidal);
  p.rec.outlineFile = "/no/such/folder/coast.sin";
  p.rec.textPointsFile = "/no/such/folder/places.ll";
  // Neither folder exists when the file is loaded again. Only coast.sin is then placed in the
  // program folder, so one path is replaced by the file found there and the other must survive
  // unchanged.
  ASSERT_TRUE(p.SaveToFile(dir.File("m.prj")));
  ASSERT_TRUE(tv::EnsureProgramFolder());
  tvtest::WriteFile(home.ProgramFolder() + "coast.sin", "x");
  tv::tMapProjection q;
  ASSERT_TRUE(q.LoadFromFile(dir.File("m.prj")));
  EXPECT_EQ(q.rec.outlineFile, home.ProgramFolder() + "coast.sin");
  EXPECT_EQ(q.rec.textPointsFile, "/no/such/folder/places.ll");  // still missing: kept
}

// ---- the state-plane table ---------------------------------------------------

TEST(StatePlaneTable, ShippedTableHoldsTheNAD83Zones) {
  std::vector<tv::tStatePlaneZone> zones;
  std::string why;
  ASSERT_TRUE(tv::LoadStatePlaneZones(std::string(TOLVANE_SOURCE_DIR) + "/data/SPCS_TM_83.dbf",
                                      zones, why))
      << why;
  EXPECT_GT(zones.size(), 50u);
  tv::tStatePlaneZone z;
  ASSERT_TRUE(tv::FindStatePlaneZone(zones, "alabama east", z));
  EXPECT_EQ(z.zone, "26929");
  EXPECT_EQ(z.scale, 0.99996);
  EXPECT_EQ(z.lat0Deg, 30.5);
  EXPECT_NEAR(z.long0Deg, -85.0 - 50.0 / 60, 1e-12);
  EXPECT_EQ(z.falseEasting, 200000);
}

TEST(StatePlaneTable, DBaseReaderRefusesDamagedTables) {
  const std::string good =
      tvtest::ReadFile(std::string(TOLVANE_SOURCE_DIR) + "/data/SPCS_TM_83.dbf");
  // Gives a copy of the good table with one byte changed. In the dBase header bytes 4 to 7 hold
  // the row count, 8 and 9 the header length and 10 and 11 the row length, low byte first: 0x10 at
  // byte 7 claims at least 268,435,456 rows, and 0xFF at byte 9 a header of at least 65,280 bytes.
  // Field descriptors start at 32, with the field's width at their byte 16.
  auto with = [&](std::size_t at, std::uint8_t v) {
    std::string s = good;
    s[at] = char(v);
    return s;
  };
  struct Case {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 20)},
      {"row count beyond the file", with(7, 0x10)},
      {"header length beyond the file", with(9, 0xFF)},
      {"field wider than the row", with(32 + 16, 0xFF)},
      {"row length zero", with(10, 0) .replace(11, 1, 1, '\0')},
      {"truncated rows", good.substr(0, good.size() / 2)},
  };
  for (const Case& c : cases) {
    tv::tDBaseTable t;
    std::string why;
    EXPECT_FALSE(t.Parse(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), why))
        << c.label;
    EXPECT_FALSE(why.empty()) << c.label;
  }
}

TEST(StatePlaneTable, PickerChoosesTheZoneOfTheStatePlaneType) {
  tvtest::FreshHome home;
  tv::ScriptedSession s;
  s.ExpectDialog(tv::kStatePlaneDialog, {{"Row", "2"}});
  tv::SessionServices* old = tv::SetSession(&s);
  tv::tMapProjection p;
  p.rec.type = tv::kProjStatePlane;
  p.SetUp(640, 480);
  // Put back before the assertions, since a failed ASSERT returns at once and would leave the
  // shared pointer on a destroyed session.
  tv::SetSession(old);
  EXPECT_TRUE(s.Done()) << s.Remaining();
  ASSERT_TRUE(p.Usable()) << p.Problem();
  EXPECT_NEAR(p.rec.lambda0, -87.5 * kDeg, 1e-12);  // Alabama West
  EXPECT_EQ(p.rec.ellipsoid, 1);
  EXPECT_EQ(p.Constants().tm.k0, 0.999933333);
}

}  // namespace
