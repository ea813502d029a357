// `info --json` of every shared sample is JSON and nothing else on standard
// output, whatever the settings that make readers talk (import reports,
// missing-to-sea-level, datum checks) say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/oracle.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Runs the built tool as a separate process for each sample under each group of settings, so that
// everything reaching its standard output lands in a file that can be checked as a whole.
TEST(InfoJsonSamples, EverySampleGivesJSONUnderAnySettings) {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  if (!bin) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "the shared test data folder is absent";
  const std::string tool = std::string(bin) + "/tolvane-cli";
  std::vector<std::string> samples;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    const std::string path = e.path().string();
    // Archives meant to attack the unpacker are not DEMs to describe.
    if (path.find("hostile-archives") != std::string::npos) continue;
    const std::string ext = e.path().extension().string();
    if (ext == ".md" || ext == ".jsonl") continue;
    samples.push_back(path);
  }
  // With no samples the loops below would check nothing.
  ASSERT_FALSE(samples.empty());
  // The empty first group leaves the defaults of a fresh home in force.
  const std::vector<std::string> settings[] = {
      {},
      {"ImportReports=1", "VerifyDatums=1", "MissingToSeaLevel=0", "UnderwaterElevs=1"},
      {"ImportReports=1", "LakeCheck=1", "SeaLevelCheck=1", "DualElevations=1",
       "ElevDisplayUnit=1"},
  };
  int described = 0;
  for (const auto& set : settings) {
    // A new home for each group keeps the settings of one from reaching the next.
    tvtest::FreshHome home;
    if (!set.empty()) {
      std::string line = tool + " settings set";
      for (const auto& s : set) line += " " + s;
      ASSERT_EQ(tvtest::RunCommand(line + " 2>&1"), 0) << line;
    }
    for (const auto& sample : samples) {
      tvtest::TempDir scratch;
      const std::string out = scratch.File("out.json");
      // Standard input is /dev/null, so a question cannot leave the run waiting, and errors are
      // dropped because only standard output is judged.
      const int code = tvtest::RunCommand(tool + " info --json '" + sample + "' > '" + out +
                                          "' 2>/dev/null </dev/null");
      const std::string text = tvtest::ReadFile(out);
      // A sample may fail to open, but then it must print nothing at all on standard output.
      if (code != 0) {
        EXPECT_EQ(text, "") << sample << " (exit " << code << ")";
        continue;
      }
      ++described;
      // json.tool accepts a single JSON value, so a report line before or after it makes the check
      // fail.
      EXPECT_EQ(tvtest::RunCommand("/usr/bin/python3 -m json.tool '" + out + "' >/dev/null 2>&1"), 0)
          << sample << ":\n" << text.substr(0, 400);
    }
  }
  // Failed samples are skipped above, so without this the test would pass even if none could be
  // described.
  EXPECT_GT(described, 0);
}

}  // namespace
