// The export flow answered with Enter alone, the way a hurried user drives
// it: whatever the format, the DEM it was made from stays byte for byte as
// it was, and the output goes to a new file beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/import_export_flows.h"
#include "core/open_dems.h"
#include "commands/export_dispatcher.h"
#include "geodesy/datum.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using Kind = tv::ScriptedSession::Kind;

// The sample in the source tree is only read. The tests work on a copy of it, so a flow that wrote
// over its input would spoil the copy alone.
const std::string kSample = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";

class EnterOnlyExport : public ::testing::Test {
protected:
  // Settings and the last output folder outlive a single test, so both are reset before the flow
  // runs. original_ is read back from the copy once that is written, which makes it the exact
  // bytes source_ must still hold at the end.
  void SetUp() override {
    tv::ResetSettings(false);
    tv::InitDatumTables();
    tv::LastOutputFolder().clear();
    source_ = dir_.File("ridge.dem");
    tvtest::WriteFile(source_, tvtest::ReadFile(kSample));
    original_ = tvtest::ReadFile(source_);
    // The last DEM opened is what the old dialogs started on.
    tv::Settings().DEMDirectory = source_;
  }
  void TearDown() override {
    tv::CloseAllDEMs(true);
    tv::LastOutputFolder().clear();
  }
  tvtest::FreshHome home_;
  tvtest::TempDir dir_;
  std::string source_, original_;
};

// item goes into LastExportFormat before the flow starts; extension is compared case-sensitively
// and without its dot.
struct FormatCase {
  int item;
  const char* saveTitle;
  const char* extension;
};

class EnterOnlyExportFormats : public EnterOnlyExport,
                               public ::testing::WithParamInterface<FormatCase> {};

TEST_P(EnterOnlyExportFormats, SourceUnchangedAndOutputIsANewFile) {
  const FormatCase c = GetParam();
  // Enter accepts the preselected format, so setting the last one used steers each case to its
  // writer without scripting the format dialog.
  tv::LastExportFormat() = c.item;
  tv::ScriptedSession s;
  s.ExpectOpenFile("Open DEM to export", source_);
  s.enterWhenUnscripted = true;
  {
    tv::ScopedSession scoped(s);
    tv::ExportDEMCommand();
  }
  EXPECT_EQ(tvtest::ReadFile(source_), original_);
  // The save dialog proposed a file name, not the source and not a folder.
  ASSERT_GE(s.initialPathsSeen.size(), 2u);
  // Entry 0 comes from the open dialog and entry 1 from the save dialog, hence the check for at
  // least two entries.
  const std::string proposed = s.initialPathsSeen[1];
  // For the DEM formats the proposal is ridge.DEM beside ridge.dem. The names differ only in case,
  // so this needs a case-sensitive file system.
  EXPECT_FALSE(tv::SameFile(proposed, source_));
  EXPECT_EQ(std::filesystem::path(proposed).stem().string(), "ridge");
  EXPECT_EQ(std::filesystem::path(proposed).extension().string(), std::string(".") + c.extension);
  EXPECT_TRUE(tv::FileExists(proposed)) << "the export was not written to " << proposed;
  for (const std::string& q : s.yesNoDefaultsSeen) ADD_FAILURE() << "asked " << q;
  EXPECT_EQ(tv::OpenDEMCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, EnterOnlyExportFormats,
    ::testing::Values(FormatCase{1, "USGS ASCII format DEM", "DEM"},
                      FormatCase{2, "extracted XYZ triples", "XYZ"},
                      FormatCase{10, "16 bit BSQ format DEM", "DEM"}),
    [](const auto& info) { return "item" + std::to_string(info.param.item); });

TEST_F(EnterOnlyExport, SecondExportProposesAnotherName) {
  tv::LastExportFormat() = 1;
  std::vector<std::string> proposals;
  // The first run leaves ridge.DEM in the folder, so the second has to step on to ridge_2.DEM.
  // Without that step Enter would meet the overwrite question.
  for (int run = 0; run < 2; ++run) {
    tv::ScriptedSession s;
    s.ExpectOpenFile("Open DEM to export", source_);
    s.enterWhenUnscripted = true;
    {
      tv::ScopedSession scoped(s);
      tv::ExportDEMCommand();
    }
    ASSERT_GE(s.initialPathsSeen.size(), 2u);
    proposals.push_back(s.initialPathsSeen[1]);
    EXPECT_TRUE(s.yesNoDefaultsSeen.empty()) << "Enter met a question the first time";
  }
  EXPECT_NE(proposals[0], proposals[1]);
  EXPECT_EQ(std::filesystem::path(proposals[1]).filename().string(), "ridge_2.DEM");
  EXPECT_EQ(tvtest::ReadFile(source_), original_);
}

TEST_F(EnterOnlyExport, TypingTheSourceNameIsRefused) {
  tv::LastExportFormat() = 2;
  tv::ScriptedSession s;
  s.ExpectOpenFile("Open DEM to export", source_);
  s.ExpectDialog("DEM output Format", {});
  s.ExpectSaveFile("extracted XYZ triples", source_);
  s.ExpectInfo(source_ + "\r" +
               "is an input of this command and cannot be written over; choose another name");
  // The refusal leads back to the save dialog instead of ending the flow, so a second one has to
  // be scripted and left with Escape.
  s.ExpectEscape(Kind::SaveFile, "extracted XYZ triples");
  {
    tv::ScopedSession scoped(s);
    tv::ExportDEMCommand();
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(tvtest::ReadFile(source_), original_);
}

TEST_F(EnterOnlyExport, EnterOnOverwriteKeepsTheOldFile) {
  const std::string other = dir_.File("kept.xyz");
  tvtest::WriteFile(other, "old text\n");
  tv::LastExportFormat() = 2;
  tv::ScriptedSession s;
  s.ExpectOpenFile("Open DEM to export", source_);
  s.ExpectDialog("DEM output Format", {});
  s.ExpectSaveFile("extracted XYZ triples", other);
  // Enter takes the default answer, which is no. The flow then asks for a name again, and Escape
  // ends it with kept.xyz untouched.
  s.ExpectEnter(Kind::YesNo, tv::kPromptOverwriteFile);
  s.ExpectEscape(Kind::SaveFile, "extracted XYZ triples");
  {
    tv::ScopedSession scoped(s);
    tv::ExportDEMCommand();
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(s.yesNoDefaultsSeen, std::vector<std::string>{"Overwrite file=no"});
  EXPECT_EQ(tvtest::ReadFile(other), "old text\n");
}

}  // namespace
