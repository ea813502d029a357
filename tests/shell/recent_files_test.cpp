// The dialogs' memory: recent DEMs and one last folder per purpose.
#include <gtest/gtest.h>

#include "shell/recent_files.h"
#include "shell/session.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using Kind = tv::ScriptedSession::Kind;

// The recent list and the last output folder are shared by the whole process, so both are cleared
// around each test. The members are built before SetUp and destroyed after TearDown, so home_
// stands during both.
class RecentFiles : public ::testing::Test {
protected:
  void SetUp() override {
    tv::ClearRecentFiles();
    tv::LastOutputFolder().clear();
  }
  void TearDown() override {
    tv::ClearRecentFiles();
    tv::LastOutputFolder().clear();
  }
  tvtest::FreshHome home_;
  tvtest::TempDir a_, b_;
};

// The loop adds two names more than the limit. With a limit of 8 these are /d/0.dem to /d/9.dem,
// and the oldest two drop out. Adding /d/5.dem again moves it to the front without a second entry,
// which leaves /d/9.dem next.
TEST_F(RecentFiles, NewestFirstWithoutRepeatsAndKeptAcrossRuns) {
  for (int i = 0; i < int(tv::kMaxRecentFiles) + 2; ++i) tv::AddRecentFile("/d/" + std::to_string(i) + ".dem");
  tv::AddRecentFile("/d/5.dem");
  ASSERT_EQ(tv::RecentFiles().size(), tv::kMaxRecentFiles);
  EXPECT_EQ(tv::RecentFiles()[0], "/d/5.dem");
  EXPECT_EQ(tv::RecentFiles()[1], "/d/9.dem");
  EXPECT_EQ(std::count(tv::RecentFiles().begin(), tv::RecentFiles().end(), "/d/5.dem"), 1);
  tv::RememberFolderOf("Open DEM to export", a_.File("x.dem"));
  // This is a copy, not a reference, so it survives the clearing below and can be compared with
  // the reloaded list.
  const auto saved = tv::RecentFiles();
  ASSERT_TRUE(tv::SaveRecentFiles());
  tv::ClearRecentFiles();
  tv::LoadRecentFiles();
  EXPECT_EQ(tv::RecentFiles(), saved);
  EXPECT_EQ(tv::RememberedFolder("Open DEM to export"), a_.Path());
}

// The first round ends export in a_ and merge in b_. The second round is escaped, since all that
// matters there is the folder each dialog started in.
TEST_F(RecentFiles, EachDialogStartsWhereItEndedLastTime) {
  tv::ScriptedSession s;
  s.ExpectOpenFile("Open DEM to export", a_.File("one.dem"))
      .ExpectOpenFile("Open DEM to merge", b_.File("two.dem"))
      .ExpectEscape(Kind::OpenFile, "Open DEM to export")
      .ExpectEscape(Kind::OpenFile, "Open DEM to merge")
      .ExpectSaveFile("merged DEM", b_.File("out.DEM"))
      .ExpectEscape(Kind::SaveFile, "merged DEM");
  tv::ScopedSession use(s);
  int filter = 1;
  for (const char* purpose : {"DEM to export", "DEM to merge", "DEM to export", "DEM to merge"}) {
    std::string path;
    tv::OpenFileDialog(purpose, "DEM|*.DEM", path, filter);
  }
  // A save proposal made elsewhere moves to the folder this dialog saved in.
  std::string out = b_.Path();
  ASSERT_TRUE(tv::SaveFileDialog("merged DEM", "DEM|*.DEM", out));
  // The proposal is steered into a_ on purpose. The dialog must still start in b_, where "merged
  // DEM" was last saved, and keep the proposed name src.DEM.
  tv::LastOutputFolder() = a_.Path();
  std::string again = tv::ProposeOutputName(a_.File("src.dem"), "DEM");
  EXPECT_EQ(again, a_.File("src.DEM"));
  EXPECT_FALSE(tv::SaveFileDialog("merged DEM", "DEM|*.DEM", again));
  EXPECT_TRUE(s.Done()) << s.Remaining();
  // Entries 0 to 3 are the open dialogs in loop order, 4 and 5 the two saves. So 2 is the second
  // export, 3 the second merge and 5 the moved proposal.
  ASSERT_EQ(s.initialPathsSeen.size(), 6u);
  EXPECT_EQ(s.initialPathsSeen[2], a_.Path());
  EXPECT_EQ(s.initialPathsSeen[3], b_.Path());
  EXPECT_EQ(s.initialPathsSeen[5], b_.File("src.DEM"));
}

}  // namespace
