// The options dialog driven through the scripted session: what OK, Cancel,
// Save and the restore sets leave in the record and in the settings file.
#include <gtest/gtest.h>

#include "map/overlay_options.h"

#include "commands/options_dialog.h"
#include "geodesy/datum.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using tv::kOptionsDialog;
using Bytes = std::array<std::uint8_t, tv::kSettingsSize>;

// Each test starts from a fresh home whose settings file already exists, so the file can be
// compared before and after the dialog. Members are destroyed in reverse order: the scoped session
// goes before the session it refers to, and the home goes last.
struct OptionsFixture : ::testing::Test {
  tvtest::FreshHome home;
  tv::ScriptedSession session;
  std::unique_ptr<tv::ScopedSession> use;
  void SetUp() override {
    tv::LoadSettings();
    tv::InitDatumTables();
    tv::SaveSettings();
    use = std::make_unique<tv::ScopedSession>(session);
  }
  // Reads the file anew on each call, so it shows what has been saved, while Settings() shows the
  // record in memory.
  std::string File() { return tvtest::ReadFile(tv::SettingsFileName()); }
  // Offsets where two records differ.
  static std::vector<std::size_t> Diff(const Bytes& a, const Bytes& b) {
    std::vector<std::size_t> d;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) d.push_back(i);
    return d;
  }
};

// A size above its cap is accepted and lowered, unlike the entries in the next test, which are
// refused. The drape height is typed exactly at its cap and must stay as it is.
TEST_F(OptionsFixture, TypedSizesAboveTheirCapsAreStoredAtTheCapAndNothingElseMoves) {
  struct Case {
    const char* field;
    const char* typed;
    std::size_t offset;
    int stored;
  } cases[] = {{"MaxMapSize", "20000", 2734, 16000},
               {"MaxDrapeWidth", "7000", 2079, 6000},
               {"MaxDrapeHeight", "6000", 2083, 6000}};
  for (const auto& c : cases) {
    // Taken again for each case, so the change left by the case before does not count as a
    // difference.
    Bytes before = tv::Settings().Encode();
    session.ExpectDialog(kOptionsDialog, {{c.field, c.typed}});
    ASSERT_TRUE(tv::OptionsDialog());
    Bytes after = tv::Settings().Encode();
    // Puts the low two bytes together, lowest first: 16000 is 0x3E80, stored as 80 then 3E.
    EXPECT_EQ(after[c.offset] | after[c.offset + 1] << 8, c.stored) << c.field;
    // Differences may lie only in the field's own four bytes. The drape width covers 2079 to 2082
    // and the height begins at 2083, so a write one byte too long would be caught.
    for (std::size_t i : Diff(before, after))
      EXPECT_TRUE(i >= c.offset && i < c.offset + 4) << c.field << " also changed byte " << i;
  }
  EXPECT_TRUE(session.Done()) << session.Remaining();
}

TEST_F(OptionsFixture, AnInvalidEntryKeepsTheDialogOpenNamingIt) {
  // The entries cover a number out of range, a letter O in place of a zero, and a value too large
  // for its field.
  struct Case {
    const char* field;
    const char* typed;
    const char* info;
  } cases[] = {
      {"DefaultUTMZone", "61", "\"Default UTM zone\": DefaultUTMZone must be in 1..60, not 61"},
      {"DefaultUTMZone", "1O", "\"Default UTM zone\" needs a whole number, not \"1O\""},
      {"SamplingInterval", "0", "\"Statistical sampling interval\": SamplingInterval must be in 1..15, not 0"},
      {"MaxGapToFill", "300", "\"Max gap to fill\": MaxGapToFill wants a whole number in 0..255, not \"300\""},
      {"Data CD-ROM:", "DE", "Data CD-ROM: takes a drive letter"},
  };
  for (const auto& c : cases) {
    Bytes before = tv::Settings().Encode();
    // OK with the bad entry brings the message and then the dialog again. The second showing is
    // cancelled, which is why the call returns false and the record must be unchanged.
    session.ExpectDialog(kOptionsDialog, {{c.field, c.typed}})
        .ExpectInfo(c.info)
        .ExpectDialog(kOptionsDialog, {}, false);
    EXPECT_FALSE(tv::OptionsDialog());
    EXPECT_EQ(before, tv::Settings().Encode()) << c.field;
    EXPECT_TRUE(session.Done()) << session.Remaining();
  }
}

TEST_F(OptionsFixture, CancelAfterPickingADatumKeepsItInTheRecordButNotInTheFile) {
  std::string file = File();
  auto items = tv::DatumPickList();
  // Picks are numbered from 1, so 0 is free to mean that the code was not found in the list.
  int nad27 = 0;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].rfind("NAS-C", 0) == 0) nad27 = int(i) + 1;
  ASSERT_GT(nad27, 0);
  // The zone is typed in the same showing in which the button is pressed, so the test can tell an
  // edit waiting for OK from a button that has already acted.
  session.ExpectDialog(kOptionsDialog, {{"Action", "Primary Datum"}, {"DefaultUTMZone", "33"}})
      .ExpectPick("Default local datum", nad27)
      .ExpectDialog(kOptionsDialog, {}, false);
  EXPECT_FALSE(tv::OptionsDialog());
  EXPECT_EQ(tv::Settings().PrimaryDatumCode, "NAS-C");  // the button acts at once
  EXPECT_EQ(tv::Settings().DefaultUTMZone, 11);          // the edit is dropped
  EXPECT_EQ(File(), file);
  EXPECT_TRUE(session.Done()) << session.Remaining();
}

TEST_F(OptionsFixture, RestoreTakesEffectOnlyOnOkAndSaveWritesWhatIsShown) {
  tv::Settings().DefaultUTMZone = 33;
  tv::Settings().LocationFormat = 0;
  // Together with the two fields above, this makes the record differ from a fresh one in a place
  // no field covers, so a restore that resets just the known fields would fail the comparison
  // below.
  tv::Settings().raw[700 + 1000] = 0x5A;  // a byte no field of this program uses (1700)
  tv::SaveSettings();
  Bytes edited = tv::Settings().Encode();
  // Restore, then Cancel: nothing changes.
  session.ExpectDialog(kOptionsDialog, {{"Action", "Restore"}, {"Default set to restore", "0"}})
      .ExpectDialog(kOptionsDialog, {}, false);
  EXPECT_FALSE(tv::OptionsDialog());
  EXPECT_EQ(tv::Settings().Encode(), edited);
  // Restore, then Save: the file holds a fresh start's bytes apart from the paths.
  session.ExpectDialog(kOptionsDialog, {{"Action", "Restore"}})
      .ExpectDialog(kOptionsDialog, {{"Action", "Save"}})
      .ExpectDialog(kOptionsDialog, {}, false);
  EXPECT_FALSE(tv::OptionsDialog());
  EXPECT_TRUE(session.Done()) << session.Remaining();
  // Read before the fresh start below, which loads other settings into the shared record and
  // switches to another home.
  std::string saved = File();
  // A fresh start in another home: the same bytes outside the path fields
  // (and the record's second copy of the drive letter at 2485).
  std::string freshFile;
  {
    tvtest::FreshHome other;
    tv::LoadSettings();
    tv::SaveSettings();
    freshFile = tvtest::ReadFile(tv::SettingsFileName());
  }
  ASSERT_EQ(saved.size(), freshFile.size());
  std::vector<bool> isPath(saved.size(), false);
  // Paths can differ between the two homes, so their bytes are left out of the comparison.
  for (const auto& f : tv::SettingsFields())
    if (f.capacity == tv::kPathCapacity)
      for (std::size_t i = f.offset; i < f.offset + 136; ++i) isPath[i] = true;
  for (std::size_t i = 0; i < saved.size(); ++i)
    if (!isPath[i]) { ASSERT_EQ(saved[i], freshFile[i]) << "offset " << i; }
}

// A changed program mode brings a question after OK. The dialog returns true either way, so the
// answer shows only in the record and in the file.
TEST_F(OptionsFixture, ChangingMenusAsksAndOnlyYesSaves) {
  std::string file = File();
  const std::string question = "Confirm close open data, switch program mode, and close program";
  session.ExpectDialog(kOptionsDialog, {{"ProgramMode", "1"}}).ExpectYesNo(question, false);
  EXPECT_TRUE(tv::OptionsDialog());
  EXPECT_EQ(tv::Settings().ProgramMode, tv::kProgramRegular);
  EXPECT_EQ(File(), file);
  session.ExpectDialog(kOptionsDialog, {{"ProgramMode", "2"}}).ExpectYesNo(question, true);
  EXPECT_TRUE(tv::OptionsDialog());
  EXPECT_EQ(tv::Settings().ProgramMode, tv::kProgramPAPA);
  // Looks in the file and not in the record: the mode must have been saved without the Save button
  // being pressed.
  EXPECT_EQ(std::uint8_t(File()[1633]), 2);
  EXPECT_TRUE(session.Done()) << session.Remaining();
}

TEST_F(OptionsFixture, TheGridButtonRunsTheRegisteredGridDialog) {
  // The grid dialog runs inside the options dialog and its OK takes effect at once. Cancelling the
  // outer dialog afterwards does not undo the grid kind.
  session.ExpectDialog(kOptionsDialog, {{"Action", "Grid"}})
      .ExpectDialog(tv::kGridOptionsDialog, {{tv::grid_field::Grid, "2"}})
      .ExpectDialog(kOptionsDialog, {}, false);
  EXPECT_FALSE(tv::OptionsDialog());
  EXPECT_EQ(tv::Settings().MapGridKind, 2);
  EXPECT_TRUE(session.Done()) << session.Remaining();
}

}  // namespace

namespace {

// The disc folders come from the folder picker; Cancel in the picker keeps
// the folder shown, and only OK of the dialog takes the folder picked.
TEST_F(OptionsFixture, DiscFoldersArePickedAndKeptForTheRun) {
  tvtest::TempDir data, rpf;
  // The session notes fields as "dialog.field=value" whenever a dialog is shown. The last match
  // wins, as earlier showings hold older values, and a field that was not shown gives an empty
  // string.
  auto seen = [this](const std::string& field) {
    std::string last;
    for (const auto& s : session.dialogFieldsSeen)
      if (s.rfind(std::string(kOptionsDialog) + "." + field + "=", 0) == 0) last = s.substr(s.find('=') + 1);
    return last;
  };
  // The RPF picker is cancelled once and then used again, so a cancelled pick must lead back to
  // the dialog without ending it.
  session.ExpectDialog(kOptionsDialog, {{"Action", "Data CD-ROM folder"}})
      .ExpectFolder("Data CD-ROM", data.Path())
      .ExpectDialog(kOptionsDialog, {{"Action", "RPF CD-ROM folder"}})
      .ExpectFolder("RPF CD-ROM", "")
      .ExpectDialog(kOptionsDialog, {{"Action", "RPF CD-ROM folder"}})
      .ExpectFolder("RPF CD-ROM", rpf.Path())
      .ExpectDialog(kOptionsDialog, {});
  EXPECT_TRUE(tv::OptionsDialog());
  EXPECT_TRUE(session.Done()) << session.Remaining();
  // Shown again by the next opening of the dialog.
  session.ExpectDialog(kOptionsDialog, {}, false);
  EXPECT_FALSE(tv::OptionsDialog());
  EXPECT_EQ(seen("Data CD-ROM:"), data.Path());
  EXPECT_EQ(seen("RPF CD-ROM"), rpf.Path());
  // A relative name is neither a drive nor a folder the picker gives.
  session.ExpectDialog(kOptionsDialog, {{"Data CD-ROM:", "discs/one"}})
      .ExpectInfo("Data CD-ROM: takes a drive letter")
      .ExpectDialog(kOptionsDialog, {}, false);
  EXPECT_FALSE(tv::OptionsDialog());
  EXPECT_TRUE(session.Done()) << session.Remaining();
}

TEST_F(OptionsFixture, TheDefaultSizeButtonAsksAndTheLabelReadsWidthByHeight) {
  tv::Settings().DefaultMapWidth = 640;
  tv::Settings().DefaultMapHeight = 480;
  // The button asks for width and then height, after which the dialog is shown again. The label is
  // therefore noted twice, once with the old size and once with the new.
  session.ExpectDialog(kOptionsDialog, {{"Action", "Default size"}})
      .ExpectInput("Default map width", "1024")
      .ExpectInput("Default map height", "700")
      .ExpectDialog(kOptionsDialog, {});
  EXPECT_TRUE(tv::OptionsDialog());
  EXPECT_TRUE(session.Done()) << session.Remaining();
  const std::string label = std::string(kOptionsDialog) + ".DefaultMapSize=Default size: ";
  std::vector<std::string> labels;
  for (const auto& s : session.dialogFieldsSeen)
    if (s.rfind(label, 0) == 0) labels.push_back(s.substr(label.size()));
  // Asserted before indexing, since a missing label would leave labels[1] out of range.
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0], "640 by 480");
  EXPECT_EQ(labels[1], "1024 by 700");
  EXPECT_EQ(tv::Settings().DefaultMapWidth, 1024);
  EXPECT_EQ(tv::Settings().DefaultMapHeight, 700);
}

}  // namespace
