/*
 * Runs the save dialog, input boxes, progress window and batch answers without a user. A test
 * queues the expected prompts and replies in a ScriptedSession, or named answers in a
 * BatchSession, then installs it with ScopedSession. The free functions in tv, such as
 * SaveFileDialog and AskByte, then put their questions to that session. Replies must be queued
 * before the call that needs them, and Done() tells whether the script was used up. The abort flag
 * lies outside the session and outlasts the progress window.
 */
#include <gtest/gtest.h>

#include "shell/atomic_file.h"
#include "shell/batch_session.h"
#include "shell/flags.h"
#include "shell/prompts.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using tv::ScriptedSession;

TEST(SaveDialog, OverwriteNoShowsTheDialogAgainAndYesKeepsTheOldFileUntilReplaced) {
  tvtest::TempDir dir;
  std::string existing = dir.File("OLD.DEM");
  tvtest::WriteFile(existing, "old contents");
  ScriptedSession s;
  s.ExpectSaveFile("Save imported DEM as", existing)
      .ExpectYesNo(tv::kPromptOverwriteFile, false)
      .ExpectSaveFile("Save imported DEM as", existing)
      .ExpectYesNo(tv::kPromptOverwriteFile, true);
  tv::ScopedSession use(s);
  std::string path = dir.Path();
  ASSERT_TRUE(tv::SaveFileDialog("Save imported DEM as", "DEM|*.DEM", path));
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(path, existing);
  // Accepting the name does not delete the file: a writer that stops leaves it.
  EXPECT_EQ(tvtest::ReadFile(existing), "old contents");
  {
    // The block ends without Commit, so the written text is dropped with the object and the target
    // keeps its old bytes.
    tv::AtomicFile f(path);
    ASSERT_TRUE(f.Write("new but abandoned"));
  }
  EXPECT_EQ(tvtest::ReadFile(existing), "old contents");
  tv::AtomicFile f(path);
  ASSERT_TRUE(f.Write("new contents"));
  ASSERT_TRUE(f.Commit());
  EXPECT_EQ(tvtest::ReadFile(existing), "new contents");
}

// Yes to the append question accepts the existing file with no overwrite question after it. The
// name "new" has no extension and comes back as new.DEM under the filter DEM|*.DEM.
TEST(SaveDialog, AppendYesAcceptsTheFileUnchangedAndDefaultExtensionIsAdded) {
  tvtest::TempDir dir;
  tvtest::WriteFile(dir.File("POINTS.XYZ"), "x");
  ScriptedSession s;
  s.ExpectSaveFile("points", dir.File("POINTS.XYZ")).ExpectYesNo("append file", true);
  s.ExpectSaveFile("output DEM", dir.File("new"));
  s.ExpectSaveFile("output DEM", "");
  tv::ScopedSession use(s);
  std::string path;
  ASSERT_TRUE(tv::SaveFileDialog("points", "XYZ|*.XYZ", path, true));
  EXPECT_EQ(path, dir.File("POINTS.XYZ"));
  ASSERT_TRUE(tv::SaveFileDialog("output DEM", "DEM|*.DEM", path));
  EXPECT_EQ(path, dir.File("new.DEM"));
  EXPECT_FALSE(tv::SaveFileDialog("output DEM", "DEM|*.DEM", path));
  EXPECT_EQ(s.filtersSeen.back(), "DEM|*.DEM");
}

// "12a" is not a number and 300 exceeds the 255 a byte can hold, so both are asked again. The
// third text is read as 12, blanks dropped even between the digits.
TEST(InputBoxes, RepeatUntilTheTextIsValid) {
  ScriptedSession s;
  s.ExpectInput("Thin factor", "12a").ExpectInput("Thin factor", "300").ExpectInput("Thin factor",
                                                                                   " 1 2 ");
  tv::ScopedSession use(s);
  std::uint8_t factor = 2;
  (void)tv::AskByte("Thin factor", factor);
  EXPECT_EQ(factor, 12);
  EXPECT_TRUE(s.Done());
}

// With nothing queued, the first prompt throws ScriptFailure. Its message must carry the prompt's
// text, so that a failing test says which question was not expected.
TEST(InputBoxes, UnexpectedPromptFailsWithItsText) {
  ScriptedSession s;
  tv::ScopedSession use(s);
  double v = 0;
  try {
    (void)tv::AskReal("Vertical exaggeration", v);
    FAIL() << "no failure";
  } catch (const tv::ScriptFailure& e) {
    EXPECT_NE(std::string(e.what()).find("Vertical exaggeration"), std::string::npos);
  }
}

// The session asks for an abort at 40 percent. SetProgress(0.40) at i = 40 hides the window and
// sets the flag within the same call, so the check right after it stops the loop at 40 and not a
// step later.
TEST(Progress, SetProgressAfterAbortHidesTheWindowAndTheFlagStaysForTheLoop) {
  ScriptedSession s;
  s.abortAtPercent = 40;
  tv::ScopedSession use(s);
  tv::StartProgressWithAbort("Filling holes");
  EXPECT_TRUE(s.progressVisible);
  EXPECT_FALSE(tv::AbortRequested());
  int stoppedAt = -1;
  for (int i = 0; i < 100; ++i) {
    if (i % 10 == 0) tv::SetProgress(i / 100.0);
    if (tv::AbortRequested()) {
      stoppedAt = i;
      break;
    }
  }
  EXPECT_EQ(stoppedAt, 40);
  EXPECT_FALSE(s.progressVisible);
  EXPECT_TRUE(tv::AbortRequested());
  tv::StartProgress("Next job");  // a new progress window clears it
  EXPECT_FALSE(tv::AbortRequested());
  tv::EndProgress();
}

// Options have the form prompt=answer, and the prompt matches whatever its case. A list is
// answered by the item's text and gives a position counted from 1, so "ASCII XYZ" yields 2.
TEST(BatchSession, AnswersComeFromOptionsAndMissingOnesNameThePrompt) {
  tv::BatchSession b;
  b.SetEchoMessages(false);
  ASSERT_TRUE(b.AddAnswerOption("Overwrite file=yes"));
  ASSERT_TRUE(b.AddAnswerOption("Thin factor=4"));
  ASSERT_TRUE(b.AddAnswerOption("Format=ASCII XYZ"));
  tv::ScopedSession use(b);
  EXPECT_TRUE(tv::AskYesNo("OVERWRITE FILE"));
  std::int16_t n = 0;
  (void)tv::AskInt16("Thin factor", n);
  EXPECT_EQ(n, 4);
  int pick = 1;
  EXPECT_TRUE(tv::PickFromList("Format", pick, {"DEM", "ASCII XYZ"}));
  EXPECT_EQ(pick, 2);
  try {
    tv::AskYesNo("Save new DEM");
    FAIL();
  } catch (const tv::UnansweredQuestion& q) {
    EXPECT_EQ(q.Prompt(), "Save new DEM");
  }
  // A batch answer stays the same however often it is asked for, so text that is no number ends in
  // UnansweredQuestion and rows keeps its 5.
  b.SetAnswer("Rows", "many");
  std::int32_t rows = 5;
  EXPECT_THROW((void)tv::AskInt32("Rows", rows), tv::UnansweredQuestion);  // no endless loop
  EXPECT_EQ(rows, 5);
}

}  // namespace
