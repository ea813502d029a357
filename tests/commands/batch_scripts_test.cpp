// The scripts that spread a file list over machines: the GNU parallel recipe
// on this machine, and the Slurm array job on a one-node Slurm started by
// the script beside it. Each converts every listed cell once and joins the
// per-node reports into one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/gdal_dted_cells.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCells = 12;

std::string Tool() {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  return bin ? std::string(bin) + "/tolvane-cli" : "";
}

std::string Script(const std::string& name) {
  return std::string(TOLVANE_SOURCE_DIR) + "/scripts/batch/" + name;
}

// Cells and the list of their paths in `dir`; false when GDAL cannot write them.
bool MakeList(const tvtest::TempDir& dir) {
  fs::create_directories(dir.File("cells"));
  if (!tvtest::MakeDTEDCells(dir.File("cells"), kCells)) return false;
  std::string list;
  for (int i = 0; i < kCells; ++i) list += tvtest::DTEDCellStem(dir.File("cells"), i) + ".dt0\n";
  tvtest::WriteFile(dir.File("list"), list);
  return true;
}

// Every cell converted once, and one report row each under one header.
void ExpectAllConverted(const tvtest::TempDir& dir, const std::string& report) {
  for (int i = 0; i < kCells; ++i) {
    const std::string name = fs::path(tvtest::DTEDCellStem("", i)).filename().string() + ".DEM";
    EXPECT_TRUE(fs::exists(dir.File("out/" + name))) << name;
  }
  const auto rows = tvtest::ReadLines(report);
  ASSERT_EQ(rows.size(), std::size_t(kCells + 1));
  EXPECT_EQ(rows[0], "input,output,status,reason,cells,seconds");
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_NE(rows[i].find(",converted,,14641,"), std::string::npos) << rows[i];
}

TEST(BatchScripts, ParallelRecipeConvertsTheListAndJoinsTheReports) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  if (!tvtest::HaveCommand("parallel")) TV_ORACLE_MISSING() << "GNU parallel is not installed";
  tvtest::TempDir dir;
  if (!MakeList(dir)) TV_ORACLE_MISSING() << "GDAL's Python bindings could not write DTED cells";
  // Chunks of five: three tolvane-cli calls, three reports joined.
  std::string said;
  EXPECT_EQ(tvtest::RunCommand("TOLVANE_CLI='" + Tool() + "' TOLVANE_CHUNK=5 sh '" +
                                   Script("parallel_convert.sh") + "' '" + dir.File("list") +
                                   "' '" + dir.File("out") + "' native '" +
                                   dir.File("report.csv") + "' : 2>&1",
                               &said),
            0)
      << said;
  ExpectAllConverted(dir, dir.File("report.csv"));
}

TEST(BatchScripts, SlurmArrayJobOnOneNode) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  // Slurm is a cluster to run on, not a reference tool, and the test script
  // does not install it: its absence stays a skip in every mode.
  if (!tvtest::HaveCommand("sbatch") || !tvtest::HaveCommand("slurmctld") ||
      !tvtest::HaveCommand("slurmd") || !fs::exists("/usr/sbin/munged"))
    GTEST_SKIP() << "Slurm (slurm-wlm and munge) is not installed";
  if (geteuid() != 0) GTEST_SKIP() << "starting a one-node Slurm needs root";
  if (tvtest::RunCommand("pgrep -x slurmctld >/dev/null") == 0)
    GTEST_SKIP() << "a Slurm controller runs here already";
  tvtest::TempDir dir;
  if (!MakeList(dir)) TV_ORACLE_MISSING() << "GDAL's Python bindings could not write DTED cells";
  const std::string scratch = dir.File("slurm");
  std::string said;
  ASSERT_EQ(tvtest::RunCommand("sh '" + Script("slurm_single_node.sh") + "' start '" + scratch +
                                   "' 2>&1",
                               &said),
            0)
      << said;
  const std::string env = "SLURM_CONF='" + scratch + "/slurm.conf' TOLVANE_CLI='" + Tool() + "' ";
  // Four tasks over twelve cells, waited for; then their reports joined.
  const int submitted = tvtest::RunCommand(
      "cd '" + dir.Path() + "' && " + env +
          "sbatch --wait --quiet --export=ALL --array=0-3 --cpus-per-task=2 '" +
          Script("slurm_convert.sbatch") + "' '" + dir.File("list") + "' '" + dir.File("out") +
          "' native 2>&1",
      &said);
  tvtest::RunCommand("sh '" + Script("slurm_single_node.sh") + "' stop '" + scratch + "'");
  ASSERT_EQ(submitted, 0) << said;
  ASSERT_EQ(tvtest::RunCommand("sh '" + Script("merge_reports.sh") + "' '" + dir.File("out") +
                               "'/reports/task-*.csv > '" + dir.File("report.csv") + "'"),
            0);
  ExpectAllConverted(dir, dir.File("report.csv"));
}

}  // namespace
