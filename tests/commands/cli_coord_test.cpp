/*
 * Runs the coord command inside the test process on text held in strings, and compares its output,
 * error text and exit code with fixed answers or with GeographicLib's GeoConvert. The tests share
 * one helper, which loads the datum tables, parses the options and gives the command string
 * streams to read and write. The program settings outlive a run, so a test that changes them has
 * to put them back. The comparison with GeoConvert exchanges points through a temporary folder and
 * needs that program on the PATH.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "cli/cli_coord.h"
#include "geodesy/datum.h"
#include "geodesy/datum_tables.h"
#include "shell/batch_session.h"
#include "shell/settings.h"
#include "support/oracle.h"

namespace {

struct CoordRun {
  int code = 0;
  std::string out, err;
};

// The arguments are the options alone, without a program or command name. The tables come from the
// source tree, so the results do not depend on an installed copy.
CoordRun Coord(const std::string& input, std::vector<std::string> argv) {
  tv::LoadDatumTables(std::string(TOLVANE_SOURCE_DIR) + "/data/GT_datum.dat",
                      std::string(TOLVANE_SOURCE_DIR) + "/data/GT_ellip.dat");
  tv::cli::Args args(std::move(argv), {"--input", "--to", "--datum", "--to-datum", "--zone",
                                       "--precision"});
  tv::BatchSession session;
  std::istringstream in(input);
  std::ostringstream out, err;
  tv::cli::Context ctx{args, session, in, out, err};
  CoordRun r;
  r.code = tv::cli::RunCoordCommand(ctx);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Longitude -77 is in zone 18: (180 - 77) / 6 is 17.2, and zones count from 1. The zone's central
// meridian is -75, so the easting falls below 500000.
TEST(CliCoord, LatLongToUTM) {
  CoordRun r = Coord("40 -77\n", {"--to", "utm", "--datum", "WGS84"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "18 N 329274.506 4429672.973\n");
  EXPECT_EQ(r.err, "");
}

// The rows also cover lower case, a comma and a carriage return in the input. For MGRS the
// precision is the number of digits per coordinate, and it rounds: at 2 digits 29673 becomes 30,
// where truncation would give 29. Forcing zone 17 measures -77 from the meridian at -81, hence the
// large easting.
TEST(CliCoord, ConversionsBetweenTheThreeForms) {
  struct Case {
    std::string input;
    std::vector<std::string> argv;
    std::string out;
  } cases[] = {
      {"18N 329274.506 4429672.973\n", {"--input", "utm", "--datum", "WGS84"},
       "40.000000 -77.000000\n"},
      {"18 n 329274.506, 4429672.973\r\n", {"--input", "utm", "--precision", "3"},
       "40.000 -77.000\n"},
      {"-33.9 18.4\n", {"--to", "utm", "--precision", "1"}, "34 S 259583.2 6245888.0\n"},
      {"40 -77\n", {"--to", "mgrs", "--datum", "WGS84"}, "18TUK2927529673\n"},
      {"40 -77\n", {"--to", "mgrs", "--precision", "2"}, "18TUK2930\n"},
      {"18TUK2927529673\n", {"--input", "mgrs", "--precision", "4"}, "40.0000 -77.0000\n"},
      {"40 -77\n", {"--to", "utm", "--zone", "17"}, "17 N 841487.434 4435426.172\n"},
      {"40 -75\n", {"--datum", "NAS-C", "--to-datum", "WGS84", "--precision", "7"},
       "40.0000120 -74.9996056\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = c.argv;
    // Rows that name no datum get WGS84, so their expected numbers do not hang on a default. The
    // NAS-C row keeps its own.
    if (std::find(argv.begin(), argv.end(), "--datum") == argv.end()) {
      argv.push_back("--datum");
      argv.push_back("WGS84");
    }
    CoordRun r = Coord(c.input, argv);
    EXPECT_EQ(r.code, 0) << c.input << r.err;
    EXPECT_EQ(r.out, c.out) << c.input;
  }
}

TEST(CliCoord, TextUsesTheLocationFormat) {
  // The settings are shared by the whole process, so they are copied here and put back straight
  // after the run, before the check.
  tv::ProgramSettings saved = tv::Settings();
  tv::Settings().LocationFormat = 0;
  tv::Settings().LatLongFormat = 1;
  CoordRun r = Coord("38.9 -77.0375\n", {"--to", "text", "--datum", "WGS84"});
  tv::Settings() = saved;
  // The literal is split after the first degree sign because a hex escape swallows the hex digits
  // that follow it, here 54. At the second one the space ends the escape. The minutes are 0.9 x 60
  // = 54 and 0.0375 x 60 = 2.25.
  EXPECT_EQ(r.out, "N 38\xC2\xB0" "54.000' W 77\xC2\xB0 2.250'\n");
}

TEST(CliCoord, BadLinesAreReportedByNumberAndTheRestGoesOn) {
  CoordRun r = Coord("40 -77\nnot a position\n\n95 10\n41 -77\n", {"--to", "utm", "--datum", "WGS84"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "18 N 329274.506 4429672.973\n18 N 331792.115 4540683.529\n");
  EXPECT_NE(r.err.find("line 2:"), std::string::npos);
  EXPECT_NE(r.err.find("line 4:"), std::string::npos);
  EXPECT_EQ(r.err.find("line 3:"), std::string::npos);  // blank lines are skipped
}

TEST(CliCoord, BadOptionsFailBeforeReading) {
  EXPECT_EQ(Coord("40 -77\n", {"--to", "degrees"}).code, 1);
  EXPECT_EQ(Coord("40 -77\n", {"--datum", "NOPE"}).code, 1);
  EXPECT_EQ(Coord("40 -77\n", {"--zone", "61"}).code, 1);
  // These options are valid and the fault is in the data, as 40 -77 is no MGRS reference, so the
  // error names a line.
  CoordRun r = Coord("40 -77\n", {"--input", "mgrs", "--datum", "WGS84"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("line 1:"), std::string::npos);
}

}  // namespace

namespace {

// The plain six-degree rule would give zones 31, 34 and 36 for the first three points; the
// exceptions for Norway and Svalbard move them to 32, 33 and 37.
TEST(CliCoord, SpecialZonesAndPolarLimits) {
  struct Case {
    std::string input, out, err;
  } cases[] = {
      {"60 5\n", "32V", ""},     // south-west Norway belongs to zone 32
      {"72 20.99\n", "33X", ""},  // Svalbard: there is no 34X
      {"72 33.5\n", "37X", ""},
      {"-80.5 10\n", "", "polar (UPS) grid"},
      {"84.5 10\n", "", "polar (UPS) grid"},
  };
  for (const Case& c : cases) {
    CoordRun r = Coord(c.input, {"--to", "mgrs", "--datum", "WGS84"});
    EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << c.input;
    if (c.err.empty())
      EXPECT_EQ(r.code, 0) << c.input << r.err;
    else
      EXPECT_NE(r.err.find(c.err), std::string::npos) << c.input << r.err;
  }
}

// GeographicLib's GeoConvert is the reference: the grid zone and the 100 km
// square letters of 20,000 random points between 80 S and 84 N, with extra
// points in the Norway and Svalbard zones, must agree. GeoConvert truncates
// to the metre where this program rounds, so a point within a metre of a
// square's edge may fall on the other side; only those may differ.
TEST(CliCoord, MGRSLettersEqualGeoConvert) {
  if (system("GeoConvert --version >/dev/null 2>&1") != 0)
    TV_ORACLE_MISSING() << "GeographicLib's GeoConvert is not installed";
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> lat(-80, 84), lon(-180, 180);
  std::uniform_real_distribution<double> norway(56, 64), norwayLon(0, 12);
  std::uniform_real_distribution<double> svalbard(72, 84), svalbardLon(0, 42);
  std::ostringstream points;
  // Ten significant digits are about a centimetre at these longitudes. Both programs read this
  // same text, so rounding here cannot make them disagree.
  points.precision(10);
  for (int i = 0; i < 20000; ++i) {
    if (i % 10 == 0)
      points << norway(random) << " " << norwayLon(random) << "\n";
    else if (i % 10 == 1)
      points << svalbard(random) << " " << svalbardLon(random) << "\n";
    else
      points << lat(random) << " " << lon(random) << "\n";
  }
  char dir[] = "/tmp/tolvane-mgrs-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string in = std::string(dir) + "/in.txt", out = std::string(dir) + "/out.txt";
  {
    // The inner block closes the stream, which flushes the points to disk before GeoConvert opens
    // the file.
    std::ofstream f(in);
    f << points.str();
  }
  ASSERT_EQ(system(("GeoConvert -m -p 0 < " + in + " > " + out).c_str()), 0);
  std::ifstream g(out);
  std::vector<std::string> peer;
  for (std::string line; std::getline(g, line);) peer.push_back(line);
  std::filesystem::remove_all(dir);

  CoordRun r = Coord(points.str(), {"--to", "mgrs", "--datum", "WGS84"});
  EXPECT_EQ(r.code, 0) << r.err.substr(0, 400);
  std::istringstream ours(r.out);
  std::vector<std::string> mine;
  for (std::string line; std::getline(ours, line);) mine.push_back(line);
  // The lines are paired by index below, so one skipped point would shift the rest.
  ASSERT_EQ(mine.size(), peer.size());
  // Zone number, band and square letters; GeoConvert writes zones 1-9 as
  // "01".."09".
  auto letters = [](const std::string& mgrs) {
    std::size_t i = 0;
    while (i < mgrs.size() && std::isdigit(static_cast<unsigned char>(mgrs[i]))) ++i;
    // Going through a number makes "05" and "5" equal; the three letters after it are the band and
    // the square.
    return std::to_string(std::atoi(mgrs.substr(0, i).c_str())) + mgrs.substr(i, 3);
  };
  int edgeCases = 0;
  for (std::size_t i = 0; i < peer.size(); ++i) {
    const std::string& p = peer[i];
    if (letters(mine[i]) == letters(p)) continue;
    const std::size_t digits = p.size() - 10;
    const std::string e = p.substr(digits, 5), n = p.substr(digits + 5, 5);
    // An easting of 99999.6 in its square is cut to 99999 by GeoConvert but rounds up into the
    // next square here.
    const bool nearEdge = e == "99999" || n == "99999";
    EXPECT_TRUE(nearEdge) << "point " << i << ": ours " << mine[i] << ", GeoConvert " << p;
    ++edgeCases;
  }
  // About half a metre in 100 km, on two axes and 20,000 points, makes 0.2 expected cases, so five
  // would mean something else is wrong.
  EXPECT_LT(edgeCases, 5);
}

}  // namespace
