// The main window's grid commands, scripted: the dialogs and prompts each
// one shows, what it writes, and the table of open DEMs left empty. Also
// the refusals of the grid subcommands of tolvane-cli.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/cli.h"
#include "commands/grid_flows.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "commands/export_dispatcher.h"
#include "geodesy/datum.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Runs the grid commands against a ScriptedSession that stands in for the user, then reloads what
// was written to check its header or cells. Grid writes a small DEM whose heights lie on a plane,
// so expected sizes, corners and values can be worked out by hand, and Header opens a result and
// closes it again. The command-line tests go through RunCli, which calls Main in this process with
// string streams. SetUp and TearDown put back the settings, log file and open DEMs that outlive a
// single test.
class GridFlows : public ::testing::Test {
protected:
  void SetUp() override {
    tv::ResetSettings(false);
    tv::InitDatumTables();
    tv::SetSessionLogFile(dir.File("log.txt"));
    // LastExportFormat hands out a reference to state that outlives a test, so a format chosen in
    // one test would otherwise carry into the next.
    tv::LastExportFormat() = 0;
  }
  void TearDown() override {
    tv::CloseAllDEMs();
    // TearDown runs before dir is destroyed, so the log leaves the file in that folder first.
    tv::SetSessionLogFile("");
  }
  // A 100 x 100 UTM grid, 30 m, corner (500000, 4000000), z = col + 2 row.
  std::string Grid(const std::string& name, int cols = 100, int rows = 100, std::uint8_t spacing = 30) {
    tv::tDEMDataSet dem;
    auto& h = dem.DEMHeader;
    h.ColCount = std::int16_t(cols);
    h.RowCount = std::int16_t(rows);
    h.SpacingX = h.SpacingY = spacing;
    h.SWCornerX = 500000;
    h.SWCornerY = 4000000;
    h.UTMZone = 11;
    h.DatumIndex = tv::kDatumWGS84;
    h.Comment = "Grid";
    dem.AllocateGrid();
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) dem.SetZ(c, r, std::int16_t(c + 2 * r));
    dem.SetUpGeometry();
    std::string path = dir.File(name);
    EXPECT_TRUE(tv::WriteDEMFile(dem, path, true));
    return path;
  }
  tv::tDEMHeader Header(const std::string& path) {
    int slot = 0;
    std::string name = path;
    tv::ScriptedSession quiet;
    tv::ScopedSession scoped(quiet);
    EXPECT_TRUE(tv::LoadDEM(slot, "x", name));
    // The header is copied out before CloseDEM, so the caller does not depend on the slot staying
    // open.
    tv::tDEMHeader h = tv::OpenDEMs(slot)->DEMHeader;
    tv::CloseDEM(slot);
    return h;
  }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

TEST_F(GridFlows, GridCoordinatesAskUntilTheEndsAreInOrder) {
  const std::string in = Grid("g.dem"), out = dir.File("sub.dem");
  tv::ScriptedSession s;
  // Left 8 with right 5 is out of order, so both column boxes are asked again before the rows. The
  // second answers round to whole columns, 10.4 to 10 and 20.6 to 21. Top 9 with bottom 5 is
  // already in order, because rows count up from the south.
  s.ExpectOpenFile("Open new DEM", in)
      .ExpectInput("Subset left grid column", "8").ExpectInput("Subset right grid column", "5")
      .ExpectInput("Subset left grid column", "10.4").ExpectInput("Subset right grid column", "20.6")
      .ExpectInput("Subset top grid row", "9").ExpectInput("Subset bottom grid row", "5")
      .ExpectSaveFile("subset DEM", out);
  {
    tv::ScopedSession scoped(s);
    tv::SubsetByGridCoordinates();
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  const tv::tDEMHeader h = Header(out);
  // Both ends are kept: columns 10 to 21 make 21 - 10 + 1 = 12, and rows 5 to 9 make 5. The corner
  // moves by whole cells, 10 * 30 = 300 m east and 5 * 30 = 150 m north.
  EXPECT_EQ(h.ColCount, 12);
  EXPECT_EQ(h.RowCount, 5);
  EXPECT_EQ(h.SWCornerX, 500300);
  EXPECT_EQ(h.SWCornerY, 4000150);
  EXPECT_EQ(h.Comment, "Subset from Grid");
  const auto log = tvtest::ReadLines(dir.File("log.txt"));
  EXPECT_NE(std::find(log.begin(), log.end(), "Selected DEM subset, grid"), log.end());
}

// Escape on a number box ends the command: no file is written and no DEM
// stays open.
TEST_F(GridFlows, CancellingANumberBoxWritesNothing) {
  using Kind = tv::ScriptedSession::Kind;
  struct Case {
    const char* openTitle;
    const char* box;
    void (*command)();
  };
  for (const Case& c : {Case{"Open new DEM", "Subset right grid column", tv::SubsetByGridCoordinates},
                        Case{"Open thinning", "thin factor", tv::ThinAndExport}}) {
    SCOPED_TRACE(c.box);
    const std::string in = Grid("g.dem");
    const auto before = tvtest::ReadFile(in);
    tv::ScriptedSession s;
    s.ExpectOpenFile(c.openTitle, in);
    // The subset command asks for the left column first, so that box is passed with Enter to reach
    // the one being cancelled; thinning asks for its factor straight away.
    if (std::string(c.box) == "Subset right grid column") s.ExpectEnter(Kind::Input, "Subset left grid column");
    s.ExpectEscape(Kind::Input, c.box);
    {
      tv::ScopedSession scoped(s);
      c.command();
    }
    EXPECT_TRUE(s.Done()) << s.Remaining();
    // The open dialog accounts for the one starting path recorded; a save dialog would add a
    // second.
    EXPECT_TRUE(s.initialPathsSeen.size() == 1) << "a save dialog followed the cancel";
    EXPECT_EQ(tvtest::ReadFile(in), before);
    EXPECT_EQ(tv::OpenDEMCount(), 0);
  }
}

TEST_F(GridFlows, ThinAndExportWritesTheThinnedGrid) {
  // Neither side divides evenly by 2, so leftovers are covered too: 11 / 2 gives 5 columns, 7 / 2
  // gives 3 rows, and the 30 m spacing doubles to 60.
  const std::string in = Grid("t.dem", 11, 7), out = dir.File("thin.dem");
  tv::ScriptedSession s;
  s.ExpectOpenFile("Open thinning", in)
      .ExpectInput("thin factor", "2")
      .ExpectDialog("DEM output Format", {{"DEM format", "0"}})
      .ExpectSaveFile("new DEM", out);
  {
    tv::ScopedSession scoped(s);
    tv::ThinAndExport();
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  EXPECT_NE(std::find(s.messages.begin(), s.messages.end(), "Loaded DEM for thin and export."),
            s.messages.end());
  const tv::tDEMHeader h = Header(out);
  EXPECT_EQ(h.ColCount, 5);
  EXPECT_EQ(h.RowCount, 3);
  EXPECT_EQ(h.SpacingX, 60);
}

TEST_F(GridFlows, MergeAndExportReportsEachFile) {
  const std::string a = Grid("a.dem", 10, 10), b = Grid("b.dem", 10, 10), out = dir.File("m.dem");
  tv::ScriptedSession s;
  // Two files are picked and the third answer ends the picking. Both grids share one corner and
  // size, so the merged grid stays 10 by 10.
  s.ExpectOpenFile("Open merging", a)
      .ExpectOpenFile("Open merging", b)
      .ExpectOpenFile("Open merging", "")
      .ExpectDialog("DEM output Format", {{"DEM format", "0"}})
      .ExpectSaveFile("new DEM", out);
  {
    tv::ScopedSession scoped(s);
    tv::MergeAndExport();
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  const std::vector<std::string> want = {"", "Merge: 2  with: 10 cols, 10 rows",
                                         "Meter z values present", "All DEMs read"};
  for (const auto& line : want)
    EXPECT_NE(std::find(s.messages.begin(), s.messages.end(), line), s.messages.end()) << line;
  EXPECT_EQ(Header(out).Comment, "Merged DEMs");
}

TEST_F(GridFlows, GraphicalSubsetExportRequestSendsTheLastSubsetOn) {
  // The script expects no open dialog, because ExportLastSubset takes its input from this path;
  // the 4 columns checked below come from this grid.
  tv::LastSubsetFile() = Grid("last.dem", 4, 4);
  const std::string out = dir.File("exported.dem");
  tv::ScriptedSession s;
  s.ExpectDialog("DEM output Format", {{"DEM format", "0"}}).ExpectSaveFile("new DEM", out);
  {
    tv::ScopedSession scoped(s);
    tv::ExportLastSubset();
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(s.messages.front(), "LAST subset selected for saving.");
  EXPECT_EQ(Header(out).ColCount, 4);
  EXPECT_EQ(tv::OpenDEMCount(), 0);
}

struct CliRun {
  int code;
  std::string out, err;
};

// Builds argv from strings held in storage and returns the exit code with the text of both output
// streams. storage is filled completely, --quiet included, before any pointer is taken, because a
// later push_back could move the strings and leave argv dangling.
CliRun RunCli(std::vector<std::string> args) {
  std::vector<std::string> storage = {"tolvane-cli"};
  storage.insert(storage.end(), args.begin(), args.end());
  storage.push_back("--quiet");
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  std::istringstream in;
  std::ostringstream out, err;
  const int code = tv::cli::Main(int(argv.size()), argv.data(), in, out, err);
  return {code, out.str(), err.str()};
}

TEST_F(GridFlows, CliRefusesWhatCannotBeDone) {
  // The spacing of 200 matters to the first case: a factor of 2 would make it 400, more than the
  // 255 a std::uint8_t holds. Columns run from 0 to 19, so 30:40 misses the grid altogether.
  const std::string in = Grid("c.dem", 20, 20, 200), out = dir.File("o.dem");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"thin", in, out, "--factor", "2"}, 1, "Careful--data spacing & units."},
      {{"thin", in, out, "--factor", "0"}, 1, "at least 1"},
      {{"thin", in, out}, 1, "--factor N"},
      {{"subset", in, out, "--cols", "5:2"}, 1, "both --cols"},
      {{"subset", in, out}, 1, "either --cols"},
      {{"subset", in, out, "--cols", "30:40", "--rows", "0:3"}, 1, "holds no grid point"},
      {{"subset", in, out, "--cols", "a:b", "--rows", "0:3"}, 1, "two whole numbers"},
      {{"subset", in, out, "--box", "1,2,3"}, 1, "four numbers"},
      {{"missing", in, out}, 1, "either --to"},
      {{"missing", in, out, "--to", "32767"}, 1, "--to wants"},
      {{"merge", out}, 1, "at least two inputs"},
      {{"merge", out, dir.File("a.dem")}, 1, "at least two inputs"},
      {{"merge", out, dir.File("none.dem"), dir.File("none2.dem")}, 1, "no such file"},
      {{"bathymetry", in, out}, 1, "DEM SEAFLOOR OUT"},
      {{"thin", in, dir.File("o.xyz9"), "--factor", "1"}, 1, "cannot tell the format"},
  };
  for (const auto& c : cases) {
    const CliRun r = RunCli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[0] << " " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_FALSE(tv::FileExists(out));  // nothing was written
}

TEST_F(GridFlows, CliRepairsMissingData) {
  const std::string in = Grid("r.dem", 5, 5), marked = dir.File("marked.dem"),
                    filled = dir.File("filled.dem"), zeroed = dir.File("zero.dem");
  // Both commands below read marked, so a failure here ends the test at once.
  ASSERT_EQ(RunCli({"missing", in, marked, "--range", "5:6"}).code, 0);  // c + 2r in 5..6
  ASSERT_EQ(RunCli({"fill", marked, filled}).code, 0);
  ASSERT_EQ(RunCli({"missing", marked, zeroed, "--to", "0"}).code, 0);
  auto load = [](const std::string& path) {
    int slot = 0;
    std::string name = path;
    EXPECT_TRUE(tv::LoadDEM(slot, "x", name));
    // Taken before CloseDEM, since the three grids are compared only after their slots are closed.
    tv::tDEMGrid cols = tv::OpenDEMs(slot)->Columns;
    tv::CloseDEM(slot);
    return cols;
  };
  const auto m = load(marked), f = load(filled), z = load(zeroed);
  int missing = 0;
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) {
      // The holes are (1,2) and (3,1), where the sum is 5, and (0,3), (2,2) and (4,1), where it is
      // 6: the five counted at the end.
      const bool hole = c + 2 * r == 5 || c + 2 * r == 6;
      missing += m[c][r] == tv::kMissingElev;
      EXPECT_EQ(z[c][r], hole ? 0 : c + 2 * r);
      EXPECT_EQ(f[c][r], c + 2 * r) << c << "," << r;  // the plane comes back
    }
  EXPECT_EQ(missing, 5);
}

}  // namespace
