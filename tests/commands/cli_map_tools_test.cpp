// The batch tool's map jobs: measure and horizon on the shared DTED cell,
// their refusals, and render with contours, grids and marginalia.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "commands/cli.h"
#include "map/image_files.h"
#include "map/rgb_image.h"
#include "commands/cli_run.h"
#include "support/test_env.h"

namespace {

using tvtest::CliRun;
using tvtest::RunCli;

std::string N43() {
  const std::string dir = tvtest::TestDataDir();
  return dir.empty() ? "" : dir + "dted/n43.dt0";
}

double Field(const std::string& text, const std::string& key) {
  auto at = text.find(key);
  if (at == std::string::npos) return -1e300;
  return std::stod(text.substr(at + key.size()));
}

TEST(CliMapTools, MeasurePrintsDistanceBearingElevationsAndSlope) {
  tvtest::FreshHome home;
  if (N43().empty()) GTEST_SKIP() << "the shared sample dted/n43.dt0 is absent";
  CliRun r = RunCli({"measure", N43(), "--from", "43.5,-79.9", "--to", "43.5,-79.1", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Due east along a parallel, about 64.6 km at 43.5 N.
  EXPECT_NEAR(Field(r.out, "Distance (m): "), 64640, 300) << r.out;
  EXPECT_NEAR(Field(r.out, "Bearing (degrees): "), 90, 0.5) << r.out;
  EXPECT_NE(r.out.find("Elevation at --from: "), std::string::npos);
  EXPECT_NE(r.out.find("Average slope: "), std::string::npos);

  // The same point twice: no slope, but no failure either.
  r = RunCli({"measure", N43(), "--from", "43.5,-79.5", "--to", "43.5,-79.5", "--quiet"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("Average slope: none"), std::string::npos) << r.out;

  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  const Bad bad[] = {
      {{"measure", N43(), "--from", "43.5,-79.5"}, "--to"},
      {{"measure", N43(), "--from", "43.5", "--to", "43.5,-79.5"}, "LAT,LON"},
      {{"measure", N43(), "--from", "45,-79.5", "--to", "43.5,-79.5"}, "outside the DEM"},
      {{"horizon", N43(), "--at", "43.5,-79.5", "--step", "0"}, "azimuth increment"},
      {{"horizon", N43(), "--at", "43.5,-79.5", "--reach", "-1"}, "distance to go out"},
      {{"render", N43(), "x.png", "--contours", "0"}, "1 to 32767"},
      {{"render", N43(), "x.png", "--grid", "mgrs"}, "utm, latlong or both"},
  };
  for (const auto& b : bad) {
    CliRun e = RunCli(b.args);
    EXPECT_EQ(e.code, 1) << b.says;
    EXPECT_NE(e.err.find(b.says), std::string::npos) << e.err;
  }
}

TEST(CliMapTools, HorizonListsOneLinePerAzimuth) {
  tvtest::FreshHome home;
  if (N43().empty()) GTEST_SKIP() << "the shared sample dted/n43.dt0 is absent";
  CliRun r = RunCli({"horizon", N43(), "--at", "43.5,-79.5", "--step", "30", "--reach", "20", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> all;
  for (std::string l; std::getline(lines, l);) all.push_back(l);
  ASSERT_EQ(all.size(), 5u + 12u) << r.out;
  EXPECT_EQ(all[2], " Azimuth  Horizon Angle  Blocking Distance");
  EXPECT_EQ(all[4], std::string(43, '-'));
  EXPECT_EQ(all[5].substr(0, 3), "  0");
  EXPECT_EQ(all[16].substr(0, 3), "330");
}

TEST(CliMapTools, RenderDrawsContoursGridAndMarginalia) {
  tvtest::FreshHome home;
  if (N43().empty()) GTEST_SKIP() << "the shared sample dted/n43.dt0 is absent";
  tvtest::TempDir dir;
  CliRun plain = RunCli({"render", N43(), dir.File("plain.bmp"), "--map-type", "elevation", "--quiet"});
  ASSERT_EQ(plain.code, 0) << plain.err;
  CliRun full = RunCli({"render", N43(), dir.File("full.bmp"), "--map-type", "contour", "--interval", "25",
                        "--grid", "both", "--legend", "--scale-bar", "--mgrs", "--quiet"});
  ASSERT_EQ(full.code, 0) << full.err;
  EXPECT_NE(full.out.find("with   25 meters contours"), std::string::npos) << full.out;
  tv::tRGBImage a, b;
  ASSERT_TRUE(tv::ReadBMP(dir.File("plain.bmp"), a));
  ASSERT_TRUE(tv::ReadBMP(dir.File("full.bmp"), b));
  // Margins for the labels, legend and scale bar; the contour map has
  // coloured lines on white.
  EXPECT_GT(b.Width(), a.Width());
  EXPECT_GT(b.Height(), a.Height());
  int white = 0, other = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = b.Width() - a.Width(); x < b.Width(); ++x) (b.Get(x, y) == tv::kWhite ? white : other)++;
  EXPECT_GT(white, other);
  EXPECT_GT(other, 1000);
}

}  // namespace
