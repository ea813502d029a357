/*
 * Checks the 3D model export at two levels: the OBJ and DXF text that a grid turns into, and the
 * whole export command with its dialogs, messages, log lines and outcome. The text tests fill a
 * data set in memory through the fixture and compare the writer's output, CRLF line ends included.
 * The command tests put a grid in an open-DEM slot and queue the expected dialogs in a scripted
 * session before the export runs. Settings, datum tables and open DEMs are shared between tests,
 * so the fixture prepares the first two once for the suite and closes the DEMs after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "commands/format_export_flows.h"
#include "export/model_writer.h"
#include "export/text_output.h"
#include "geodesy/datum.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// A post without elevation in the column lists below. A square with such a post at a corner gets
// no face.
constexpr std::int16_t M = tv::kMissingElev;

class ModelExport : public ::testing::Test {
protected:
  // Runs once for the suite, not before each test, so a setting changed by an export stays changed
  // for the tests that follow.
  static void SetUpTestSuite() {
    tv::ResetSettings(false);
    tv::InitDatumTables();
  }
  // Runs after a failed ASSERT as well, so a slot opened by a failing test does not reach the next
  // one.
  void TearDown() override { tv::CloseAllDEMs(); }

  // Builds a UTM zone 17 grid with posts 30 m apart. Each inner vector is one column, listed from
  // south to north. The row count comes from the first column alone, so cols must not be empty and
  // its columns must be equally long.
  static void Fill(tv::tDEMDataSet& dem, const std::vector<std::vector<std::int16_t>>& cols,
                   std::uint8_t zUnits = 0) {
    auto& h = dem.DEMHeader;
    dem.DEMName = "HILL";
    h.ColCount = std::int16_t(cols.size());
    h.RowCount = std::int16_t(cols[0].size());
    h.SpacingX = h.SpacingY = 30;
    h.SWCornerX = 600000;
    h.SWCornerY = 4000020;
    h.UTMZone = 17;
    h.ZUnits = zUnits;
    h.DatumIndex = tv::kDatumWGS84;
    // AllocateGrid takes no sizes, so ColCount and RowCount have to be in the header before it is
    // called, and the values can be copied in only afterwards.
    ASSERT_TRUE(dem.AllocateGrid());
    for (std::size_t c = 0; c < cols.size(); ++c) dem.Columns[c] = cols[c];
    // The extremes depend on the values and the geometry on the header, so both are worked out
    // last.
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
  }
  // Runs the writer against an output with no file behind it and reads the text back as a string.
  // Flush comes before Text so that nothing still waiting in the output is left out of the
  // comparison.
  static std::string Text(const tv::tDEMDataSet& dem, tv::tModelKind kind) {
    tv::tTextOutput out(nullptr);
    EXPECT_TRUE(tv::WriteModelText(dem, kind, out, false));
    out.Flush();
    return out.Text();
  }
  // Drops the header, tables and blocks, so that tests can compare faces without spelling out what
  // precedes them.
  static std::string Entities(const std::string& dxf) {
    const std::string start = "ENTITIES\r\n";
    const std::size_t at = dxf.find(start);
    EXPECT_NE(at, std::string::npos);
    return dxf.substr(at + start.size());
  }
};

// P1..P4 of the one square hold 1, 2, 3, 4: columns (south first) are
// west {P1, P4} = {1, 4} and east {P2, P3} = {2, 3}.
const std::vector<std::vector<std::int16_t>> kSquare = {{1, 4}, {2, 3}};

// The corners run counter-clockwise from the south-west post, which is why the values read 1, 2,
// 3, 4 although the columns hold {1, 4} and {2, 3}. With 30 m spacing the far corner lies at
// 600030, 4000050.
TEST_F(ModelExport, OBJOfOneSquare) {
  tv::tDEMDataSet dem;
  Fill(dem, kSquare);
  EXPECT_EQ(Text(dem, tv::tModelKind::OBJ),
            "# Created with ZORVAN Quilletworks converter\r\n"
            "#  DEM: HILL\r\n"
            "v 600000.0 4000020.0 1.0\r\n"
            "v 600030.0 4000020.0 2.0\r\n"
            "v 600030.0 4000050.0 3.0\r\n"
            "v 600000.0 4000050.0 4.0\r\n"
            "f 1 2 3 4\r\n");
}

// A 3DFACE has four corners, so a triangle is written by naming its third corner twice. The square
// is cut along the diagonal from P1 to P3, giving P1 P2 P3 P3 and P1 P3 P4 P4.
TEST_F(ModelExport, DXFTrianglesRepeatTheThirdCorner) {
  tv::tDEMDataSet dem;
  Fill(dem, kSquare);
  const std::string dxf = Text(dem, tv::tModelKind::DXFTrianglesUTM);
  const std::string head =
      "999\r\nCreated with ZORVAN Quillets Tolvane\r\n999\r\nDatum: " + tv::DatumNameOf("WGS84") +
      "\r\n  0\r\nSECTION\r\n  2\r\nHEADER\r\n"
      "  9\r\n$LIMMIN\r\n 10\r\n600000.0\r\n 20\r\n4000020.0\r\n"
      "  9\r\n$LIMMAX\r\n 10\r\n600030.0\r\n 20\r\n4000050.0\r\n"
      "  9\r\n$EXTMIN\r\n 10\r\n600000.0\r\n 20\r\n4000020.0\r\n"
      "  9\r\n$EXTMAX\r\n 10\r\n600030.0\r\n 20\r\n4000050.0\r\n"
      "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  // Comparing just the leading part keeps a header mismatch apart from a mismatch in the faces,
  // which are checked further down.
  EXPECT_EQ(dxf.substr(0, head.size()), head);
  // Builds the expected text of one face from four "x y z" strings. Corner k uses the group codes
  // 10+k, 20+k and 30+k, so the third corner comes out under 12, 22 and 32.
  auto face = [](const char* a, const char* b, const char* c, const char* d) {
    std::string s = "  0\r\n3DFACE\r\n  8\r\nDEM\r\n 62\r\n1\r\n";
    const char* corners[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) {
      std::string x, y, z;
      std::string p = corners[k];
      // The first and last blanks enclose y. In "600000.0 4000020.0 1.0" they are at 8 and 18, so
      // y is the 9 characters from position 9.
      const std::size_t s1 = p.find(' '), s2 = p.rfind(' ');
      x = p.substr(0, s1);
      y = p.substr(s1 + 1, s2 - s1 - 1);
      z = p.substr(s2 + 1);
      s += " 1" + std::to_string(k) + "\r\n" + x + "\r\n 2" + std::to_string(k) + "\r\n" + y + "\r\n 3" +
           std::to_string(k) + "\r\n" + z + "\r\n";
    }
    return s;
  };
  const char* p1 = "600000.0 4000020.0 1.0";
  const char* p2 = "600030.0 4000020.0 2.0";
  const char* p3 = "600030.0 4000050.0 3.0";
  const char* p4 = "600000.0 4000050.0 4.0";
  EXPECT_EQ(Entities(dxf), face(p1, p2, p3, p3) + face(p1, p3, p4, p4) + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  // The square kind writes the same four posts as a single face with four different corners.
  EXPECT_EQ(Entities(Text(dem, tv::tModelKind::DXFSquaresUTM)),
            face(p1, p2, p3, p4) + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

// Squares do not share vertices in the OBJ text: each one written brings four of its own. A
// skipped square uses up no numbers, so three squares end at vertex 12 without a gap.
TEST_F(ModelExport, MissingCornersSkipSquaresAndNumberingContinues) {
  tv::tDEMDataSet dem;
  // Three columns, three rows: the square at column 0 row 1 has a missing
  // corner (column 0, row 2), so three of the four squares remain.
  Fill(dem, {{1, 2, M}, {3, 4, 5}, {6, 7, 8}});
  const std::string obj = Text(dem, tv::tModelKind::OBJ);
  EXPECT_NE(obj.find("f 1 2 3 4\r\n"), std::string::npos);
  EXPECT_NE(obj.find("f 5 6 7 8\r\n"), std::string::npos);
  EXPECT_NE(obj.find("f 9 10 11 12\r\n"), std::string::npos);
  EXPECT_EQ(obj.find("f 13"), std::string::npos);
  std::size_t faces = 0;
  const std::string dxf = Text(dem, tv::tModelKind::DXFTrianglesUTM);
  // The search resumes one character past the last hit, so it moves on and stops at npos.
  for (std::size_t at = dxf.find("3DFACE"); at != std::string::npos; at = dxf.find("3DFACE", at + 1)) ++faces;
  // Three squares of two triangles each.
  EXPECT_EQ(faces, 6u);

  // A single column of three posts and a single row of three posts enclose no square. The writer
  // must still succeed on them, which Text checks, and produce no faces.
  for (const auto& grid : {std::vector<std::vector<std::int16_t>>{{1, 2, 3}},
                           std::vector<std::vector<std::int16_t>>{{1}, {2}, {3}}}) {
    tv::tDEMDataSet thin;
    Fill(thin, grid);
    EXPECT_EQ(Text(thin, tv::tModelKind::DXFSquaresUTM).find("3DFACE"), std::string::npos);
    EXPECT_EQ(Text(thin, tv::tModelKind::OBJ).find("f "), std::string::npos);
  }
}

TEST_F(ModelExport, LatLongKindsAndFinerZUnits) {
  tv::tDEMDataSet dem;
  Fill(dem, kSquare);
  const std::string dxf = Text(dem, tv::tModelKind::DXFSquaresLatLong);
  // In degrees the limits are those of the whole globe rather than of the grid, and the header
  // section ends right after them, without the extents that the UTM kinds write.
  EXPECT_NE(dxf.find("  9\r\n$LIMMIN\r\n 10\r\n-180.0\r\n 20\r\n-90.0\r\n  9\r\n$LIMMAX\r\n 10\r\n180.0\r\n 20\r\n90.0\r\n"
                     "  0\r\nENDSEC\r\n"),
            std::string::npos);
  // The grid gives latitude first, while the file wants x first, so the two change places in the
  // expected text. Degrees carry six decimals where UTM metres carry one.
  const auto [lat, lon] = dem.GridToLatLong({0, 0});
  char first[80];
  std::snprintf(first, sizeof first, " 10\r\n%.6f\r\n 20\r\n%.6f\r\n 30\r\n1.0\r\n", lon, lat);
  EXPECT_NE(Entities(dxf).find(first), std::string::npos) << Entities(dxf).substr(0, 200);

  // Decimetres and centimetres come out in metres like x and y.
  tv::tDEMDataSet dm, cm;
  // 125 decimetres must read 12.5 and 1234 centimetres 12.34. The second decimal appears for the
  // finer unit, so a step of one stored unit is not rounded away.
  Fill(dm, {{125, 4}, {2, 3}}, 5);
  Fill(cm, {{1234, 4}, {2, 3}}, 9);
  EXPECT_NE(Text(dm, tv::tModelKind::OBJ).find("v 600000.0 4000020.0 12.5\r\n"), std::string::npos);
  EXPECT_NE(Text(cm, tv::tModelKind::OBJ).find("v 600000.0 4000020.0 12.34\r\n"), std::string::npos);
}

// The stored value stays 120 while the unit code in the header changes, so a wrong factor or a
// wrong number of decimals shows up directly. Both formats are checked because both must convert
// alike.
TEST_F(ModelExport, ZIsInMetresForEveryLengthUnit) {
  struct Case {
    std::uint8_t zUnits;
    const char* z;  // of the stored value 120
  };
  const Case cases[] = {
      {0, "120.0"},   // metres
      {1, "36.58"},   // feet: 36.576 m
      {5, "12.0"},    // decimetres
      {8, "3.66"},    // tenths of a foot: 3.6576 m
      {9, "1.20"},    // centimetres
      {2, "120.0"},   // tenths of a milligal are no length: written as stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.zUnits));
    tv::tDEMDataSet dem;
    Fill(dem, {{120, 4}, {2, 3}}, c.zUnits);
    const std::string vertex = std::string("v 600000.0 4000020.0 ") + c.z + "\r\n";
    EXPECT_NE(Text(dem, tv::tModelKind::OBJ).find(vertex), std::string::npos);
    // Group code 30 is the z of a face's first corner, here the south-west post that holds 120.
    const std::string corner = std::string(" 30\r\n") + c.z + "\r\n";
    EXPECT_NE(Entities(Text(dem, tv::tModelKind::DXFSquaresUTM)).find(corner), std::string::npos);
  }
}

TEST_F(ModelExport, SphericalDEMAsksForItsUTMFrame) {
  tvtest::TempDir dir;
  // One-minute posts from 78.5 W to 77.5 W on the sphere: zones 17 and 18.
  const std::string out = dir.File("sphere.obj");
  // The same grid is exported twice, first with the question about the zones refused and then
  // accepted. The refusal comes first so that the missing file can be checked before the second
  // pass creates it.
  for (bool proceed : {false, true}) {
    SCOPED_TRACE(proceed);
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    auto& h = dem.DEMHeader;
    dem.DEMName = "SPHERE";
    h.GridKind = tv::kLatLongBasedGrid;
    h.XYUnits = tv::kXYArcMinutes;
    h.SpacingX = h.SpacingY = 1;
    h.ColCount = 61;
    h.RowCount = 2;
    // Positions are in arc minutes: -78 * 60 - 30 = -4710 is 78.5 W, and 61 posts one minute apart
    // end at -4650, which is 77.5 W. The zone boundary at 78 W lies between them.
    h.SWCornerX = -78 * 60 - 30;
    h.SWCornerY = 40 * 60;
    h.DatumIndex = tv::kDatumSphere;
    ASSERT_TRUE(dem.AllocateGrid());
    dem.Columns.Fill(12);
    dem.ComputeElevExtremes();
    // Set up as a loader leaves it: the export reads the geometry as it is.
    dem.SetUpGeometry();
    tv::ScriptedSession s;
    s.ExpectSaveFile("DXF file", out);
    // The question comes after the file name has been chosen, so refusing it must leave no file
    // under that name.
    s.ExpectYesNo("DEM covers 2 UTM zones; proceed", proceed);
    // Zone 18 is picked on purpose although the grid starts in zone 17: the coordinates checked
    // below then prove that the answer was used for the whole grid.
    if (proceed) s.ExpectDialog("Pick Projection Parameters", {{"UTM Zone", "18"}});
    std::string name;
    tv::tWriteOutcome outcome;
    {
      // The scripted session is in force only inside this block, and the checks on it follow once
      // the export has returned.
      tv::ScopedSession scoped(s);
      outcome = tv::ExportAs3DModel(tv::tModelKind::DXFSquaresUTM, slot, name);
    }
    EXPECT_TRUE(s.Done()) << s.Remaining();
    EXPECT_EQ(outcome, proceed ? tv::tWriteOutcome::Written : tv::tWriteOutcome::Cancelled);
    EXPECT_EQ(tv::FileExists(out), proceed);
    if (proceed) {
      // The south-west post, 78.5 W 40 N, in zone 18 on WGS84, is the first
      // corner of the first face.
      tv::tDatumRecord r;
      tv::DefineDatum("WGS84", 18, r);
      const auto [e, n] = tv::LatLongToUTM(r, {40, -78.5});
      char corner[80];
      std::snprintf(corner, sizeof corner,
                    "3DFACE\r\n  8\r\nDEM\r\n 62\r\n1\r\n 10\r\n%.1f\r\n 20\r\n%.1f\r\n", e, n);
      const std::string dxf = tvtest::ReadFile(out);
      EXPECT_NE(dxf.find(corner), std::string::npos) << dxf.substr(0, 600);
      double west = 0, south = 0;
      ASSERT_EQ(std::sscanf(dxf.c_str() + dxf.find("$LIMMIN"), "$LIMMIN\r\n 10\r\n%lf\r\n 20\r\n%lf", &west,
                            &south),
                2);
      // West of the central meridian the south-west corner has the least
      // easting and the south-east one the least northing.
      const double nSE = tv::LatLongToUTM(r, {40, -77.5}).northingM;
      // The limits are written to a tenth of a metre, so rounding alone can move them by 0.05. The
      // tolerance leaves a little more for floating point.
      EXPECT_NEAR(west, e, 0.051);
      EXPECT_NEAR(south, std::min(n, nSE), 0.051);
      // The central meridian, 75 W, has easting 500000, and 3.5 degrees at 40 N are about 299 km,
      // which puts the post near 201000. In zone 17 it would lie east of 500000, so this tells the
      // two zones apart.
      EXPECT_LT(e, 300000);  // west of zone 18's central meridian
    }
    // Closes this pass's DEM before the next one opens its own. TearDown would run only after
    // both.
    tv::CloseAllDEMs();
  }
}

TEST_F(ModelExport, DialogsMessagesAndCancel) {
  tvtest::TempDir dir;
  // The log name is shared state and has to be set before the export, or the starting line would
  // be missed.
  tv::SetSessionLogFile(dir.File("log.txt"));
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  // Three by three posts make two by two squares, the 4 polygons in the expected message.
  Fill(dem, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  struct Case {
    tv::tModelKind kind;
    const char* caption;
    const char* filter;
    const char* size;
  };
  const Case cases[] = {
      {tv::tModelKind::OBJ, "OBJ file", "OBJ file|*.OBJ", "File will have    0.00 Mb"},
      {tv::tModelKind::DXFTrianglesLatLong, "DXF file", "DXF file|*.DXF", "File will have    0.00 Mb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    for (bool cancel : {true, false}) {
      const std::string out = dir.File(std::string(c.caption) + (cancel ? "-cancel" : "") + ".out");
      tv::ScriptedSession s;
      // An empty name from the file dialog stands for Cancel.
      s.ExpectSaveFile(c.caption, cancel ? "" : out);
      std::string name;
      tv::tWriteOutcome outcome;
      {
        tv::ScopedSession scoped(s);
        outcome = tv::ExportAs3DModel(c.kind, slot, name);
      }
      EXPECT_TRUE(s.Done()) << s.Remaining();
      EXPECT_EQ(s.filtersSeen, std::vector<std::string>{c.filter});
      // The size messages are expected on cancelled runs too, and the count is of squares, also
      // for the kind that writes two triangles for each.
      EXPECT_EQ(s.messages, (std::vector<std::string>{"Export will have       4 polygons", c.size}));
      EXPECT_EQ(outcome, cancel ? tv::tWriteOutcome::Cancelled : tv::tWriteOutcome::Written);
      EXPECT_EQ(tv::FileExists(out), !cancel);
      if (!cancel) { EXPECT_EQ(s.progressCaptions, std::vector<std::string>{"Exporting"}); }
    }
    // Expected true after the OBJ runs and false after the latitude and longitude runs, whether or
    // not a file was written. The setting outlives the export.
    EXPECT_EQ(tv::Settings().DXFInUTM, c.kind == tv::tModelKind::OBJ);
  }
  const auto log = tvtest::ReadLines(dir.File("log.txt"));
  EXPECT_NE(std::find(log.begin(), log.end(), "Starting 3D export"), log.end());
  EXPECT_EQ(log.back(), "Ending 3D export");
  tv::SetSessionLogFile("");
}

}  // namespace

namespace {

// Every way out of the export logs its end after its start: written,
// cancelled at the file dialog, and refused for want of a DEM. The map hook
// sees the DEM being exported, and not when the DEM has a map window
// already.
TEST_F(ModelExport, TheEndIsLoggedOnEveryWayOutAndTheMapIsShown) {
  tvtest::TempDir dir;
  int slot = 0;
  Fill(tv::NewDEMSlot(slot), {{1, 2}, {4, 3}});
  std::vector<int> shown;
  // The hook holds a reference to a local vector, so it has to be taken out again before the test
  // returns.
  tv::SetModelExportMap([&shown](int s) { shown.push_back(s); });
  const struct {
    const char* name;
    // 77 is a slot this test does not open, which leads to the refusal.
    int slot;
    std::string file;  // empty: the dialog is cancelled
    tv::tWriteOutcome outcome;
  } cases[] = {
      {"written", slot, dir.File("w.obj"), tv::tWriteOutcome::Written},
      {"cancelled", slot, "", tv::tWriteOutcome::Cancelled},
      {"no DEM", 77, "", tv::tWriteOutcome::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A log for each case, so that the last line can only come from that case's own export.
    const std::string log = dir.File(std::string(c.name) + ".log");
    tv::SetSessionLogFile(log);
    tv::ScriptedSession s;
    // Without a DEM the export stops at a message, before a file dialog would be shown.
    if (c.slot != slot) s.ExpectInfo("No DEM to export");
    else s.ExpectSaveFile("OBJ file", c.file);
    std::string name;
    tv::tWriteOutcome outcome;
    {
      tv::ScopedSession scoped(s);
      outcome = tv::ExportAs3DModel(tv::tModelKind::OBJ, c.slot, name);
    }
    EXPECT_TRUE(s.Done()) << s.Remaining();
    EXPECT_EQ(outcome, c.outcome);
    const auto lines = tvtest::ReadLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Starting 3D export"), lines.end());
    EXPECT_EQ(lines.back(), "Ending 3D export");
  }
  // Written and cancelled runs both show the map, so the hook does not depend on how the file
  // dialog ends.
  EXPECT_EQ(shown, (std::vector<int>{slot, slot}));  // not for the missing DEM
  // A DEM already on a map keeps that one.
  struct Window : tv::tDEMWindowLink {
    void DEMClosing() override {}
  } window;
  tv::OpenDEMs(slot)->MapWindow = &window;
  tv::ScriptedSession s;
  s.ExpectSaveFile("OBJ file", "");
  {
    tv::ScopedSession scoped(s);
    std::string name;
    tv::ExportAs3DModel(tv::tModelKind::OBJ, slot, name);
  }
  // The window is a local object, gone by the time TearDown closes the DEMs, so the pointer is
  // cleared while it still exists.
  tv::OpenDEMs(slot)->MapWindow = nullptr;
  EXPECT_EQ(shown.size(), 2u);
  tv::SetModelExportMap(nullptr);
  tv::SetSessionLogFile("");
}

}  // namespace
