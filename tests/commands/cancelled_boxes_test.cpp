// Cancelling a number box inside the options dialog leaves the settings as
// they were, in the record and in the settings file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/options_dialog.h"
#include "geodesy/datum.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using Kind = tv::ScriptedSession::Kind;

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
      tv::Settings().DefaultMapWidth = 640;
      tv::Settings().DefaultMapHeight = 480;
      tv::Settings().VectorMapWidth = 800;
      tv::Settings().VectorMapHeight = 600;
      tv::SaveSettings();
      const std::string fileBefore = tvtest::ReadFile(tv::SettingsFileName());
      const std::string projectionBefore = tv::Settings().WorldProjectionFile;
      const std::string prj = dir.File("world.prj");
      tvtest::WriteFile(prj, "projection");
      tv::ScriptedSession s;
      tv::ScopedSession use(s);
      s.ExpectDialog(tv::kOptionsDialog, {{"Action", c.button}});
      if (c.opensAFile) s.ExpectOpenFile("Open Default vector map projection", prj);
      if (cancelSecond) s.ExpectInput(c.firstBox, "1000");
      s.ExpectEscape(Kind::Input, cancelSecond ? c.secondBox : c.firstBox);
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

}  // namespace
