// Files in 1024-byte records have their profiles parsed on the worker pool:
// a file GDAL writes, whole, cut short or damaged, must load as the number
// stream loads it from a source it cannot map (a stream in memory), with
// the same outcome, reason, cells and log.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "core/core_test_support.h"
#include "core/dem_dataset.h"
#include "import/usgs_ascii_reader.h"
#include "import/usgs_blocked_profiles.h"
#include "shell/flags.h"
#include "support/test_env.h"

namespace {

class USGSBlockedProfiles : public tvtest::CoreTest {
protected:
  struct Loaded {
    tv::tReadOutcome outcome;
    std::string reason, report, log;
    std::vector<std::int16_t> cells;
    std::vector<std::string> prompts, messages;
  };
  // What one read left: its result, cells, log, prompts and messages.
  Loaded Take(tv::tDEMDataSet& dem, const tv::tReadResult& r, std::size_t logBefore) {
    Loaded l{r.outcome, r.reason, r.report, tvtest::ReadFile(logPath).substr(logBefore), {},
             script.enterLog, script.messages};
    script.enterLog.clear();
    script.messages.clear();
    if (r.IsLoaded() && dem.HasGrid())
      for (const std::int16_t v : dem.Columns.Cells()) l.cells.push_back(v);
    dem.Free();
    return l;
  }
  Loaded FromPath(const std::string& path) {
    tv::tDEMDataSet dem;
    const std::size_t before = tvtest::ReadFile(logPath).size();
    Loaded l = Take(dem, tv::ReadUSGSASCIIDEM(dem, path), before);
    // The file reader's own first line, which the stream has not.
    if (l.log.rfind("Enter read USGS", 0) == 0) l.log.erase(0, l.log.find('\n') + 1);
    return l;
  }
  Loaded FromMemory(std::string bytes) {
    tv::tDEMDataSet dem;
    const std::size_t before = tvtest::ReadFile(logPath).size();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fmemopen(bytes.data(), bytes.size(), "rb"), std::fclose);
    EXPECT_TRUE(file);
    return Take(dem, tv::ReadUSGSASCIIStream(dem, file.get()), before);
  }
};

TEST_F(USGSBlockedProfiles, LoadsAsTheStreamDoesWholeCutShortOrDamaged) {
  if (!tvtest::HaveCommand("gdal_translate")) GTEST_SKIP() << "gdal_translate is not installed";
  // 301 profiles of 203 values (two records each), with voids.
  const int cols = 301, rows = 203;
  std::ostringstream grid;
  grid << "ncols " << cols << "\nnrows " << rows << "\nxllcorner 584985\nyllcorner 4099985\ncellsize 30\n"
       << "NODATA_value -9999\n";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) grid << ((c * 7 + r) % 89 == 0 ? -9999 : (c * 37 + r * 11) % 2500 - 60) << ' ';
    grid << '\n';
  }
  tvtest::WriteFile(dir.File("src.asc"), grid.str());
  ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of USGSDEM -a_srs EPSG:32611 '" + dir.File("src.asc") + "' '" +
                               dir.File("whole.dem") + "'"),
            0);
  const std::string whole = tvtest::ReadFile(dir.File("whole.dem"));
  ASSERT_GE(whole.size(), 1024u * (1 + 2 * cols));
  ASSERT_EQ(whole.find_first_of("\r\n"), std::string::npos) << "GDAL's file is in records without line breaks";

  tv::Flags().partial = tv::PartialPolicy::Accept;
  script.enterWhenUnscripted = true;  // the notes on cut-short files
  const std::size_t profile7 = 1024 + 6 * 2048;  // where the 7th profile starts
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {{"whole", whole},
                             {"cut inside a profile's values", whole.substr(0, profile7 + 1500)},
                             {"cut at a record boundary", whole.substr(0, profile7 + 1024)},
                             {"cut inside a profile header", whole.substr(0, profile7 + 30)},
                             {"cut inside its last profile", whole.substr(0, whole.size() - 700)}};
  std::string renumbered = whole;  // the 7th profile claims to be the 8th
  renumbered[profile7 + 11] = '8';
  cases.push_back({"a profile with the wrong column", renumbered});
  std::string extra = whole;  // a number in the blanks after a profile's values
  extra[profile7 + 2048 - 8] = '5';
  cases.push_back({"a number after a profile's values", extra});
  std::string longer = whole;  // the first profile claims 204 values
  longer.replace(1024 + 12, 6, "   204");
  cases.push_back({"a profile longer than its count", longer});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tvtest::WriteFile(dir.File("case.dem"), c.bytes);
    const Loaded mapped = FromPath(dir.File("case.dem"));
    const Loaded streamed = FromMemory(c.bytes);
    EXPECT_EQ(mapped.outcome, streamed.outcome);
    EXPECT_EQ(mapped.reason, streamed.reason);
    EXPECT_EQ(mapped.report, streamed.report);
    EXPECT_TRUE(mapped.log == streamed.log) << mapped.log.size() << " and " << streamed.log.size() << " bytes of log";
    EXPECT_EQ(mapped.prompts, streamed.prompts);
    EXPECT_EQ(mapped.messages, streamed.messages);
    EXPECT_TRUE(mapped.cells == streamed.cells) << mapped.cells.size() << " and " << streamed.cells.size() << " cells";
    // Only the whole file fits the layout the cores parse.
    const bool isWhole = std::string(c.what) == "whole";
    std::vector<tv::tParsedProfile> parsed;
    EXPECT_EQ(c.bytes.size() > 1024 && tv::ParseBlockedProfiles(c.bytes.data() + 1024, c.bytes.size() - 1024, cols, parsed),
              isWhole);
    if (isWhole) {
      EXPECT_EQ(mapped.cells.size(), std::size_t(cols) * rows);
    }
  }
  tv::Flags().partial = tv::PartialPolicy::Ask;
}

}  // namespace
