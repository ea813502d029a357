// DTED files written by tolvane-cli convert from DEMs whose corners do not
// fall on whole seconds of WGS84, read back by GDAL: every post holds the
// source's height where the header places it (tests/oracles/dted_post_oracle.py
// takes the posts' WGS84 positions into the source with cs2cs).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "commands/cli_run.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";
const std::string kOracles = std::string(TOLVANE_SOURCE_DIR) + "/tests/oracles/";
// NAD27 as the working datum conversion takes it: Clarke 1866 and the
// CONUS shift.
constexpr const char* kNAD27 = "+ellps=clrk66 +towgs84=-8,160,176";

TEST(DTEDPostPeers, PostsHoldTheSourceWhereTheHeaderPlacesThem) {
  if (!tvtest::HaveCommand("cs2cs") || !tvtest::HavePythonModule("osgeo.gdal") || !tvtest::HavePythonModule("numpy"))
    TV_ORACLE_MISSING() << "PROJ (cs2cs), numpy or GDAL's python bindings are not installed";
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  struct Case {
    const char* kind;  // tests/oracles/make_peer_dem.py
    const char* file;
    std::string sourceProj;
    long minPosts;
  };
  // The sources are inclined planes (about 1.12 m per metre at most): half
  // a metre of position and the rounding to whole metres allow 1.06 m. The
  // counts keep every profile odd in length (GDAL exchanges the two middle
  // posts of an even one).
  const double kToleranceM = 1.06;
  const Case cases[] = {
      {"plane-utm-nad27", "quad27.dem", std::string("+proj=utm +zone=17 ") + kNAD27, 200000},
      {"plane-utm-wgs84", "quad84.dem", "+proj=utm +zone=17 +datum=WGS84", 200000},
      {"plane-geo-nad27", "geo27.tif", std::string("+proj=longlat ") + kNAD27, 80000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string source = dir.File(c.file);
    std::string out;
    const std::string make =
        std::string(kPython) + " '" + kOracles + "make_peer_dem.py' " + c.kind + " '" + source + "' 2>&1";
    ASSERT_EQ(tvtest::RunCommand(make, &out), 0) << out;
    const std::string dted = dir.File(std::string(c.kind) + ".dt1");
    const tvtest::CliRun r = tvtest::RunCli({"convert", source, dted, "--format", "dted", "--lat-interval", "10",
                                             "--long-interval", "10", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ostringstream cmd;
    cmd << kPython << " '" << kOracles << "dted_post_oracle.py' '" << dted << "' '" << source << "' '"
        << c.sourceProj << "' " << kToleranceM << " 2>&1";
    ASSERT_EQ(tvtest::RunCommand(cmd.str(), &out), 0) << out;
    long checked = -1, wrong = -1, nullsInside = -1, filledOutside = -1;
    double worst = -1;
    int wholeSeconds = -1;
    std::istringstream in(out);
    in >> checked >> wrong >> nullsInside >> filledOutside >> worst >> wholeSeconds;
    EXPECT_EQ(wholeSeconds, 1) << out;  // the origin GDAL reads is on whole seconds
    EXPECT_GE(checked, c.minPosts) << out;
    EXPECT_EQ(wrong, 0) << out;
    EXPECT_EQ(nullsInside, 0) << out;
    EXPECT_EQ(filledOutside, 0) << out;
  }
}

}  // namespace
