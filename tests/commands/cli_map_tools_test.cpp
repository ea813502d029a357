// The batch tool's map jobs: measure and horizon on the shared DTED cell,
// their refusals, and render with contours, grids and marginalia.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "cli/cli.h"
#include "map/colour_scales.h"
#include "map/image_files.h"
#include "map/map_draw.h"
#include "map/painters.h"
#include "shell/settings.h"
#include "map/rgb_image.h"
#include "commands/cli_run.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using tvtest::CliRun;
using tvtest::RunCli;

// An empty result means the shared data folder is absent, and the tests skip on it. The folder's
// path is joined as it stands, so it must end in a separator.
std::string N43() {
  const std::string dir = tvtest::TestDataDir();
  return dir.empty() ? "" : dir + "dted/n43.dt0";
}

// Reads the number after the first occurrence of the key; stod skips leading blanks and stops at
// the first character that is not part of a number. A missing key gives -1e300, which fails a
// nearness check with the output printed, where an exception would hide it.
double Field(const std::string& text, const std::string& key) {
  auto at = text.find(key);
  if (at == std::string::npos) return -1e300;
  return std::stod(text.substr(at + key.size()));
}

TEST(CliMapTools, MeasurePrintsDistanceBearingElevationsAndSlope) {
  tvtest::FreshHome home;
  if (N43().empty()) TV_SKIP_NO_SAMPLES() << "the shared sample dted/n43.dt0 is absent";
  CliRun r = RunCli({"measure", N43(), "--from", "43.5,-79.9", "--to", "43.5,-79.1", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Due east along a parallel, about 64.6 km at 43.5 N.
  EXPECT_NEAR(Field(r.out, "Distance (m): "), 64640, 300) << r.out;
  // The half degree leaves room for either kind of bearing: a great circle between these points
  // sets out at about 89.7 degrees, while the parallel itself runs at exactly 90.
  EXPECT_NEAR(Field(r.out, "Bearing (degrees): "), 90, 0.5) << r.out;
  EXPECT_NE(r.out.find("Elevation at --from: "), std::string::npos);
  EXPECT_NE(r.out.find("Average slope: "), std::string::npos);

  // The same point twice: no slope, but no failure either.
  r = RunCli({"measure", N43(), "--from", "43.5,-79.5", "--to", "43.5,-79.5", "--quiet"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("Average slope: none"), std::string::npos) << r.out;

  // A command line that must be refused, with a piece of the message that tells the user why. The
  // same text labels the row when a check fails.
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
  // Checking the message as well as the code shows that the run was refused for the intended
  // reason and not for some other fault in the arguments.
  for (const auto& b : bad) {
    CliRun e = RunCli(b.args);
    EXPECT_EQ(e.code, 1) << b.says;
    EXPECT_NE(e.err.find(b.says), std::string::npos) << e.err;
  }
}

TEST(CliMapTools, HorizonListsOneLinePerAzimuth) {
  tvtest::FreshHome home;
  if (N43().empty()) TV_SKIP_NO_SAMPLES() << "the shared sample dted/n43.dt0 is absent";
  CliRun r = RunCli({"horizon", N43(), "--at", "43.5,-79.5", "--step", "30", "--reach", "20", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> all;
  for (std::string l; std::getline(lines, l);) all.push_back(l);
  // Five heading lines come first, then 360 / 30 = 12 azimuths. The list runs from 0 to 330; 360
  // is not repeated.
  ASSERT_EQ(all.size(), 5u + 12u) << r.out;
  EXPECT_EQ(all[2], " Azimuth  Horizon Angle  Blocking Distance");
  EXPECT_EQ(all[4], std::string(43, '-'));
  EXPECT_EQ(all[5].substr(0, 3), "  0");
  EXPECT_EQ(all[16].substr(0, 3), "330");
}

TEST(CliMapTools, RenderDrawsContoursGridAndMarginalia) {
  tvtest::FreshHome home;
  if (N43().empty()) TV_SKIP_NO_SAMPLES() << "the shared sample dted/n43.dt0 is absent";
  tvtest::TempDir dir;
  // The plain picture has no margins, so its size gives the size of the map area inside the full
  // one.
  CliRun plain = RunCli({"render", N43(), dir.File("plain.bmp"), "--map-type", "elevation", "--quiet"});
  ASSERT_EQ(plain.code, 0) << plain.err;
  CliRun full = RunCli({"render", N43(), dir.File("full.bmp"), "--map-type", "contour", "--interval", "25",
                        "--grid", "both", "--legend", "--scale-bar", "--mgrs", "--quiet"});
  ASSERT_EQ(full.code, 0) << full.err;
  // The interval is padded to a fixed width, hence the extra blanks before 25.
  EXPECT_NE(full.out.find("with   25 meters contours"), std::string::npos) << full.out;
  tv::tRGBImage a, b;
  ASSERT_TRUE(tv::ReadBMP(dir.File("plain.bmp"), a));
  ASSERT_TRUE(tv::ReadBMP(dir.File("full.bmp"), b));
  // Margins for the labels, legend and scale bar; the contour map has
  // coloured lines on white.
  EXPECT_GT(b.Width(), a.Width());
  EXPECT_GT(b.Height(), a.Height());
  // The count covers the top rows and the rightmost columns of the full picture, as many as the
  // plain one has. This relies on the margins lying to the left of and below the map; were they
  // moved, the window would take in labels.
  int white = 0, other = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = b.Width() - a.Width(); x < b.Width(); ++x) (b.Get(x, y) == tv::kWhite ? white : other)++;
  EXPECT_GT(white, other);
  // Without this lower bound a blank white map would pass the check above.
  EXPECT_GT(other, 1000);
}

// The legend of each kind of map, read from the margin under the map area
// of a picture rendered with --legend: the colours each legend must show.
TEST(CliMapTools, RenderLegendOfEachMapKind) {
  tvtest::FreshHome home;
  if (N43().empty()) TV_SKIP_NO_SAMPLES() << "the shared sample dted/n43.dt0 is absent";
  tvtest::TempDir dir;
  // The expected colours are worked out from default settings, so the runs below must not pick up
  // changed hue, intensity or saturation values.
  const tv::ProgramSettings defaults;
  // Takes a position on the scale from 0 to 1 and turns it into a hue that falls from 360 as the
  // position rises. The full fall is the hue range's share of 255, times 360 degrees.
  auto ihs = [&](double e) {
    return tv::IHSToRGB(defaults.IHSIntensity, defaults.IHSSaturation, 360 - defaults.IHSHueRange / 255.0 * e * 360);
  };
  tv::tPalette terrain, sea;
  // Fills both palettes, though the table below needs just the terrain one.
  tv::BuildMapPalette(tv::kMapElevTerrain, terrain, sea);
  struct Case {
    const char* label;
    std::vector<std::string> options;
    std::vector<tv::tRGB> shown;  // colours the legend must hold
    int distinct;                 // at least this many colours in it
  };
  // Stepped legends list their exact colours and a small minimum count; continuous ones are
  // sampled at a few points and must hold many colours. The aspect wheel names no colour and is
  // judged by its count alone.
  const Case cases[] = {
      {"standard slope categories", {"--map-type", "slope", "--slope-colours", "standard"},
       {{0, 50, 0}, {0, 75, 0}, {125, 125, 0}, {255, 0, 255}}, 15},
      {"trafficability", {"--map-type", "slope", "--slope-colours", "trafficability"},
       {tv::kBlack, tv::kLime, tv::kYellow, tv::kRed}, 4},
      {"go / no go", {"--map-type", "slope", "--slope-colours", "go-no-go"},
       {{147, 230, 153}, {252, 113, 106}}, 2},
      {"grey slopes", {"--map-type", "slope", "--slope-colours", "grey"}, {{127, 127, 127}}, 100},
      {"rainbow slopes", {"--map-type", "slope", "--slope-colours", "rainbow"},
       {tv::ChromaDepthColour(100, 0, 50)}, 60},
      {"pastel slopes", {"--map-type", "slope", "--slope-colours", "pastel"}, {ihs(0), ihs(128 / 255.0)}, 100},
      {"aspect wheel", {"--map-type", "aspect"}, {}, 40},
      {"elevation merge", {"--map-type", "merge"}, {ihs(0), ihs(128 / 255.0), ihs(1)}, 100},
      {"slope merge", {"--map-type", "reflectance", "--merge", "slope", "--slope-colours", "trafficability"},
       {tv::kBlack, tv::kLime, tv::kYellow, tv::kRed}, 4},
      {"terrain colours", {"--map-type", "terrain"}, {terrain[1], terrain[128], terrain[254]}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The two runs share the size and map options and differ just in the output file, at index 2,
    // and in --legend. Any added height therefore comes from the legend.
    std::vector<std::string> plainArgs = {"render", N43(), dir.File("plain.bmp"), "--width", "600", "--height", "700", "--quiet"};
    plainArgs.insert(plainArgs.end(), c.options.begin(), c.options.end());
    std::vector<std::string> legendArgs = plainArgs;
    legendArgs[2] = dir.File("legend.bmp");
    legendArgs.push_back("--legend");
    CliRun plain = RunCli(plainArgs), legend = RunCli(legendArgs);
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(legend.code, 0) << legend.err;
    tv::tRGBImage a, b;
    ASSERT_TRUE(tv::ReadBMP(dir.File("plain.bmp"), a));
    ASSERT_TRUE(tv::ReadBMP(dir.File("legend.bmp"), b));
    // Guards the scan below: without a margin of some depth there would be few or no rows to read.
    ASSERT_GT(b.Height(), a.Height() + 40);
    // A set drops repeats, so its size is the number of distinct colours. The channels go in as a
    // tuple because tuples come with the ordering a set needs.
    std::set<std::tuple<int, int, int>> seen;
    // The map fills the top of the picture, so the margin starts at the plain picture's height.
    for (int y = a.Height(); y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const tv::tRGB p = b.Get(x, y);
        seen.insert({p.r, p.g, p.b});
      }
    EXPECT_GE(int(seen.size()), c.distinct);
    for (const tv::tRGB& colour : c.shown)
      EXPECT_TRUE(seen.count({colour.r, colour.g, colour.b}))
          << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
  }
  // Unknown kinds are refused with the choices.
  for (auto [option, value] : {std::pair{"--merge", "hue"}, std::pair{"--slope-colours", "purple"}}) {
    CliRun bad = RunCli({"render", N43(), dir.File("bad.bmp"), option, value, "--quiet"});
    EXPECT_EQ(bad.code, 1);
    // The refusal must name the option at fault, as in "--merge wants".
    EXPECT_NE(bad.err.find(std::string(option) + " wants"), std::string::npos) << bad.err;
  }
}

}  // namespace
