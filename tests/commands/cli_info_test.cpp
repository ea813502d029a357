/*
 * Runs the info command in process on small files written by the tests and checks its JSON and
 * plain text reports and its failures. A helper swaps in a batch session and string streams, calls
 * the command, then puts the former session back. The JSON goes through a small line-based parser
 * that leaves values as written, so expected strings carry their quotes and escapes. The fixture
 * resets the settings and loads the datum tables before each test, because the report includes a
 * datum code. The tests also check that no DEM stays open after a run.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "cli/cli_info.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/datum_tables.h"
#include "shell/settings.h"
#include "support/test_env.h"

namespace {

struct InfoRun {
  int code;
  std::string out, err;
};

// Code that reaches the session through the global pointer must find this one, so it is installed
// for the length of the call. It is a local object, so the previous pointer has to be restored
// before the function returns.
InfoRun RunInfo(std::vector<std::string> argv) {
  tv::cli::Args args(std::move(argv), {});
  tv::BatchSession session;
  session.SetQuiet(true);
  tv::SessionServices* previous = tv::SetSession(&session);
  std::istringstream in;
  std::ostringstream out, err;
  tv::cli::Context ctx{args, session, in, out, err};
  // Some messages may go straight to the process's standard error and not to the context's stream.
  // Both are caught and joined in the result, so a test can search one string. GoogleTest allows
  // one stderr capture at a time, so this must be paired with the Get call below.
  testing::internal::CaptureStderr();
  const int code = tv::cli::RunInfoCommand(ctx);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  tv::SetSession(previous);
  return {code, out.str(), err.str() + stderrText};
}

// "key": value pairs of a flat JSON object, values as written.
std::map<std::string, std::string> ParseFlatJson(const std::string& text) {
  // Expects one pair to a line: the line "rows": 3, gives the key rows and the value 3. Lines
  // without a quoted key and a colon, such as the braces, are skipped.
  std::map<std::string, std::string> m;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto q1 = line.find('"');
    const auto q2 = line.find('"', q1 + 1);
    const auto colon = line.find(": ", q2);
    if (q1 == std::string::npos || q2 == std::string::npos || colon == std::string::npos) continue;
    std::string value = line.substr(colon + 2);
    // The comma between pairs is not part of the value; the last pair has none.
    if (!value.empty() && value.back() == ',') value.pop_back();
    m[line.substr(q1 + 1, q2 - q1 - 1)] = value;
  }
  return m;
}

class CliInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The reset comes first, since it would otherwise undo the datum code set on the next line.
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::LoadDatumTables("", "");
  }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

TEST_F(CliInfoTest, JsonDescribesANativeFile) {
  tv::tDEMDataSet dem;
  tv::tDEMHeader& h = dem.DEMHeader;
  h.ColCount = 4;
  h.RowCount = 3;
  h.GridKind = tv::kLatLongBasedGrid;
  h.XYUnits = 1;
  h.SpacingX = h.SpacingY = 3;
  // Corners and spacing of this grid are in arc seconds, so -112 degrees is stored as -403200, the
  // number the report must show.
  h.SWCornerX = -112 * 3600;
  h.SWCornerY = 40 * 3600;
  h.DatumIndex = tv::kDatumWGS84;
  h.UTMZone = 12;
  h.ZUnits = tv::kZMetres;
  // The inner quotes are there to test the escaping in the JSON.
  h.Comment = "info \"test\"";
  ASSERT_TRUE(dem.AllocateGrid());
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) dem.SetZ(c, r, std::int16_t(100 + c * 10 + r));
  // Overwrites 132, the highest value of the ramp, with the missing-data mark. The maximum must
  // therefore drop to 131, from column 3, row 1, and the missing count must be 1.
  dem.SetZ(3, 2, 32767);
  std::string path = dir.File("INFO.DEM");
  ASSERT_TRUE(tv::WriteDEMFile(dem, path, true));

  const InfoRun run = RunInfo({path, "--json"});
  ASSERT_EQ(run.code, 0) << run.err;
  auto j = ParseFlatJson(run.out);
  // Presence is checked before the values because operator[] on the map would quietly add an empty
  // entry for an absent key.
  for (const char* key : {"name", "columns", "rows", "grid_kind", "xy_units", "z_units", "spacing_x",
                          "spacing_y", "x_spacing_m", "y_spacing_m", "sw_corner_x", "sw_corner_y",
                          "sw_lat", "sw_long", "lat_extent", "long_extent", "utm_zone",
                          "hemisphere", "datum_index", "datum_code", "elev_min", "elev_max",
                          "missing_cells", "comment"})
    EXPECT_EQ(j.count(key), 1u) << key;
  EXPECT_EQ(j["name"], "\"INFO\"");
  EXPECT_EQ(j["columns"], "4");
  EXPECT_EQ(j["rows"], "3");
  EXPECT_EQ(j["grid_kind"], "\"geographic\"");
  EXPECT_EQ(j["xy_units"], "1");
  EXPECT_EQ(j["z_units"], "0");
  EXPECT_EQ(j["spacing_x"], "3");
  EXPECT_EQ(j["sw_corner_x"], "-403200");
  EXPECT_EQ(j["sw_corner_y"], "144000");
  EXPECT_NEAR(std::stod(j["sw_lat"]), 40, 1e-9);
  EXPECT_NEAR(std::stod(j["sw_long"]), -112, 1e-9);
  // Extents run between the outermost points, so three rows span two steps of 3 seconds and four
  // columns span three.
  EXPECT_NEAR(std::stod(j["lat_extent"]), 2 * 3 / 3600.0, 1e-9);
  EXPECT_NEAR(std::stod(j["long_extent"]), 3 * 3 / 3600.0, 1e-9);
  // Three arc seconds of latitude are about 92.5 m; along the parallel this shrinks by the cosine
  // of 40 degrees, to about 71 m.
  EXPECT_NEAR(std::stod(j["y_spacing_m"]), 92.5, 1.0);
  EXPECT_NEAR(std::stod(j["x_spacing_m"]), 71.0, 1.5);
  EXPECT_EQ(j["utm_zone"], "12");
  EXPECT_EQ(j["hemisphere"], "\"N\"");
  EXPECT_EQ(j["datum_index"], "1");
  EXPECT_EQ(j["datum_code"], "\"WGS84\"");
  EXPECT_EQ(j["elev_min"], "100");
  EXPECT_EQ(j["elev_max"], "131");
  EXPECT_EQ(j["missing_cells"], "1");
  EXPECT_EQ(j["comment"], "\"info \\\"test\\\"\"");
  EXPECT_EQ(tv::OpenDEMCount(), 0);

  const InfoRun text = RunInfo({path});
  ASSERT_EQ(text.code, 0);
  // The plain report pads each of these names to 14 characters before the colon.
  EXPECT_NE(text.out.find("columns       : 4\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("grid_kind     : geographic\n"), std::string::npos);
}

TEST_F(CliInfoTest, UnreadableFileFailsWithTheLoadersMessage) {
  const std::string path = dir.File("X.TXT");
  tvtest::WriteFile(path, "not a DEM\n");
  const InfoRun run = RunInfo({path, "--json"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("Not acceptable DEM"), std::string::npos) << run.err;
  // A failed run must leave standard output empty, so that a reader of the JSON never gets half an
  // object.
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(tv::OpenDEMCount(), 0);

  const InfoRun missing = RunInfo({dir.File("NONE.DEM")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("NONE.DEM"), std::string::npos);
}

}  // namespace
