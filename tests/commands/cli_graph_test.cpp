// The batch tool's settings, graph and spectrum commands, checked against
// numpy where numpy says what the answer is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "cli/cli.h"
#include "graphs/fourier.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "commands/cli_run.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using tvtest::CliRun;
using tvtest::RunCli;

bool HaveNumpy() {
  return std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0;
}

// Collects standard output alone. A command that cannot start or fails gives empty or short text,
// and the spectrum test then misses a group separator.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Splits at blanks and line ends alike and counts tokens, taking one column out of every
// `columns`: column 2 of 3 picks tokens 2, 5 and 8, counted from 0. A heading or a missing cell
// would shift everything after it.
std::vector<double> Numbers(const std::string& text, int column, int columns) {
  std::istringstream in(text);
  std::vector<double> v;
  std::string tok;
  int i = 0;
  while (in >> tok) {
    if (i % columns == column) v.push_back(std::strtod(tok.c_str(), nullptr));
    ++i;
  }
  return v;
}

void WriteValues(const std::string& path, const std::vector<double>& v) {
  std::ofstream out(path);
  // Enough digits for a double to read back unchanged, so the tool and numpy work on the same
  // values.
  out.precision(17);
  for (double x : v) out << x << "\n";
}

// The loop takes its names and limits from the settings table itself, so a numeric field added
// there is tested without a change here.
TEST(CliSettings, EveryFieldRoundTripsAndOutOfRangeLeavesTheFileAlone) {
  tvtest::FreshHome home;
  ASSERT_EQ(RunCli({"settings", "reset"}).code, 0);
  for (const auto& f : tv::SettingsFields()) {
    // The loop makes up numbers and number lists; settings that hold a path are tried by name
    // after it.
    if (f.capacity > 0) continue;
    // The field's member pointer is held in a variant, and its type tells whether fifteen numbers
    // are wanted or one.
    bool isArray = std::holds_alternative<std::array<std::int16_t, 15> tv::ProgramSettings::*>(f.member) ||
                   std::holds_alternative<std::array<std::uint32_t, 15> tv::ProgramSettings::*>(f.member);
    // The smallest whole value in the field's range.
    std::string value = isArray ? "3,1,4,1,5,9,2,6,5,3,5,8,9,7,9" : std::to_string(long(std::ceil(f.min)));
    CliRun set = RunCli({"settings", "set", std::string(f.name) + "=" + value});
    ASSERT_EQ(set.code, 0) << f.name << ": " << set.err;
    // The printed text must equal the text that was set, so the formatting is tested along with
    // the value.
    EXPECT_EQ(RunCli({"settings", "get", f.name}).out, value + "\n") << f.name;
    // Fields that reach up to the largest 32-bit integer, and lists, get no out-of-range try. For
    // a field with maximum 60 the value tried would be 61.
    if (f.max < 2147483647.0 && !isArray) {
      std::string before = tvtest::ReadFile(tv::SettingsFileName());
      CliRun bad = RunCli({"settings", "set", std::string(f.name) + "=" + std::to_string(long(f.max) + 1)});
      EXPECT_EQ(bad.code, 1) << f.name;
      EXPECT_NE(bad.err.find(f.name), std::string::npos) << bad.err;
      // Byte for byte the file as the last good set left it: the refused value must not have
      // caused a rewrite.
      EXPECT_EQ(tvtest::ReadFile(tv::SettingsFileName()), before) << f.name;
    }
  }
  CliRun path = RunCli({"settings", "set", "DEMIndexFile=/data/index.dix"});
  EXPECT_EQ(path.code, 0);
  // Asking in lower case shows that field names are matched without regard to case.
  EXPECT_EQ(RunCli({"settings", "get", "demindexfile"}).out, "/data/index.dix\n");
  EXPECT_EQ(RunCli({"settings", "get", "NoSuchField"}).code, 1);
  CliRun relative = RunCli({"settings", "set", "MapDataRoot=MapData/"});
  EXPECT_EQ(relative.code, 1);
  EXPECT_NE(relative.err.find("is not an absolute path"), std::string::npos) << relative.err;
}

TEST(CliSettings, ReadingCommandsCreateNothing) {
  tvtest::FreshHome home;
  EXPECT_EQ(RunCli({"settings", "show"}).code, 0);
  EXPECT_EQ(RunCli({"settings", "get", "DefaultUTMZone"}).out, "11\n");
  EXPECT_EQ(RunCli({"coord"}).code, 0);  // no positions on its input
  // The names are joined without a slash, so Home() has to end in one; otherwise these checks
  // would look in the wrong place.
  EXPECT_FALSE(tv::FolderExists(home.Home() + ".config/tolvane"));
  EXPECT_FALSE(tv::FolderExists(home.Home() + "MapData"));
}

// Three windows, overlap on or off, padding on or off and two bin counts make 24 spectra. The
// results, labels and oracle arguments are gathered in the same order, which is what pairs them up
// later.
TEST(CliSpectrum, EqualsTheNumpyEstimateForEveryChoice) {
  if (!HaveNumpy()) TV_ORACLE_MISSING() << "python3 with numpy is not installed";
  tvtest::TempDir dir;
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0, 1);
  std::vector<double> v(1000);
  // A sine with a period of about 21 samples under noise gives a clear peak and still leaves power
  // in the other bins.
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = 3 * std::sin(0.3 * i) + noise(rng);
  WriteValues(dir.File("s.txt"), v);
  const std::string oracle = std::string(TOLVANE_SOURCE_DIR) + "/tests/oracles/fourier_power_oracle.py";
  // Every choice through the tool, then all of them through one numpy run.
  std::vector<std::vector<double>> ours;
  std::vector<std::string> labels;
  std::string groups;
  for (const char* window : {"parzen", "square", "welch"})
    for (bool overlap : {true, false})
      for (bool pad : {true, false})
        for (int bins : {0, 64}) {
          std::vector<std::string> args = {"spectrum", dir.File("s.txt"), "--window", window};
          if (!overlap) args.push_back("--no-overlap");
          if (!pad) args.push_back("--no-zero-pad");
          if (bins) args.insert(args.end(), {"--bins", std::to_string(bins)});
          CliRun run = RunCli(args);
          ASSERT_EQ(run.code, 0) << run.err;
          // Zero stands for leaving --bins out, and for these 1000 values the tool is then
          // expected to choose 512.
          int m = bins ? bins : 512;
          ours.push_back(Numbers(run.out, 2, 3));
          ASSERT_EQ(ours.back().size(), std::size_t(m));
          // Four arguments describe a spectrum to the oracle: bin count, window, overlap and
          // padding. Handing over all groups at once starts Python a single time.
          groups += " " + std::to_string(m) + " " + window + (overlap ? " 1" : " 0") + (pad ? " 1" : " 0");
          labels.push_back(std::string(window) + (overlap ? " overlap" : "") + (pad ? " pad" : "") +
                           " m=" + std::to_string(m));
        }
  std::string theirsText = Capture("/usr/bin/python3 " + oracle + " " + dir.File("s.txt") + groups);
  std::size_t at = 0;
  for (std::size_t g = 0; g < ours.size(); ++g) {
    // The oracle closes a group with a line of two dashes. If it stopped early the separator is
    // missing, and the label tells which choice was reached.
    std::size_t end = theirsText.find("--\n", at);
    ASSERT_NE(end, std::string::npos) << labels[g];
    std::vector<double> theirs = Numbers(theirsText.substr(at, end - at), 0, 1);
    at = end + 3;
    ASSERT_EQ(theirs.size(), ours[g].size()) << labels[g];
    // The tolerance is relative to the oracle's value, so bins with very little power are held to
    // the same twelve digits as the peak.
    for (std::size_t j = 0; j < theirs.size(); ++j)
      ASSERT_NEAR(ours[g][j], theirs[j], 1e-12 * std::fabs(theirs[j])) << labels[g] << " bin " << j;
  }
}

// The 4096 samples are 128 whole periods, so the mean square is 2 * 2 / 2 = 2. With 256 bins up to
// frequency 0.5 a bin is 1/512 wide, and 1/32 = 16/512 is bin 16.
TEST(CliSpectrum, ASineOfPeriod32PeaksInItsBinAndPowersSumToTheMeanSquare) {
  tvtest::TempDir dir;
  std::vector<double> v(4096);
  double meanSquare = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i] = 2 * std::sin(2 * M_PI * i / 32.0);
    meanSquare += v[i] * v[i] / v.size();
  }
  WriteValues(dir.File("sine.txt"), v);
  CliRun run = RunCli({"spectrum", dir.File("sine.txt"), "--bins", "256", "--table",
                       dir.File("Fourier.txt")});
  ASSERT_EQ(run.code, 0) << run.err;
  auto lines = tvtest::ReadLines(dir.File("Fourier.txt"));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "Bin    Frequency        Period              Power");
  // The ranked lines start after three heading lines, and the strongest bin comes first.
  EXPECT_EQ(lines[3].substr(0, 15), "   16   0.03125") << lines[3];
  EXPECT_EQ(lines.size(), 3u + 128u);  // m / 2 ranked lines for m > 32
  for (const char* window : {"parzen", "square", "welch"}) {
    tv::tFourierOptions o;
    o.BinCount = 256;
    o.WindowKind = std::string(window) == "parzen" ? tv::FFTWindow::Parzen
                   : std::string(window) == "square" ? tv::FFTWindow::Square : tv::FFTWindow::Welch;
    tv::tSpectrum s;
    std::string why;
    ASSERT_TRUE(tv::ComputeSpectrum(v, o, s, why)) << why;
    double sum = 0;
    for (double p : s.Power) sum += p;
    // The sum has to come out within one percent for the three windows, so each must be normalised
    // by its own weight.
    EXPECT_NEAR(sum, meanSquare, 0.01 * meanSquare) << window;
  }
}

// Five values are too few for 8 bins, and three fall short of the minimum of 4. The last case
// sends the bad file to graph, which must name the same line as spectrum does.
TEST(CliSpectrum, RefusesWhatCannotBeAnalysed) {
  tvtest::TempDir dir;
  tvtest::WriteFile(dir.File("short.txt"), "1\n2\n3\n");
  tvtest::WriteFile(dir.File("bad.txt"), "1\n2\nthree\n4\n");
  tvtest::WriteFile(dir.File("ok.txt"), "1\n2\n3\n4\n5\n");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"spectrum", dir.File("short.txt")}, "at least 4"},
      {{"spectrum", dir.File("bad.txt")}, "line 3"},
      {{"spectrum", dir.File("ok.txt"), "--bins", "3"}, "power of two"},
      {{"spectrum", dir.File("ok.txt"), "--bins", "8"}, "more than"},
      {{"spectrum", dir.File("ok.txt"), "--window", "hann"}, "parzen"},
      {{"graph", dir.File("bad.txt"), dir.File("x.png")}, "line 3"},
  };
  for (const auto& c : cases) {
    CliRun run = RunCli(c.args);
    EXPECT_EQ(run.code, 1) << c.args[1];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

// The two files describe the same points: from 2024-01-01, February 15 is day 31 + 14 = 45, June
// 30 is day 181 and the next New Year is day 366, as 2024 is a leap year.
TEST(CliGraph, ATimeAxisPlacesDatesOnTheirDaysAndRefusesBadDates) {
  tvtest::TempDir dir;
  tvtest::WriteFile(dir.File("dated.txt"), "2024-01-01 3\n2024-02-15 5\n2024-06-30 4\n2025-01-01 6\n");
  tvtest::WriteFile(dir.File("days.txt"), "0 3\n45 5\n181 4\n366 6\n");
  tvtest::WriteFile(dir.File("far.txt"), "0 1\n20000000 2\n");
  ASSERT_EQ(RunCli({"graph", dir.File("dated.txt"), dir.File("a.png"), "--time-x", "2024-01-01"}).code, 0);
  ASSERT_EQ(RunCli({"graph", dir.File("days.txt"), dir.File("b.png"), "--time-x", "2024-01-01"}).code, 0);
  const std::string a = tvtest::ReadFile(dir.File("a.png"));
  // Without a minimum size two empty files would pass as the same picture.
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, tvtest::ReadFile(dir.File("b.png")));  // the same picture
  // Without a time axis the same numbers draw plain labels.
  ASSERT_EQ(RunCli({"graph", dir.File("days.txt"), dir.File("c.png")}).code, 0);
  EXPECT_NE(a, tvtest::ReadFile(dir.File("c.png")));
  // 2023 has no February 29. Dates without --time-x are refused at their first line, and 20000000
  // days is beyond the limit the message names.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"graph", dir.File("days.txt"), dir.File("x.png"), "--time-x", "2023-02-29"}, "YYYY-MM-DD"},
      {{"graph", dir.File("days.txt"), dir.File("x.png"), "--time-x", "2024-01-01", "--log-x"},
       "logarithmic"},
      {{"graph", dir.File("dated.txt"), dir.File("x.png")}, "line 1"},
      {{"graph", dir.File("far.txt"), dir.File("x.png"), "--time-x", "2024-01-01"}, "10000000 days"},
  };
  for (const auto& c : cases) {
    CliRun run = RunCli(c.args);
    EXPECT_EQ(run.code, 1) << c.args[1];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // The refused runs share this output name, so none of them may have left a picture.
  EXPECT_FALSE(tv::FileExists(dir.File("x.png")));
}

}  // namespace
