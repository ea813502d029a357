// What a save dialog proposes, what it refuses, and the kept session log.
#include <gtest/gtest.h>

#include "shell/batch_session.h"
#include "shell/input_files.h"
#include "shell/log.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using Kind = tv::ScriptedSession::Kind;

// LastOutputFolder() and the input list outlive a single test, so the fixture clears the folder on
// both sides. Otherwise a folder remembered by one test would steer the proposals of the next.
class OutputName : public ::testing::Test {
protected:
  void SetUp() override { tv::LastOutputFolder().clear(); }
  void TearDown() override {
    tv::LastOutputFolder().clear();
    // ABatchAnswerNamingAnInputIsACancel leaves its input registered and relies on this call. A
    // leftover entry would still count as an input in the tests that follow.
    tv::ClearInputFiles();
  }
  tvtest::TempDir src_, out_;
};

// The folder is chosen in the order last output folder, fallback, source's own folder: the third
// case has both of the first two set, and the last output folder wins. The name is the source's
// stem plus the extension. In the fourth case that gives N40W112.dem, the source itself, so the
// number _2 is added.
TEST_F(OutputName, ProposalTakesTheSourceNameAndSkipsTakenNames) {
  const std::string source = src_.File("N40W112.dem");
  tvtest::WriteFile(source, "source");
  struct Case {
    std::string lastOutput, fallback, extension, expected;
  };
  const std::vector<Case> cases = {
      {"", "", "XYZ", src_.File("N40W112.XYZ")},               // beside the source
      {"", out_.Path(), "XYZ", out_.File("N40W112.XYZ")},       // the fallback folder
      {out_.Path(), "/no/such/", "XYZ", out_.File("N40W112.XYZ")},  // the last output folder
      {"", "", "dem", src_.File("N40W112_2.dem")},              // never the source itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    tv::LastOutputFolder() = c.lastOutput;
    EXPECT_EQ(tv::ProposeOutputName(source, c.extension, c.fallback), c.expected);
  }
  // With the plain name and _2 both on disk, the numbering has to go on to _3 and not stop after
  // one try.
  tvtest::WriteFile(out_.File("N40W112.XYZ"), "taken");
  tvtest::WriteFile(out_.File("N40W112_2.XYZ"), "taken");
  tv::LastOutputFolder() = out_.Path();
  EXPECT_EQ(tv::ProposeOutputName(source, "XYZ"), out_.File("N40W112_3.XYZ"));
}

// Enter leaves the dialog's proposal as the answer, so path comes back as it went in. SetUp
// emptied the last output folder and the proposal took its folder from the fallback, so the final
// check shows that the accepted dialog stored it.
TEST_F(OutputName, EnterAcceptsTheProposalAndItsFolderIsRemembered) {
  tv::ScriptedSession s;
  s.ExpectEnter(Kind::SaveFile, "extracted XYZ triples");
  tv::ScopedSession use(s);
  std::string path = tv::ProposeOutputName(src_.File("A.dem"), "XYZ", out_.Path());
  ASSERT_TRUE(tv::SaveFileDialog("extracted XYZ triples", "XYZ triples|*.XYZ", path));
  EXPECT_EQ(path, out_.File("A.XYZ"));
  EXPECT_EQ(tv::LastOutputFolder(), out_.Path());
}

// The script fixes the order: the answer is refused with a message, the same dialog is shown
// again, and Escape there makes the call return false. The added "./" defeats a plain text
// comparison of the two paths.
TEST_F(OutputName, AnInputIsRefusedUnderAnySpelling) {
  const std::string input = src_.File("IN.DEM");
  tvtest::WriteFile(input, "keep me");
  tv::AddInputFile(input);
  // The same file through a "." in its path.
  const std::string spelled = src_.Path() + "./IN.DEM";
  tv::ScriptedSession s;
  s.ExpectSaveFile("new DEM", spelled)
      .ExpectInfo(spelled + "\r" +
                  "is an input of this command and cannot be written over; choose another name")
      .ExpectEscape(Kind::SaveFile, "new DEM");
  tv::ScopedSession use(s);
  std::string path = src_.Path();
  EXPECT_FALSE(tv::SaveFileDialog("new DEM", "DEM|*.DEM", path));
  EXPECT_TRUE(s.Done()) << s.Remaining();
  tv::RemoveInputFile(input);
  EXPECT_FALSE(tv::IsInputFile(input));
}

// A batch answer naming an input cannot change when refused: the dialog
// gives up instead of asking for ever.
TEST_F(OutputName, ABatchAnswerNamingAnInputIsACancel) {
  const std::string input = src_.File("IN.DEM");
  tvtest::WriteFile(input, "keep me");
  tv::AddInputFile(input);
  tv::BatchSession b;
  // Echoing is off, yet the refusal is still expected on standard error, which is captured below.
  b.SetEchoMessages(false);
  b.SetAnswer("new DEM", input);
  tv::ScopedSession use(b);
  std::string path = src_.Path();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(tv::SaveFileDialog("new DEM", "DEM|*.DEM", path));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("is an input of this command"), std::string::npos);
  EXPECT_EQ(tvtest::ReadFile(input), "keep me");
}

// The last argument true adds the append question before the overwrite one. Enter takes the
// default of both, so two refusals lead back to the dialog and Escape ends it with the old file
// untouched.
TEST_F(OutputName, EveryOverwriteQuestionDefaultsToNo) {
  const std::string existing = out_.File("OLD.DEM");
  tvtest::WriteFile(existing, "old");
  tv::ScriptedSession s;
  s.ExpectSaveFile("merged DEM", existing)
      .ExpectEnter(Kind::YesNo, "append file")
      .ExpectEnter(Kind::YesNo, tv::kPromptOverwriteFile)
      .ExpectEscape(Kind::SaveFile, "merged DEM");
  tv::ScopedSession use(s);
  std::string path = out_.Path();
  EXPECT_FALSE(tv::SaveFileDialog("merged DEM", "DEM|*.DEM", path, true));
  EXPECT_TRUE(s.Done()) << s.Remaining();
  // The session records every yes/no prompt with its default, so a default changed to yes fails
  // here by name.
  EXPECT_EQ(s.yesNoDefaultsSeen, (std::vector<std::string>{"append file=no", "Overwrite file=no"}));
  EXPECT_EQ(tvtest::ReadFile(existing), "old");
}

// The second start moves "first run" to Tolvane.1.txt, and the third replaces that with "second
// run". Nothing of the first run is left.
TEST(SessionLog, TheRunBeforeIsKeptOneGenerationDeep) {
  tvtest::TempDir dir;
  const std::string log = dir.File("Tolvane.txt");
  EXPECT_EQ(tv::PreviousLogName(log), dir.File("Tolvane.1.txt"));
  for (const char* run : {"first run", "second run", "third run"}) {
    ASSERT_TRUE(tv::StartSessionLog(log));
    tv::LogLine(run);
  }
  tv::SetSessionLogFile("");
  EXPECT_EQ(tvtest::ReadLines(log), std::vector<std::string>{"third run"});
  EXPECT_EQ(tvtest::ReadLines(dir.File("Tolvane.1.txt")), std::vector<std::string>{"second run"});
}

}  // namespace
