// tolvane-cli convert and formats, run in-process.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "export/usgs_ascii_writer.h"
#include "shell/paths.h"
#include "support/test_env.h"

namespace {

// The path is built from the source directory fixed at compile time, so the tests do not depend on
// the working directory.
const std::string kSample = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";

struct CliRun {
  int code;
  std::string out, err;
};

// The pointers in argv refer to the strings in args, so the program name has to be inserted before
// they are collected; a later insertion could move the strings.
CliRun Cli(std::vector<std::string> args) {
  args.insert(args.begin(), "tolvane-cli");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::istringstream in;
  std::ostringstream out, err;
  CliRun r;
  r.code = tv::cli::Main(int(argv.size()), argv.data(), in, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(ConvertCli, SampleToNativeAndBack) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  const std::string native = dir.File("a.DEM"), usgs = dir.File("b.dem");
  CliRun r = Cli({"convert", kSample, native, "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(tvtest::ReadFile(native).substr(0, 13), "*KARTOVEX DEM");
  r = Cli({"convert", native, usgs, "--format", "usgs", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(tv::FileSize(usgs) % 1024, 0);
  // Back to native again: the same grid as the first conversion.
  const std::string again = dir.File("c.dem");
  ASSERT_EQ(Cli({"convert", usgs, again, "--quiet"}).code, 0);
  tv::tDEMDataSet first, back;
  ASSERT_EQ(tv::ReadDEMFile(first, native), tv::tReadOutcome::Loaded);
  ASSERT_EQ(tv::ReadDEMFile(back, again), tv::tReadOutcome::Loaded);
  const tv::tDEMHeader &f = first.DEMHeader, &b = back.DEMHeader;
  ASSERT_EQ(b.ColCount, f.ColCount);
  ASSERT_EQ(b.RowCount, f.RowCount);
  EXPECT_EQ(b.SWCornerX, f.SWCornerX);
  EXPECT_EQ(b.SWCornerY, f.SWCornerY);
  EXPECT_EQ(b.SpacingX, f.SpacingX);
  EXPECT_EQ(b.SpacingY, f.SpacingY);
  EXPECT_EQ(b.XYUnits, f.XYUnits);
  EXPECT_EQ(b.ZUnits, f.ZUnits);
  EXPECT_EQ(b.DatumIndex, f.DatumIndex);
  int differing = 0;
  for (int x = 0; x < f.ColCount; ++x)
    for (int y = 0; y < f.RowCount; ++y)
      if (back.Z(x, y) != first.Z(x, y) && ++differing <= 5)
        ADD_FAILURE() << "column " << x << " row " << y << ": " << back.Z(x, y) << " after the round trip, "
                      << first.Z(x, y) << " before";
  EXPECT_EQ(differing, 0);
}

// Exit code 0 means the file was written, 1 that the request was refused or answered with no, and
// 2 that a question had no answer.
TEST(ConvertCli, ExitCodes) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  // An all-missing DEM: the native writer asks before writing it.
  tv::tDEMDataSet empty;
  empty.DEMHeader.ColCount = empty.DEMHeader.RowCount = 2;
  empty.DEMHeader.DatumIndex = tv::kDatumWGS84;
  empty.DEMHeader.SWCornerY = 4000020;
  // The grid takes its size from the counts, so they are set first. No cell is filled afterwards,
  // which leaves the DEM all missing.
  ASSERT_TRUE(empty.AllocateGrid());
  empty.ComputeElevExtremes();
  // USGSASCIIBytes turns the dataset straight into bytes, so this input can be made without
  // meeting the question that the cases below put to the test.
  tvtest::WriteFile(dir.File("empty.usgs"), tv::USGSASCIIBytes(empty));

  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    // An empty string is found at position 0 of any text, so "" makes no demand on the error
    // output.
    const char* errHas;
  };
  const Case cases[] = {
      {"unknown format", {"convert", kSample, dir.File("x.out"), "--format", "nope"}, 1, "nope"},
      {"missing value beyond 16 bits",
       {"convert", kSample, dir.File("x.out"), "--format", "bsq", "--missing-value", "40000"}, 1, "--missing-value"},
      {"unknown z format", {"convert", kSample, dir.File("x.xyz"), "--format", "xyz-utm", "--z-format", "feet"}, 1,
       "--z-format"},
      {"extension tells nothing", {"convert", kSample, dir.File("x.out")}, 1, "--format"},
      {"missing input", {"convert", dir.File("none.dem"), dir.File("x.dem")}, 1, "none.dem"},
      {"one argument", {"convert", kSample}, 1, "IN and OUT"},
      {"question unanswered", {"convert", dir.File("empty.usgs"), dir.File("e.dem"), "--quiet"}, 2,
       "DEM is all missing data.  Proceed"},
      {"answered by alias", {"convert", dir.File("empty.usgs"), dir.File("e.dem"), "--all-missing", "yes", "--quiet"}, 0, ""},
      {"answered by --answer",
       {"convert", dir.File("empty.usgs"), dir.File("f.dem"), "--answer", "DEM is all missing data.  Proceed=no", "--quiet"},
       1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliRun r = Cli(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
  }
  // Answering no must leave no file behind, not even an empty one.
  EXPECT_FALSE(tv::FileExists(dir.File("f.dem")));
}

TEST(ConvertCli, FormatsListsReadersAndWriters) {
  tvtest::FreshHome home;
  CliRun r = Cli({"formats"});
  ASSERT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("USGS ASCII"), std::string::npos);
  // The spaces on both sides pin the whole name, so a longer format name that merely contains it
  // does not match.
  EXPECT_NE(r.out.find("  native "), std::string::npos);
  EXPECT_NE(r.out.find("  usgs "), std::string::npos);
  EXPECT_NE(r.out.find("  dxf-triangles-latlong "), std::string::npos);
  EXPECT_EQ(r.out.find("not in this build"), std::string::npos) << r.out;
}

TEST(ConvertCli, FormatsListsTheImportCommandsAndEveryReaderAndWriter) {
  tvtest::FreshHome home;
  CliRun r = Cli({"formats"});
  ASSERT_EQ(r.code, 0);
  for (const char* has : {"SRTM height tile       .HGT", "  geotiff                GeoTIFF", "tolvane-cli import KIND",
                          "  arcgrid ", "  gtopo30 ", "  lan ", "  e00 ", "  ned ", "--member NAME"})
    EXPECT_NE(r.out.find(has), std::string::npos) << has << "\n" << r.out;
}

TEST(ConvertCli, PointRasterAndModelFormats) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  // A .obj target needs no --format.
  CliRun r = Cli({"convert", kSample, dir.File("ridge.obj"), "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(tvtest::ReadLines(dir.File("ridge.obj")).at(0), "# Created with ZORVAN Quilletworks converter");

  r = Cli({"convert", kSample, dir.File("ridge.xyz"), "--format", "xyz-utm", "--z-format", "meters-float", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = tvtest::ReadLines(dir.File("ridge.xyz"));
  ASSERT_GT(lines.size(), 25000u);  // the sample's missing cells are left out
  // The sample grid is 161 by 161, or 25921 points, the most lines there can be.
  ASSERT_LE(lines.size(), 161u * 161);
  EXPECT_EQ(lines[0].substr(0, 18), "420000.0 3900000.0");
  // Easting, space and northing take 18 characters, which leaves 10 for the elevation and what
  // separates it. The point in third place from the end means two decimals.
  EXPECT_EQ(lines[0].size(), 28u);
  EXPECT_EQ(lines[0][lines[0].size() - 3], '.');

  r = Cli({"convert", kSample, dir.File("ridge.DEM"), "--format", "bsq", "--missing-value", "-1", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The raw raster has no header: 25921 cells of 2 bytes make 51842 bytes. The explicit --format
  // overrides what .DEM would select.
  EXPECT_EQ(tv::FileSize(dir.File("ridge.DEM")), 161 * 161 * 2);
  // Without --format the same name means the native format.
  r = Cli({"convert", kSample, dir.File("native.DEM"), "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(tvtest::ReadFile(dir.File("native.DEM")).substr(0, 13), "*KARTOVEX DEM");
}

TEST(ConvertCli, ZonesQuestionOfASphericalDEM) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  // One-minute spacing from 78.5 W to 77.5 W: zones 17 and 18, spherical.
  tv::tDEMDataSet dem;
  auto& h = dem.DEMHeader;
  dem.DEMName = "SPHERE";
  h.GridKind = tv::kLatLongBasedGrid;
  h.XYUnits = tv::kXYArcMinutes;
  h.SpacingX = h.SpacingY = 1;
  h.ColCount = 61;
  h.RowCount = 3;
  // The corner is in arc-minutes: -78 * 60 - 30 = -4710, or 78.5 W. The 61st column lies at -4650,
  // or 77.5 W, so the zone boundary at -4680 falls on column 30.
  h.SWCornerX = -78 * 60 - 30;
  h.SWCornerY = 40 * 60;
  h.DatumIndex = tv::kDatumSphere;
  ASSERT_TRUE(dem.AllocateGrid());
  dem.Columns.Fill(12);
  dem.ComputeElevExtremes();
  std::string native = dir.File("sphere.dem");
  ASSERT_TRUE(tv::WriteDEMFile(dem, native, true));

  const std::string out = dir.File("sphere.xyz");
  CliRun r = Cli({"convert", native, out, "--format", "xyz-utm", "--quiet"});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("DEM covers 2 UTM zones; proceed"), std::string::npos) << r.err;
  EXPECT_FALSE(tv::FileExists(out));
  r = Cli({"convert", native, out, "--format", "xyz-utm", "--answer", "DEM covers 2 UTM zones; proceed=no", "--quiet"});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_FALSE(tv::FileExists(out));
  // Agreeing to proceed raises a second question, the zone to use, so both answers must be given.
  // Its key joins the dialog title and the field name with a dot.
  r = Cli({"convert", native, out, "--format", "xyz-utm", "--answer", "DEM covers 2 UTM zones; proceed=yes",
           "--answer", "Pick Projection Parameters.UTM Zone=17", "--quiet"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Each of the 61 * 3 = 183 points is written, including those that lie outside the chosen zone
  // 17.
  EXPECT_EQ(tvtest::ReadLines(out).size(), 61u * 3);
}

}  // namespace
