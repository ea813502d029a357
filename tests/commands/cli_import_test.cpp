// tolvane-cli import: the kinds, the corner options, exit codes and the
// reasons on standard error.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "cli_run.h"
#include "cli/cli.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using tvtest::CliRun;
using tvtest::RunCli;

// GoogleTest builds a new fixture for each test, so no test sees another's home folder or output
// files.
class CliImport : public ::testing::Test {
protected:
  tvtest::FreshHome home_;
  tvtest::TempDir tmp_;
};

TEST_F(CliImport, GTOPO30WindowFromTheCornerOptions) {
  const std::string dir = tvtest::TestDataDir();
  if (dir.empty()) TV_SKIP_NO_SAMPLES() << "the shared test data folder is absent";
  const std::string hdr = dir + "gtopo30_globe/W002N52/W002N52.HDR";
  const std::string out = tmp_.File("window.dem");
  CliRun r = RunCli({"import", "gtopo30", hdr, out, "--nw", "53.9958333,-1.9958333", "--se",
                     "53.5041667,-1.0041667", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  tv::tDEMDataSet dem;
  ASSERT_EQ(tv::ReadDEMFile(dem, out), tv::tReadOutcome::Loaded);
  // The corners are 0.9916666 degrees apart in longitude, or 3570 arc seconds. At 30 seconds a
  // step that is 119 steps and so 120 columns, since both edge columns count. The 1770 seconds of
  // latitude give 59 steps and 60 rows in the same way.
  EXPECT_EQ(dem.DEMHeader.ColCount, 120);
  EXPECT_EQ(dem.DEMHeader.RowCount, 60);
  EXPECT_EQ(dem.DEMHeader.SpacingX, 30);
  EXPECT_EQ(dem.DEMHeader.SWCornerX, -7185);
  // The corner is held in whole arc seconds. The decimal degrees given come to 192615.00012, so
  // the expected value has to be rounded before it is compared.
  EXPECT_EQ(dem.DEMHeader.SWCornerY, std::lround(53.5041667 * 3600));
  // A message, so on standard error: standard output is for data only.
  EXPECT_NE(r.err.find("DEM written to " + out), std::string::npos) << r.err;
}

TEST_F(CliImport, RefusalsReachStandardErrorAndQuestionsNeedAnswers) {
  // No such kind, a malformed corner.
  CliRun kind = RunCli({"import", "gtopo31", "a", "b"});
  EXPECT_EQ(kind.code, 1);
  EXPECT_NE(kind.err.find("gtopo30"), std::string::npos) << kind.err;
  // This header lacks most of its sizes and serves two runs. With a malformed corner the message
  // must name --nw; without one, the same file must be refused for the header itself.
  tvtest::WriteFile(tmp_.File("x.HDR"), "NROWS 2\n");
  CliRun corner = RunCli({"import", "gtopo30", tmp_.File("x.HDR"), tmp_.File("o.dem"), "--nw", "north"});
  EXPECT_EQ(corner.code, 1);
  EXPECT_NE(corner.err.find("--nw"), std::string::npos) << corner.err;
  // A header without its sizes.
  CliRun header = RunCli({"import", "gtopo30", tmp_.File("x.HDR"), tmp_.File("o.dem")});
  EXPECT_EQ(header.code, 1);
  EXPECT_NE(header.err.find("Problem extracting from"), std::string::npos) << header.err;
  // ETOPO5 asks about the byte order.
  tvtest::WriteFile(tmp_.File("ETOPO5.DOS"), "short");
  CliRun asks = RunCli({"import", "etopo5", tmp_.File("ETOPO5.DOS"), tmp_.File("e.dem")});
  // Code 2 marks a question left without an answer, as against 1 for a refusal.
  EXPECT_EQ(asks.code, 2);
  EXPECT_NE(asks.err.find("byte swapped"), std::string::npos) << asks.err;
  // The argument to --answer is the question's text, an equals sign and the reply. With the
  // question settled, the run gets as far as the size check, where the five bytes of "short" are
  // too few.
  CliRun shortFile = RunCli({"import", "etopo5", tmp_.File("ETOPO5.DOS"), tmp_.File("e.dem"),
                             "--answer", "Must data be byte swapped for \"wrong-endian\" file=no"});
  EXPECT_EQ(shortFile.code, 1);
  EXPECT_NE(shortFile.err.find("holds 5 of"), std::string::npos) << shortFile.err;
  EXPECT_FALSE(tv::FileExists(tmp_.File("e.dem")));
}

}  // namespace
