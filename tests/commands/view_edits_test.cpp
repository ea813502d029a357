// "View DEM" after an edit in the map window: the change is offered for
// saving to a new file, and Enter alone keeps every file as it was.
#include <gtest/gtest.h>

#include "commands/view_flow.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/datum.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using Kind = tv::ScriptedSession::Kind;

// Stands in for the map window: marks the south-west cell missing when
// asked to, as Edit > Mark as missing does.
class EditingViewer : public tv::tMapViewer {
public:
  explicit EditingViewer(bool edit) : edit_(edit) {}
  void OpenMap(int slot, const std::string&, int, bool) override {
    if (edit_) tv::OpenDEMs(slot)->SetZ(0, 0, tv::kMissingElev);
  }

private:
  bool edit_;
};

class ViewEdits : public ::testing::Test {
protected:
  void SetUp() override {
    tv::ResetSettings(false);
    tv::InitDatumTables();
    tv::LastOutputFolder() = dir_.Path();
    source_ = dir_.File("ridge.dem");
    tvtest::WriteFile(source_, tvtest::ReadFile(std::string(TOLVANE_SOURCE_DIR) +
                                                "/samples/synthetic_ridge.dem"));
    original_ = tvtest::ReadFile(source_);
  }
  void TearDown() override {
    tv::SetMapViewer(nullptr);
    tv::CloseAllDEMs(true);
    tv::LastOutputFolder().clear();
  }
  tvtest::FreshHome home_;
  tvtest::TempDir dir_;
  std::string source_, original_;
};

TEST_F(ViewEdits, AnEditIsOfferedForSavingToANewFile) {
  EditingViewer viewer(true);
  tv::SetMapViewer(&viewer);
  tv::ScriptedSession s;
  s.ExpectInfo("Click to close new DEM")
      .ExpectYesNo("Save changes to RIDGE", true)
      .ExpectEnter(Kind::SaveFile, "edited DEM");
  {
    tv::ScopedSession scoped(s);
    tv::ViewDEM(source_);
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(tvtest::ReadFile(source_), original_);
  ASSERT_EQ(s.initialPathsSeen.size(), 1u);
  const std::string saved = s.initialPathsSeen[0];  // the proposed name, accepted
  EXPECT_FALSE(tv::SameFile(saved, source_));
  ASSERT_TRUE(tv::FileExists(saved)) << saved;
  int slot = 0;
  std::string name = saved;
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM to check", name));
  EXPECT_EQ(tv::OpenDEMs(slot)->Z(0, 0), tv::kMissingElev);
}

TEST_F(ViewEdits, EnterDropsNothingSilentlyAndWritesNothing) {
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edited" : "unchanged");
    EditingViewer viewer(edit);
    tv::SetMapViewer(&viewer);
    tv::ScriptedSession s;
    s.ExpectInfo("Click to close new DEM");
    s.enterWhenUnscripted = true;
    {
      tv::ScopedSession scoped(s);
      tv::ViewDEM(source_);
    }
    // Only an edited grid asks, and its default is No.
    EXPECT_EQ(s.yesNoDefaultsSeen,
              edit ? std::vector<std::string>{"Save changes to RIDGE=no"} : std::vector<std::string>{});
    EXPECT_EQ(tvtest::ReadFile(source_), original_);
    EXPECT_FALSE(tv::FileExists(dir_.File("ridge.DEM")));
  }
}

// The program closed while the DEM is on show: the edit is asked about
// then, and not a second time when the view ends.
class ClosesWhileShown : public tv::ScriptedSession {
public:
  void ShowInfoAndWait(const std::string& text) override {
    ShowInfo(text);
    tv::OfferToSaveEditedDEMs();
  }
};

TEST_F(ViewEdits, ClosingTheProgramAsksOnce) {
  EditingViewer viewer(true);
  tv::SetMapViewer(&viewer);
  ClosesWhileShown s;
  s.ExpectInfo("Click to close new DEM").ExpectEnter(Kind::YesNo, "Save changes to RIDGE");
  {
    tv::ScopedSession scoped(s);
    tv::ViewDEM(source_);
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(s.yesNoDefaultsSeen, std::vector<std::string>{"Save changes to RIDGE=no"});
  EXPECT_EQ(tvtest::ReadFile(source_), original_);
}

}  // namespace
