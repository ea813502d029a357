// The batch tool's graph computations: the least-squares line and the
// monthly means against numpy, scaling and the data listing round-tripping
// the values, and the options refused with their reasons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "commands/cli_run.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using tvtest::CliRun;
using tvtest::RunCli;

bool HaveNumpy() { return std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0; }

// Returns what the command wrote to standard output. The exit status is dropped, so a command that
// fails shows up as empty or short text, which the callers notice when they parse it.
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

// Ends in a space so that a caller can append the oracle's subcommand and its arguments.
std::string Oracle() { return "/usr/bin/python3 " + std::string(TOLVANE_SOURCE_DIR) + "/tests/oracles/graph_analysis_oracle.py "; }

void WritePairs(const std::string& path, const std::vector<std::pair<double, double>>& pts) {
  std::ofstream out(path);
  // Seventeen significant digits bring a double back exactly, which the scaling test relies on
  // when it compares with ==.
  out.precision(17);
  for (const auto& [x, y] : pts) out << x << " " << y << "\n";
}

// The number after `label` on its line of `text`.
double After(const std::string& text, const std::string& label) {
  std::size_t at = text.find(label);
  // A missing label gives NaN, which fails the comparison in Near instead of passing as 0. strtod
  // skips the blanks between the label and its number.
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + label.size(), nullptr);
}

struct Record {
  double x, y;
  std::string date;
};
// The records of series `n` (from 1) in a data listing.
std::vector<Record> SeriesRecords(const std::string& text, int n) {
  // Goes through the listing once and keeps the rows that stand between the wanted series heading
  // and the next one. A series that is not there gives an empty result.
  std::istringstream in(text);
  std::string line;
  std::vector<Record> out;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("# Series ", 0) == 0) {
      // The number starts at offset 9, the length of "# Series ".
      inside = std::atoi(line.c_str() + 9) == n;
      // The column header is consumed here; read as a record it would become a row of zeros.
      std::getline(in, line);  // the header
      continue;
    }
    if (!inside) continue;
    std::istringstream f(line);
    Record r;
    std::string x, y;
    std::getline(f, x, '\t');
    std::getline(f, y, '\t');
    // Where a row has no third column the date stays empty.
    std::getline(f, r.date, '\t');
    r.x = std::strtod(x.c_str(), nullptr);
    r.y = std::strtod(y.c_str(), nullptr);
    out.push_back(r);
  }
  return out;
}

// The tolerance scales with the larger of the two sizes, so an expected 0 is met by an exact 0
// alone. NaN on either side gives false.
bool Near(double a, double b, double rel) { return std::fabs(a - b) <= rel * std::max(std::fabs(a), std::fabs(b)); }

TEST(CliGraphFit, EqualsNumpyPolyfitAndCorrcoef) {
  if (!HaveNumpy()) TV_ORACLE_MISSING() << "python3 with numpy is not installed";
  tvtest::TempDir dir;
  // One generator runs through the cases in turn, so adding or moving a case changes the noise of
  // those after it.
  std::mt19937 rng(11);
  // The points are x0 + dx * i and a + b * x plus noise. The case far from 0 tests cancellation: x
  // squared is about 5.3e9 while the variance of x is about 900 * 900 / 12 = 67,500, so a fit from
  // plain sums loses nearly five digits.
  struct Case {
    const char* name;
    double x0, dx, a, b, noise;
    int n;
  } cases[] = {
      {"rising with noise", 0, 0.5, 12.5, 0.8, 4, 400},
      {"falling, negative x", -300, 1.25, -40, -2.2, 25, 250},
      {"days far from 0", 73000, 1, 1500, 0.003, 0.2, 900},
      {"weak trend", 1, 1, 5, 0.001, 10, 60},
  };
  for (const Case& c : cases) {
    std::normal_distribution<double> noise(0, c.noise);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < c.n; ++i) {
      double x = c.x0 + c.dx * i;
      pts.push_back({x, c.a + c.b * x + noise(rng)});
    }
    WritePairs(dir.File("s.txt"), pts);
    CliRun run = RunCli({"graph", dir.File("s.txt"), dir.File("fit.png"), "--fit"});
    ASSERT_EQ(run.code, 0) << c.name << ": " << run.err;
    // The oracle reads the same file as the tool, so both fit identical numbers.
    std::istringstream theirs(Capture(Oracle() + "fit " + dir.File("s.txt")));
    double intercept, slope, r;
    ASSERT_TRUE(theirs >> intercept >> slope >> r) << c.name;
    EXPECT_TRUE(Near(After(run.out, "Intercept: "), intercept, 1e-9)) << c.name << "\n" << run.out;
    EXPECT_TRUE(Near(After(run.out, "Slope: "), slope, 1e-9)) << c.name << "\n" << run.out;
    EXPECT_TRUE(Near(After(run.out, "r:"), r, 1e-9)) << c.name << "\n" << run.out;
    // Three lines of data, nothing else on standard output.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3) << run.out;
  }
  // The line is drawn: the picture differs from the one without it.
  ASSERT_EQ(RunCli({"graph", dir.File("s.txt"), dir.File("plain.png")}).code, 0);
  // After the loop s.txt and fit.png both belong to the last case, so the two pictures show the
  // same points and differ by the line.
  EXPECT_NE(tvtest::ReadFile(dir.File("fit.png")), tvtest::ReadFile(dir.File("plain.png")));
}

TEST(CliGraphFit, FewerThanTwoPointsOrOneXIsRefused) {
  tvtest::TempDir dir;
  // Three points at x = 3 have no spread in x, and the slope is a division by that spread.
  WritePairs(dir.File("s.txt"), {{3, 1}, {3, 2}, {3, 5}});
  CliRun run = RunCli({"graph", dir.File("s.txt"), dir.File("o.png"), "--fit"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("more than one x"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
}

// Expects the monthly means as a second series after the original one, and compares them in order
// with the oracle's pairs of month and mean.
TEST(CliGraphMonthly, EqualsNumpyGroupingByCalendarMonth) {
  if (!HaveNumpy()) TV_ORACLE_MISSING() << "python3 with numpy is not installed";
  tvtest::TempDir dir;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> step(0.05, 3.5), value(-50, 400);
  std::vector<std::pair<double, double>> pts;
  // Uneven steps over two leap days and a year boundary, some fractional.
  for (double x = -20.3; x < 900; x += step(rng)) pts.push_back({x, value(rng)});
  WritePairs(dir.File("s.txt"), pts);
  const std::string start = "2019-11-20";
  CliRun run = RunCli({"graph", dir.File("s.txt"), dir.File("m.png"), "--time-x", start, "--monthly", "--data"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<Record> ours = SeriesRecords(run.out, 2);
  std::istringstream theirs(Capture(Oracle() + "monthly " + dir.File("s.txt") + " " + start));
  std::string month;
  double mean;
  std::size_t i = 0;
  for (; theirs >> month >> mean; ++i) {
    // Stops before an index past the end if the oracle has more months than the tool; the count
    // after the loop catches the opposite.
    ASSERT_LT(i, ours.size()) << month;
    EXPECT_EQ(ours[i].date.substr(0, 7), month) << i;
    EXPECT_TRUE(Near(ours[i].y, mean, 1e-12)) << month << ": " << ours[i].y << " vs " << mean;
  }
  EXPECT_EQ(i, ours.size());
  // Days -20.3 to nearly 900 around the start run from 2019-10-30 into May 2022, which is 32
  // calendar months. The bound also keeps two empty results from passing as equal.
  EXPECT_GT(i, 28u);
  // The first series is listed unchanged.
  EXPECT_EQ(SeriesRecords(run.out, 1).size(), pts.size());
}

TEST(CliGraphScale, ScaledValuesAndTheDataListingRoundTrip) {
  tvtest::TempDir dir;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> v(-1e4, 1e4);
  std::vector<std::pair<double, double>> pts;
  // Tenths, small offsets and sevenths have no short binary or decimal form, so a listing that
  // printed too few digits would not read back equal.
  for (int i = 0; i < 300; ++i) pts.push_back({i * 0.1 + 1e-7 * i, v(rng) / 7});
  WritePairs(dir.File("s.txt"), pts);
  struct Case {
    const char* kx;
    const char* ky;
  } cases[] = {{nullptr, nullptr}, {nullptr, "3.28084"}, {"-2", "0.001"}, {"1e3", "-1"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"graph", dir.File("s.txt"), dir.File("o.png"), "--data"};
    if (c.kx) args.insert(args.end(), {"--scale-x", c.kx});
    if (c.ky) args.insert(args.end(), {"--scale-y", c.ky});
    CliRun run = RunCli(args);
    ASSERT_EQ(run.code, 0) << run.err;
    // The factor is parsed from the same text the tool receives, so the products below can be
    // expected to match to the last bit.
    const double kx = c.kx ? std::strtod(c.kx, nullptr) : 1, ky = c.ky ? std::strtod(c.ky, nullptr) : 1;
    std::vector<Record> got = SeriesRecords(run.out, 1);
    ASSERT_EQ(got.size(), pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      ASSERT_EQ(got[i].x, pts[i].first * kx) << i;   // exactly: the listing reads back
      ASSERT_EQ(got[i].y, pts[i].second * ky) << i;
    }
  }
}

TEST(CliGraphOptions, DensityMarkersAndProbabilityAxesDrawPictures) {
  tvtest::TempDir dir;
  std::vector<std::pair<double, double>> pts;
  // The values 1 to 98 stay inside the 1-99 range of the probability axis.
  for (int i = 1; i < 99; ++i) pts.push_back({i * 1.0, double(i)});
  WritePairs(dir.File("s.txt"), pts);
  const std::vector<std::vector<std::string>> runs = {
      {"--density", "12"},
      {"--markers", "1=triangle,10,FF8000,2"},
      {"--markers", "1=cross;2=line,,00FF00"},
      {"--prob-y", "1-99"},
      {"--prob-y", "3", "--fit"},
  };
  std::vector<std::string> pictures;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::vector<std::string> args = {"graph", dir.File("s.txt"), dir.File("p" + std::to_string(i) + ".png")};
    args.insert(args.end(), runs[i].begin(), runs[i].end());
    CliRun run = RunCli(args);
    ASSERT_EQ(run.code, 0) << runs[i][0] << ": " << run.err;
    pictures.push_back(tvtest::ReadFile(dir.File("p" + std::to_string(i) + ".png")));
    EXPECT_FALSE(pictures.back().empty());
  }
  ASSERT_EQ(RunCli({"graph", dir.File("s.txt"), dir.File("plain.png")}).code, 0);
  const std::string plain = tvtest::ReadFile(dir.File("plain.png"));
  // A difference from the plain picture shows that the option reached the drawing; it does not say
  // that the drawing is right.
  for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_NE(pictures[i], plain) << runs[i][0];
}

// The expected text is a part of the message, so the rest of its wording may change freely.
TEST(CliGraphOptions, MalformedValuesAreRefusedWithTheirReason) {
  tvtest::TempDir dir;
  WritePairs(dir.File("s.txt"), {{1, 2}, {2, 3}, {3, 5}});
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--monthly"}, "--monthly needs a time axis"},
      {{"--density", "1"}, "--density wants"},
      {{"--density", "20x"}, "--density wants"},
      {{"--markers", "16=disc"}, "series number"},
      {{"--markers", "1=star"}, "unknown marker symbol"},
      {{"--markers", "1=disc,12,12345"}, "six hexadecimal digits"},
      {{"--prob-y", "7"}, "--prob-y wants"},
      {{"--prob-y", "1-99", "--log-y"}, "two kinds"},
      {{"--scale-y", "0"}, "other than 0"},
      {{"--scale-x", "abc"}, "other than 0"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"graph", dir.File("s.txt"), dir.File("o.png")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliRun run = RunCli(args);
    EXPECT_EQ(run.code, 1) << c.args[0];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args[0] << ": " << run.err;
    // The cases share one output name, so this also shows that the refusal comes before a picture
    // is written.
    EXPECT_FALSE(tv::FileExists(dir.File("o.png"))) << c.args[0];
  }
}

}  // namespace
