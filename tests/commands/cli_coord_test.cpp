#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "commands/cli_coord.h"
#include "geodesy/datum.h"
#include "geodesy/datum_tables.h"
#include "shell/batch_session.h"
#include "shell/settings.h"

namespace {

struct CoordRun {
  int code = 0;
  std::string out, err;
};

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

TEST(CliCoord, LatLongToUTM) {
  CoordRun r = Coord("40 -77\n", {"--to", "utm", "--datum", "WGS84"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "18 N 329274.506 4429672.973\n");
  EXPECT_EQ(r.err, "");
}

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
  tv::ProgramSettings saved = tv::Settings();
  tv::Settings().LocationFormat = 0;
  tv::Settings().LatLongFormat = 1;
  CoordRun r = Coord("38.9 -77.0375\n", {"--to", "text", "--datum", "WGS84"});
  tv::Settings() = saved;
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
  CoordRun r = Coord("40 -77\n", {"--input", "mgrs", "--datum", "WGS84"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("line 1:"), std::string::npos);
}

}  // namespace
