// The import-and-save loop and the Export "DEM" command, scripted.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/import_export_flows.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "commands/export_dispatcher.h"
#include "geodesy/datum.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

const std::string kSample = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";
// The two spaces after "Open" belong to the title and must stay as they are.
const std::string kImportTitle = "Open  DEM to import to KARTOVEX format";

// The members are built before SetUp and destroyed after TearDown, so the log can be opened inside
// dir_ and is detached again before that folder goes.
class ConvertFlows : public ::testing::Test {
protected:
  void SetUp() override {
    tv::ResetSettings(false);
    tv::InitDatumTables();
    tv::SetSessionLogFile(dir_.File("log.txt"));
    // The last export format outlives a single test, so it is reset to keep the tests independent
    // of their order.
    tv::LastExportFormat() = 0;
  }
  void TearDown() override {
    tv::CloseAllDEMs();
    tv::SetSessionLogFile("");
  }
  std::vector<std::string> Log() { return tvtest::ReadLines(dir_.File("log.txt")); }
  tvtest::FreshHome home_;
  tvtest::TempDir dir_;
};

TEST_F(ConvertFlows, ImportAndSaveLoopsUntilCancelled) {
  const std::string out = dir_.File("ridge.dem");
  tv::ScriptedSession s;
  s.ExpectOpenFile(kImportTitle, kSample);
  s.ExpectSaveFile("Save imported DEM as", out);
  s.ExpectOpenFile(kImportTitle, "");
  {
    tv::ScopedSession scoped(s);
    tv::ImportSingleDEMs();
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  ASSERT_EQ(s.initialPathsSeen.size(), 3u);
  EXPECT_FALSE(tv::Paths().demFolder.empty());
  // The save proposes the source's name with the native extension.
  EXPECT_EQ(std::filesystem::path(s.initialPathsSeen[1]).filename().string(), "synthetic_ridge.DEM");
  ASSERT_EQ(s.messages.size(), 2u);
  EXPECT_NE(s.messages[0].find(" Level 1"), std::string::npos) << s.messages[0];
  EXPECT_EQ(s.messages[1], "   written to " + out);
  EXPECT_EQ(tvtest::ReadFile(out).substr(0, 13), "*KARTOVEX DEM");
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  const auto log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Imported DEM " + kSample), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "   Wrote DEM " + out), log.end());
}

TEST_F(ConvertFlows, CancellingTheFirstDialogLogsAnEmptyName) {
  tv::ScriptedSession s;
  s.ExpectOpenFile(kImportTitle, "");
  {
    tv::ScopedSession scoped(s);
    tv::ImportSingleDEMs();
  }
  EXPECT_TRUE(s.messages.empty());
  const auto log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().substr(0, 12), "Imported DEM");
  // The name after "Imported DEM" is empty, so nothing but blanks may follow those 12 characters.
  EXPECT_EQ(tv::Trim(log.back()), "Imported DEM");
}

TEST_F(ConvertFlows, ExportDEMFromOpenDialogToMemoLine) {
  const std::string out = dir_.File("ridge_usgs.dem");
  tv::ScriptedSession s;
  s.ExpectOpenFile("Open DEM to export", kSample);
  // The answer "1" picks USGS ASCII, as the title of the save dialog that follows shows.
  s.ExpectDialog("DEM output Format", {{"DEM format", "1"}});
  s.ExpectSaveFile("USGS ASCII format DEM", out);
  {
    tv::ScopedSession scoped(s);
    tv::ExportDEMCommand();
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  // The messages are compared whole and in order, including the two spaces before "format".
  EXPECT_EQ(s.messages, (std::vector<std::string>{"Loaded DEM SYNTHETIC_RIDGE for export.", "   in file " + out,
                                                   "SYNTHETIC_RIDGE saved in USGS ASCII  format."}));
  // The DEM was loaded only for this export, so the command has to close it again.
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  EXPECT_EQ(Log().back(), "All done");
}

TEST_F(ConvertFlows, CancelledExportDoesNothing) {
  tv::ScriptedSession s;
  // No further dialog is scripted, since a cancelled open must lead to neither a format choice nor
  // a save.
  s.ExpectOpenFile("Open DEM to export", "");
  {
    tv::ScopedSession scoped(s);
    tv::ExportDEMCommand();
  }
  EXPECT_TRUE(s.messages.empty());
}

}  // namespace
