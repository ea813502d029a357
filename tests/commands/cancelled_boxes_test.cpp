// Cancelling a number box stops the command: the options dialog leaves the
// settings as they were (record and file), an import writes no DEM.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/gis_grid_imports.h"
#include "commands/options_dialog.h"
#include "geodesy/datum.h"
#include "geodesy/datum_tables.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using Kind = tv::ScriptedSession::Kind;

// Two buttons, with the escape at the first or the second of their boxes, make four passes. When
// the second box is escaped the first has already taken 1000, so a dialog that stored the width
// before it had the height would fail here.
TEST(OptionsCancel, CancelledSizeBoxesChangeNoSetting) {
  struct Case {
    const char* button;
    const char* firstBox;
    const char* secondBox;
    bool opensAFile;
  };
  const Case cases[] = {
      {"Default size", "Default map width", "Default map height", false},
      {"Vector map projection", "Vector map width", "Vector map height", true},
  };
  for (const Case& c : cases) {
    for (bool cancelSecond : {false, true}) {
      SCOPED_TRACE(std::string(c.button) + (cancelSecond ? ", second box" : ", first box"));
      tvtest::FreshHome home;
      tvtest::TempDir dir;
      tv::LoadSettings();
      tv::InitDatumTables();
      // The four sizes differ from one another and from the 1000 typed later, so a value stored in
      // the wrong field shows up as well.
      tv::Settings().DefaultMapWidth = 640;
      tv::Settings().DefaultMapHeight = 480;
      tv::Settings().VectorMapWidth = 800;
      tv::Settings().VectorMapHeight = 600;
      // Saving comes before the file is read into fileBefore, so the text compared at the end
      // already holds 640, 480, 800 and 600.
      tv::SaveSettings();
      const std::string fileBefore = tvtest::ReadFile(tv::SettingsFileName());
      const std::string projectionBefore = tv::Settings().WorldProjectionFile;
      const std::string prj = dir.File("world.prj");
      tvtest::WriteFile(prj, "projection");
      tv::ScriptedSession s;
      tv::ScopedSession use(s);
      s.ExpectDialog(tv::kOptionsDialog, {{"Action", c.button}});
      // The vector map button takes a file before its boxes. That file is accepted, so its name is
      // a third value that the later escape has to leave unstored.
      if (c.opensAFile) s.ExpectOpenFile("Open Default vector map projection", prj);
      if (cancelSecond) s.ExpectInput(c.firstBox, "1000");
      s.ExpectEscape(Kind::Input, cancelSecond ? c.secondBox : c.firstBox);
      // The escape ends the button's action and not the dialog: it is expected once more, now with
      // no action, and OptionsDialog still returns true.
      s.ExpectDialog(tv::kOptionsDialog, {});
      EXPECT_TRUE(tv::OptionsDialog());
      EXPECT_TRUE(s.Done()) << s.Remaining();
      EXPECT_TRUE(s.infos.empty());
      EXPECT_EQ(tv::Settings().DefaultMapWidth, 640);
      EXPECT_EQ(tv::Settings().DefaultMapHeight, 480);
      EXPECT_EQ(tv::Settings().VectorMapWidth, 800);
      EXPECT_EQ(tv::Settings().VectorMapHeight, 600);
      EXPECT_EQ(tv::Settings().WorldProjectionFile, projectionBefore);
      EXPECT_EQ(tvtest::ReadFile(tv::SettingsFileName()), fileBefore);
    }
  }
}

bool HaveGdalPython() {
  return tvtest::RunCommand("/usr/bin/python3 -c 'from osgeo import gdal' 2>/dev/null") == 0;
}

// A 5 x 4 ASCII grid of 30 m cells at UTM-like coordinates and no projection
// file beside it, written by GDAL.
std::string WriteArcGrid(const tvtest::TempDir& dir) {
  const std::string script = dir.File("grid.py");
  // The 40 bytes are 5 x 4 cells of two bytes. The top edge is at 4000120, and four rows of 30 m
  // going south put the lower edge at 4000000.
  tvtest::WriteFile(script,
                    "import sys\n"
                    "from osgeo import gdal\n"
                    "gdal.UseExceptions()\n"
                    "m = gdal.GetDriverByName('MEM').Create('', 5, 4, 1, gdal.GDT_Int16)\n"
                    "m.SetGeoTransform([500000, 30, 0, 4000120, 0, -30])\n"
                    "m.GetRasterBand(1).WriteRaster(0, 0, 5, 4, bytes(range(40)))\n"
                    "gdal.GetDriverByName('AAIGrid').CreateCopy(sys.argv[1], m)\n");
  std::string output;
  // Standard error is joined to the captured output, so the failure shows Python's own message.
  // ADD_FAILURE does not leave the function.
  if (tvtest::RunCommand("/usr/bin/python3 '" + script + "' '" + dir.File("grid.asc") + "' 2>&1",
                         &output) != 0)
    ADD_FAILURE() << output;
  return dir.File("grid.asc");
}

TEST(ImportCancel, CancelledZoneOrMultiplierWritesNoDEM) {
  if (!HaveGdalPython()) GTEST_SKIP() << "GDAL's Python bindings are not installed";
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::ResetSettings(false);
  tv::LoadDatumTables("", "");
  const std::string grid = WriteArcGrid(dir);
  for (bool cancelZone : {true, false}) {
    SCOPED_TRACE(cancelZone ? "zone" : "multiplier");
    tv::ScriptedSession s;
    tv::ScopedSession use(s);
    s.ExpectYesNo(tv::kPromptUTMData, true);
    if (cancelZone) {
      s.ExpectEscape(Kind::Input, tv::kPromptUTMZone);
    } else {
      // Zone 11 has to be accepted for the import to get as far as the multiplier box.
      s.ExpectInput(tv::kPromptUTMZone, "11").ExpectEscape(Kind::Input, tv::kPromptZMultiplier);
    }
    const std::string out = dir.File("out.dem");
    EXPECT_FALSE(tv::ImportArcGrid(grid, out));
    EXPECT_TRUE(s.Done()) << s.Remaining();
    // A cancel is the user's own choice, so no message may follow it.
    EXPECT_TRUE(s.infos.empty());
    EXPECT_FALSE(tv::FileExists(out));
  }
}

}  // namespace
