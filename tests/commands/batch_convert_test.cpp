// Many inputs in one call of convert: the same bytes as one call per file,
// reruns that skip what is done, and one bad input that fails alone. The
// cells are written by GDAL at test time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/gdal_dted_cells.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Empty when the variable is unset, which SetUp turns into a skip.
std::string Tool() {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  return bin ? std::string(bin) + "/tolvane-cli" : "";
}

class BatchConvert : public ::testing::Test {
protected:
  // The expected texts below spell this count out ("200 200", "199 converted") and one test
  // damages cell 117, so a change here must be carried through to them.
  static constexpr int kCells = 200;
  // The cells are written once and shared by the tests, which must therefore leave them unchanged.
  static void SetUpTestSuite() {
    dir_ = new tvtest::TempDir;
    fs::create_directories(dir_->File("cells"));
    made_ = tvtest::MakeDTEDCells(dir_->File("cells"), kCells);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
    if (!made_) TV_ORACLE_MISSING() << "GDAL's Python bindings could not write DTED cells";
  }
  static std::string Cells() { return dir_->File("cells"); }
  static std::string Cell(int i) { return tvtest::DTEDCellStem(Cells(), i); }
  static inline tvtest::TempDir* dir_ = nullptr;
  static inline bool made_ = false;
};

TEST_F(BatchConvert, ManyAtOnceWriteWhatOneCallPerFileWrites) {
  tvtest::TempDir out;
  const std::string many = out.File("many");
  ASSERT_EQ(tvtest::RunCommand(Tool() + " convert '" + Cells() + "'/*.dt0 --out-dir '" + many +
                               "' --format native --jobs 8 --report '" + out.File("r.json") +
                               "' 2>/dev/null"),
            0);
  // Converts each cell again in a call of its own and compares the bytes, so that output depending
  // on the eight parallel jobs would show up here.
  for (int i = 0; i < kCells; ++i) {
    const std::string one = out.File("one.dem");
    ASSERT_EQ(tvtest::RunCommand(Tool() + " convert '" + Cell(i) + ".dt0' '" + one +
                                 "' --format native -q 2>/dev/null"),
              0);
    const std::string name = fs::path(Cell(i)).filename().string() + ".DEM";
    ASSERT_EQ(tvtest::ReadFile(many + "/" + name), tvtest::ReadFile(one)) << name;
    // Removed so that the next round cannot compare against this round's file.
    fs::remove(one);
  }
  // The report parses as JSON and says each cell was converted with its cells.
  std::string check;
  // Prints the number of report entries, then how many of them are marked converted with 121 x 121
  // = 14641 cells; both must be 200.
  ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 -c \"import json,sys; r=json.load(open(sys.argv[1]));"
                               "print(len(r), sum(x['status']=='converted' and x['cells']==121*121 "
                               "for x in r))\" '" + out.File("r.json") + "'",
                               &check),
            0);
  EXPECT_EQ(check, "200 200\n");

  // A rerun finds every output newer than its input and converts none.
  std::string summary;
  // The order of the redirections matters: standard error goes to the captured stream first, and
  // only then is standard output discarded. The upper-case NATIVE also checks that the format name
  // is accepted in either case.
  ASSERT_EQ(tvtest::RunCommand(Tool() + " convert '" + Cells() + "'/*.dt0 --out-dir '" + many +
                               "' --format NATIVE --skip-existing 2>&1 >/dev/null",
                               &summary),
            0);
  EXPECT_NE(summary.find("0 converted, 200 skipped, 0 failed"), std::string::npos) << summary;
}

TEST_F(BatchConvert, OneCorruptCellFailsAloneWithItsReason) {
  tvtest::TempDir work;
  const std::string in = work.File("in");
  // Works on a copy because the next step cuts a file short, and the other tests share the
  // originals.
  fs::copy(Cells(), in);
  fs::resize_file(in + "/c117.dt0", 3000);  // cut inside the first columns
  const std::string report = work.File("report.csv");
  std::string summary;
  // One failed input makes the whole call exit with 1, even though the other 199 are converted.
  EXPECT_EQ(tvtest::RunCommand(Tool() + " convert '" + in + "' --recursive --out-dir '" +
                                   work.File("out") + "' --format native --jobs 8 --report '" +
                                   report + "' 2>&1 >/dev/null",
                               &summary),
            1);
  int outputs = 0;
  for (const auto& e : fs::directory_iterator(work.File("out"))) outputs += e.is_regular_file();
  // Counts files on disk as well as reading the report, so a partial output left behind for the
  // bad cell would be noticed.
  EXPECT_EQ(outputs, kCells - 1);
  const auto rows = tvtest::ReadLines(report);
  // One row per input, the failed one included, plus the header.
  ASSERT_EQ(rows.size(), std::size_t(kCells + 1));
  EXPECT_EQ(rows[0], "input,output,status,reason,cells,seconds");
  int failed = 0;
  for (const auto& row : rows) {
    if (row.find(",failed,") == std::string::npos) continue;
    ++failed;
    EXPECT_NE(row.find("c117.dt0"), std::string::npos) << row;
    // The reason column follows the status, so two commas after "failed" would mean that the
    // reason is empty.
    EXPECT_EQ(row.find(",failed,,"), std::string::npos) << "no reason: " << row;
  }
  EXPECT_EQ(failed, 1);
  EXPECT_NE(summary.find("199 converted, 0 skipped, 1 failed"), std::string::npos) << summary;
}

TEST_F(BatchConvert, RefusesWhatItCannotPlan) {
  tvtest::TempDir work;
  struct Case {
    std::string args, said;
  };
  // Each case has one thing wrong: a folder without --recursive, no format, zero jobs, a report
  // name ending in .txt, and an unknown format. The second string is what the message must
  // mention, so that a refusal on other grounds does not pass.
  const Case cases[] = {
      {"'" + Cells() + "' --out-dir '" + work.File("o") + "' --format native", "--recursive"},
      {"'" + Cell(0) + ".dt0' --out-dir '" + work.File("o") + "'", "--format"},
      {"'" + Cell(0) + ".dt0' --out-dir '" + work.File("o") + "' --format native --jobs 0",
       "--jobs"},
      {"'" + Cell(0) + ".dt0' --out-dir '" + work.File("o") + "' --format native --report r.txt",
       "--report"},
      {"'" + Cell(0) + ".dt0' --out-dir '" + work.File("o") + "' --format nosuch", "nosuch"},
  };
  for (const auto& c : cases) {
    std::string said;
    EXPECT_EQ(tvtest::RunCommand(Tool() + " convert " + c.args + " 2>&1", &said), 1) << c.args;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.args << ": " << said;
  }
}

}  // namespace
