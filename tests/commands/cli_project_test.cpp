/*
 * Feeds lines of coordinates to the project command and compares the text it writes, forward and
 * inverse. A helper builds the arguments, session and string streams for one run and returns the
 * exit code with both outputs. Forward input is latitude then longitude in degrees, and inverse
 * input is easting then northing in metres. Further tests start from a saved projection record,
 * call the projection seam directly in radians, and compare points far from the central meridian
 * with the external proj program where it is installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "cli/cli_project.h"
#include "core/map_projection_seam.h"
#include "shell/batch_session.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

struct ProjectRun {
  int code = 0;
  std::string out, err;
};

// Exceptions from the command are not caught here, and the test for an unanswered question depends
// on that.
ProjectRun Project(const std::string& input, std::vector<std::string> argv) {
  // The first list names the options that take a value, the second the bare switches. An option
  // new to the command has to be added here before a test can use it.
  tv::cli::Args args(std::move(argv),
                     {"--type", "--lat0", "--lon0", "--lat1", "--lat2", "--ellipsoid", "--zone",
                      "--spcs", "--record"},
                     {"--inverse", "--scale"});
  tv::BatchSession session;
  std::istringstream in(input);
  std::ostringstream out, err;
  tv::cli::Context ctx{args, session, in, out, err};
  ProjectRun r;
  r.code = tv::cli::RunProjectCommand(ctx);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(CliProject, ForwardInverseScaleAndHidden) {
  // Several rows can be checked by hand. UTM zone 18 has its central meridian at 18 * 6 - 183 =
  // -75, so easting is 500000 and the scale 0.9996. South of the equator the northing is negative,
  // with no false northing added. The row "10, 20" also shows that a comma and a carriage return
  // are accepted.
  struct Case {
    std::string input;
    std::vector<std::string> argv;
    std::string out;
  } cases[] = {
      {"23 -96\n", {"--type", "0"}, "0.000 0.000\n"},
      {"0 -75\n-10 -75\n", {"--type", "14", "--zone", "18", "--ellipsoid", "WGS84"},
       "500000.000 0.000\n500000.000 -1105412.491\n"},
      {"0 -75\n", {"--type", "14", "--zone", "18", "--scale"},
       "500000.000 0.000 0.999600000 0.999600000\n"},
      {"400000 -100000\n", {"--type", "20", "--inverse"}, "49.000000000 -2.000000000\n"},
      {"89.99 0\n10, 20\r\n", {"--type", "6", "--lon0", "0"}, "hidden\n2226414.041 1118902.149\n"},
      {"33 -86\n", {"--type", "19", "--spcs", "Alabama East"}, "184425.078 277207.560\n"},
      {"0 9e9\n", {"--type", "9", "--inverse"}, "hidden\n"},
  };
  tvtest::FreshHome home;
  for (const Case& c : cases) {
    ProjectRun r = Project(c.input, c.argv);
    // A point the projection cannot show is written as "hidden" and still counts as success, so
    // the exit code stays 0.
    EXPECT_EQ(r.code, 0) << c.argv[1] << r.err;
    EXPECT_EQ(r.out, c.out) << c.argv[1];
  }
}

TEST(CliProject, UnreadableLinesAndBadOptionsFail) {
  tvtest::FreshHome home;
  // One good line, then a word, three numbers, a latitude beyond 90 and a blank line. The good
  // line is still converted, each bad one is reported by its number, and the blank one gives no
  // output.
  ProjectRun r = Project("45 10\nfoo\n45 10 3\n95 0\n\n", {"--type", "8"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  EXPECT_NE(r.err.find("line 2"), std::string::npos);
  EXPECT_NE(r.err.find("line 3"), std::string::npos);
  EXPECT_NE(r.err.find("line 4"), std::string::npos);
  // In turn: a type out of range, no type at all, a zone above 60, parallels equally far north and
  // south of the equator, an unknown state plane zone and an unknown ellipsoid. The input line is
  // valid, so the options alone cause the refusal.
  for (std::vector<std::string> argv : std::vector<std::vector<std::string>>{
           {"--type", "21"}, {}, {"--type", "14", "--zone", "61"},
           {"--type", "0", "--lat1", "-30", "--lat2", "30"}, {"--type", "19", "--spcs", "Atlantis"},
           {"--type", "2", "--ellipsoid", "Pluto"}}) {
    ProjectRun bad = Project("1 2\n", argv);
    EXPECT_EQ(bad.code, 1);
    EXPECT_FALSE(bad.err.empty());
    EXPECT_EQ(bad.out, "");
  }
}

TEST(CliProject, StartsFromASavedRecord) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::tMapProjection p;
  p.rec.type = tv::kProjOrthographic;
  // The record holds angles in radians, hence the degree factor.
  p.rec.phi0 = 50 * 0.01745329252;
  p.rec.lambda0 = 10 * 0.01745329252;
  p.SetUp(640, 480);
  ASSERT_TRUE(p.SaveToFile(dir.File("ortho.prj")));
  // No --type is given, so the projection comes from the record. The first point is its centre and
  // maps to zero; the second is the antipode, on the far side of the globe, and so is hidden.
  ProjectRun r = Project("50 10\n-50 -170\n", {"--record", dir.File("ortho.prj")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "0.000 0.000\nhidden\n");
  tvtest::WriteFile(dir.File("short.prj"), "abc");
  ProjectRun bad = Project("50 10\n", {"--record", dir.File("short.prj")});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("short.prj\": the file holds fewer than 415 bytes"), std::string::npos);
}

TEST(CliProject, StatePlaneWithoutAZoneNeedsAnAnswer) {
  tvtest::FreshHome home;
  // The zone can come from --spcs or from an answer, and the session here has neither.
  EXPECT_THROW(Project("33 -86\n", {"--type", "19"}), tv::UnansweredQuestion);
}

TEST(MapProjectionSeam, DatasetsConvertThroughTheProjection) {
  tv::tMapProjection p;
  p.rec.type = tv::kProjNationalGrid;
  p.SetUp(640, 480);
  tv::tMapProjectionSeam seam(p);
  const double rad = 3.14159265358979323846 / 180;
  // The National Grid's true origin, 49 N 2 W, has the false coordinates 400000, -100000, so the
  // expected values need no outside reference.
  const std::optional<tv::tEastNorthM> plane = seam.Forward({49 * rad, -2 * rad});
  ASSERT_TRUE(plane.has_value());
  EXPECT_NEAR(plane->eastingM, 400000, 1e-4);
  EXPECT_NEAR(plane->northingM, -100000, 1e-4);
  // Takes the forward result as its input, making this a round trip. The tolerance of 1e-10
  // radians is under a millimetre on the ground.
  const std::optional<tv::tLatLongRad> position = seam.Inverse(*plane);
  ASSERT_TRUE(position.has_value());
  EXPECT_NEAR(position->latRad, 49 * rad, 1e-10);
  EXPECT_NEAR(position->lonRad, -2 * rad, 1e-10);
}

// Points 20 to 30 degrees from the central meridian, both ways, against
// PROJ's proj run on the same points under the labelled figure.
TEST(CliProject, TransverseMercatorFarFromTheMeridianAgreesWithProj) {
  if (!tvtest::HaveCommand("proj")) TV_ORACLE_MISSING() << "proj is not installed";
  // The longitude is the central meridian from which the test points are offset; for zone 14 it is
  // 14 * 6 - 183 = -99. It must agree with the projection named in the other two fields.
  struct Case {
    std::vector<std::string> argv;
    std::string proj;
    double lon0;
  } cases[] = {
      {{"--type", "14", "--zone", "14", "--ellipsoid", "WGS84"},
       "+proj=utm +zone=14 +ellps=WGS84", -99},
      {{"--type", "20"},
       "+proj=tmerc +lat_0=49 +lon_0=-2 +k_0=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy",
       -2},
  };
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proj);
    std::vector<std::pair<double, double>> points;  // lat, lon
    std::ostringstream latLon, lonLat;
    latLon.precision(12);
    lonLat.precision(12);
    for (double lat : {5.0, 38.5, 61.0, 83.5})
      for (double dl : {-29.5, -24.0, -20.0, 21.5, 26.0, 29.9}) {
        points.emplace_back(lat, c.lon0 + dl);
        // The same point is written twice, since our command reads latitude first and proj reads
        // longitude first.
        latLon << lat << " " << c.lon0 + dl << "\n";
        lonLat << c.lon0 + dl << " " << lat << "\n";
      }
    const std::string file = dir.File("lonlat.txt");
    tvtest::WriteFile(file, lonLat.str());
    std::string expected;
    ASSERT_EQ(tvtest::RunCommand("proj -f %.6f " + c.proj + " '" + file + "'", &expected), 0);
    const ProjectRun forward = Project(latLon.str(), c.argv);
    ASSERT_EQ(forward.code, 0) << forward.err;

    std::istringstream ours(forward.out), peer(expected);
    std::ostringstream peerXY;
    // The default six significant digits would round a seven-digit coordinate to tens of metres
    // and spoil the inverse check.
    peerXY.precision(15);
    for (const auto& [lat, lon] : points) {
      std::string mine, theirs;
      // Both outputs are read in step with the points, so a missing line stops the test before
      // results can be paired with the wrong point.
      ASSERT_TRUE(std::getline(ours, mine) && std::getline(peer, theirs));
      double x = 0, y = 0, px = 0, py = 0;
      ASSERT_EQ(std::sscanf(mine.c_str(), "%lf %lf", &x, &y), 2) << mine;
      ASSERT_EQ(std::sscanf(theirs.c_str(), "%lf %lf", &px, &py), 2) << theirs;
      // Our output has three decimals, so rounding alone can take 0.0005 m; the rest leaves a
      // millimetre of real difference.
      EXPECT_NEAR(x, px, 0.0015) << lat << " " << lon;
      EXPECT_NEAR(y, py, 0.0015) << lat << " " << lon;
      peerXY << px << " " << py << "\n";
    }

    // PROJ's positions back through the inverse, within a millimetre on the
    // ground (the output has nine decimals of a degree).
    std::vector<std::string> inverseArgv = c.argv;
    inverseArgv.push_back("--inverse");
    const ProjectRun inverse = Project(peerXY.str(), inverseArgv);
    ASSERT_EQ(inverse.code, 0) << inverse.err;
    std::istringstream back(inverse.out);
    for (const auto& [lat, lon] : points) {
      double ilat = 0, ilon = 0;
      ASSERT_TRUE(back >> ilat >> ilon);
      const double metresPerDegree = 111320;
      EXPECT_NEAR(ilat, lat, 0.001 / metresPerDegree) << lat << " " << lon;
      // A degree of longitude shrinks with the cosine of latitude, so the difference is scaled
      // before the same limit applies. At 83.5 degrees this allows about 8e-8 degrees of
      // longitude, against 9e-9 of latitude.
      EXPECT_NEAR((ilon - lon) * std::cos(lat * 3.14159265358979 / 180), 0, 0.001 / metresPerDegree)
          << lat << " " << lon;
    }
  }
}

}  // namespace
