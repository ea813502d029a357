// tolvane-cli import KIND IN OUT and the loader's --fixed-grid alias, run
// in-process: options become the dialogs' answers, refusals reach standard
// error, and the exit codes say what happened.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "cli/cli.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "support/test_env.h"

namespace {

// What one run left behind; err joins the text of the error stream with what went to the process's
// own standard error.
struct CliRun {
  int code;
  std::string out, err;
};

// Runs the tool's Main inside the test process with an empty input stream. The arguments are taken
// by value because argv needs writable strings, and the program name goes in before the loop, as
// an insertion afterwards could leave the collected pointers dangling.
CliRun Cli(std::vector<std::string> args) {
  args.insert(args.begin(), "tolvane-cli");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::istringstream in;
  std::ostringstream out, err;
  CliRun r;
  // Catches text that bypasses the err stream. It is appended after that stream's text, so r.err
  // does not keep the order in which the two were written.
  testing::internal::CaptureStderr();
  r.code = tv::cli::Main(int(argv.size()), argv.data(), in, out, err);
  r.out = out.str();
  r.err = err.str() + testing::internal::GetCapturedStderr();
  return r;
}

// Three columns by two rows, with one cell equal to the NODATA value and 6 as the highest
// elevation.
const char* const kGrid =
    "ncols 3\nnrows 2\nxllcorner 500000\nyllcorner 4000000\ncellsize 30\nNODATA_value -9999\n"
    "1.26 2 3\n4 -9999 6\n";

TEST(ImportCli, HelpListsOnlyImportOptions) {
  tvtest::FreshHome home;
  const CliRun r = Cli({"import", "-h"});
  EXPECT_EQ(r.code, 0);
  for (const char* o : {"--zone", "--hemisphere", "--datum", "--window", "--z-multiplier", "--feet"})
    EXPECT_NE(r.out.find(o), std::string::npos) << o;
  for (const char* kind : {"lan", "arcgrid", "e00", "alberta"}) EXPECT_NE(r.out.find(kind), std::string::npos);
  // These two options belong elsewhere, so the help for import must leave them out.
  EXPECT_EQ(r.out.find("--thin"), std::string::npos);
  EXPECT_EQ(r.out.find("--fixed-grid"), std::string::npos);
}

TEST(ImportCli, ArcGridOptionsAnswerTheQuestions) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tvtest::WriteFile(dir.File("g.asc"), kGrid);
  const std::string out = dir.File("g.dem");
  // The multiplier of 10 turns the highest cell, 6, into the 60 checked below, while the NODATA
  // cell stays missing and is counted once.
  CliRun r = Cli({"import", "arcgrid", dir.File("g.asc"), out, "--zone", "33", "--z-multiplier", "10", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  r = Cli({"info", out, "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"utm_zone\": 33"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"elev_max\": 60"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"missing_cells\": 1"), std::string::npos) << r.out;
  // The output exists: replacing it takes --overwrite, as for every command.
  r = Cli({"import", "arcgrid", dir.File("g.asc"), out, "--zone", "33", "--quiet"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("--overwrite replaces it"), std::string::npos) << r.err;
  r = Cli({"import", "arcgrid", dir.File("g.asc"), out, "--zone", "33", "--overwrite", "--feet", "--quiet"});
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST(ImportCli, RefusalsAndMisuse) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tvtest::WriteFile(dir.File("bad.lan"), std::string(130, 'z'));
  tvtest::WriteFile(dir.File("g.asc"), kGrid);
  CliRun r = Cli({"import", "lan", dir.File("bad.lan"), dir.File("o.dem"), "--quiet"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Invalid ERDAS format"), std::string::npos) << r.err;
  // A refused import must not leave an output file behind.
  EXPECT_FALSE(tv::FileExists(dir.File("o.dem")));
  r = Cli({"import", "gtopo", dir.File("g.asc"), dir.File("o.dem")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("unknown kind"), std::string::npos);
  // The grid itself is good, so the refusal comes from the option, which this kind does not take.
  r = Cli({"import", "arcgrid", dir.File("g.asc"), dir.File("o.dem"), "--window", "0,0,5,5"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("--window does not apply"), std::string::npos) << r.err;
  r = Cli({"import", "lan", dir.File("bad.lan"), dir.File("o.dem"), "--window", "0,0"});
  EXPECT_EQ(r.code, 1);
}

TEST(ImportCli, FixedGridAliasAnswersTheLoader) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  // Twelve four-byte floats, 48 bytes in all, matching the 4 columns by 3 rows given as answers
  // below. The values run from 0 to 16.5 in steps of 1.5.
  std::string bin(12 * 4, '\0');
  for (int i = 0; i < 12; ++i) {
    const float f = float(i) * 1.5f;
    std::uint32_t u;
    // Copying the bits into an integer lets PutU32LE write them low byte first whatever the host's
    // byte order.
    std::memcpy(&u, &f, 4);
    tv::bytes::PutU32LE(reinterpret_cast<std::uint8_t*>(&bin[std::size_t(4 * i)]), u);
  }
  tvtest::WriteFile(dir.File("p.bin"), bin);
  CliRun r = Cli({"info", dir.File("p.bin"), "--fixed-grid", "roraredu", "--answer", "Num cols=4",
                  "--answer", "Num rows=3", "--answer", "x spacing=2", "--answer", "y spacing=2",
                  "--answer", "SW corner X=481089", "--answer", "SW corner Y=4392987"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("columns       : 4"), std::string::npos) << r.out;
  // This layout needs 2380 x 1970 x 4 = 18754400 bytes, so the 48-byte file is turned down by its
  // size.
  r = Cli({"info", dir.File("p.bin"), "--fixed-grid", "vurezo"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("not 2380 x 1970 x 4"), std::string::npos) << r.err;
  // With neither the alias nor an answer the run ends with code 2 and names the question, unlike
  // the code 1 of a refusal or a bad option value.
  r = Cli({"info", dir.File("p.bin")});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("Vurezo DEM"), std::string::npos) << r.err;
  r = Cli({"info", dir.File("p.bin"), "--fixed-grid", "maybe"});
  EXPECT_EQ(r.code, 1);
}

}  // namespace
