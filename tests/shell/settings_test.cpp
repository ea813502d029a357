/*
 * Checks the settings record from its byte image on disk to the typed fields the program uses, and
 * then the start-up logs, the temporary folder and the map index. Decode fills the fields from
 * raw; Encode writes them back over raw, so bytes that belong to no field are carried along.
 * LoadSettings repairs unusable values and creates the data folders, while LoadSettingsReadOnly
 * gives the same values without touching the disk. Settings() is shared by the whole process, so
 * the tests that load or save it set up a FreshHome first and then load. Several tests patch bytes
 * at fixed offsets and so depend on the file layout.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <type_traits>

#include "shell/log.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// One call does both jobs checked here: it fills in the defaults and creates the folders under the
// home and program folders.
TEST(Settings, DefaultsWhenNoFileAndTheDataTreeIsCreated) {
  tvtest::FreshHome home;
  tv::LoadSettings();
  const auto& s = tv::Settings();
  EXPECT_EQ(s.DefaultUTMZone, 11);
  EXPECT_EQ(s.PrimaryDatumCode, "WGS84");
  EXPECT_EQ(s.SecondaryDatumCode, "NAS-C");
  EXPECT_EQ(s.LocationFormat, 2);
  EXPECT_EQ(s.LatLongFormat, 1);
  EXPECT_EQ(s.GeotransPath, "none");
  EXPECT_EQ(s.MapDataRoot, home.Home() + "MapData/");
  for (const char* sub : {"MapData/DEMS", "MapData/USGSData/DEM-250K", "MapData/NimaData/dted"})
    EXPECT_TRUE(tv::FolderExists(home.Home() + sub)) << sub;
  EXPECT_TRUE(tv::FolderExists(home.ProgramFolder() + "kx-proj/POINTS"));
  EXPECT_EQ(tv::Paths().demFolder, home.Home() + "MapData/DEMS/");
}

// The file is saved once to get a valid image, its unlisted bytes are filled with noise, and a
// load followed by a save must return it byte for byte.
TEST(Settings, UnlistedBytesSurviveLoadAndSave) {
  tvtest::FreshHome home;
  tv::LoadSettings();
  tv::SaveSettings();
  std::string bytes = tvtest::ReadFile(tv::SettingsFileName());
  ASSERT_EQ(bytes.size(), tv::kSettingsSize);
  // Fill every byte the program does not interpret with noise. The probe's
  // text fields are full, so that no byte of a listed field counts as
  // unlisted (noise there would name folders the program then creates).
  tv::ProgramSettings probe;
  for (const auto& f : tv::SettingsFields())
    if (f.capacity > 0) {
      std::string why;
      ASSERT_TRUE(tv::SetSettingsFieldText(probe, f, "/" + std::string(f.capacity - 1, 'x'), why)) << why;
    }
  // Encoding the same fields over a background of zeros and then of 0xFF finds the unlisted bytes.
  // A byte that a field writes comes out alike both times, so one that reads 0 and then 0xFF was
  // written by none.
  probe.raw.fill(0);
  auto zeros = probe.Encode();
  probe.raw.fill(0xFF);
  auto ones = probe.Encode();
  // The fixed seed gives the same noise in every run, so a failure can be repeated.
  std::mt19937 rng(5);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (zeros[i] == 0 && ones[i] == 0xFF) bytes[i] = char(rng());
  // Keep the two repaired fields in range so the file round-trips as is.
  bytes[2364] = 3, bytes[2365] = 0;
  bytes[2603] = 10, bytes[2604] = bytes[2605] = bytes[2606] = 0;
  // A projection file that exists, so loading keeps the field as it is.
  std::string prj = home.ProgramFolder() + "world.prj";
  tvtest::WriteFile(prj, "");
  // A text field is a length byte followed by its characters, here at 817 and from 818 on. The
  // replacement swaps equal lengths, so the file keeps its size and later offsets do not move.
  bytes[817] = char(prj.size());
  bytes.replace(818, prj.size(), prj);
  tvtest::WriteFile(tv::SettingsFileName(), bytes);
  tv::LoadSettings();
  tv::SaveSettings();
  std::string saved = tvtest::ReadFile(tv::SettingsFileName());
  ASSERT_EQ(saved.size(), bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(saved[i], bytes[i]) << "first difference at offset " << i;
}

TEST(Settings, WrongSizeFileIsReplacedByDefaultsAndRangeRepairsApply) {
  tvtest::FreshHome home;
  tv::LoadSettings();
  // 33 differs from the default 11, so the checks below can tell a value that was read from one
  // that was filled in.
  tv::Settings().DefaultUTMZone = 33;
  tv::SaveSettings();
  std::string bytes = tvtest::ReadFile(tv::SettingsFileName());
  tvtest::WriteFile(tv::SettingsFileName(), bytes.substr(0, 2809));
  tv::LoadSettings();
  // The cut file is kept aside and the defaults stand in its place.
  EXPECT_EQ(tvtest::ReadFile(tv::SettingsFileName() + ".bad"), bytes.substr(0, 2809));
  EXPECT_EQ(tv::FileSize(tv::SettingsFileName()), static_cast<long long>(tv::kSettingsSize));
  EXPECT_EQ(tv::Settings().DefaultUTMZone, 11);
  EXPECT_EQ(tv::Settings().PrimaryDatumCode, "WGS84");

  bytes[2364] = 11, bytes[2365] = 0;                                      // > 10 -> 1
  bytes[2603] = char(0xFF), bytes[2604] = bytes[2605] = bytes[2606] = char(0xFF);  // -1 -> 500
  tvtest::WriteFile(tv::SettingsFileName(), bytes);
  tv::LoadSettings();
  // The full image was kept in memory and is written back with two bad values. Repairing those
  // must not throw away the rest, so the zone is still 33.
  EXPECT_EQ(tv::Settings().DefaultUTMZone, 33);
  tv::SaveSettings();
  std::string saved = tvtest::ReadFile(tv::SettingsFileName());
  EXPECT_EQ(saved[2364], 1);
  // The number is stored low byte first: 500 is 0x01F4, so 0xF4 sits at 2603 and 0x01 at 2604.
  EXPECT_EQ(static_cast<unsigned char>(saved[2603]) | static_cast<unsigned char>(saved[2604]) << 8, 500);
}

// Values that no part of the program can use are repaired once, when the
// file is read, for the window and the batch tool alike.
TEST(Settings, OutOfRangeFieldsAreRepairedAtLoad) {
  // The texts stored and loaded let one table serve fields of different types. Each stored value
  // lies outside its field's range, and loaded is what must stand there after loading.
  struct Case {
    const char* field;
    const char* stored;
    const char* loaded;
  };
  const Case cases[] = {
      {"DefaultUTMZone", "300", "11"},   {"DefaultUTMZone", "0", "11"},
      {"MaxMapSize", "-5", "7500"},      {"SamplingInterval", "16", "1"},
      {"SunElevation", "-1e300", "45"},  {"MaxDrapeWidth", "7000", "2000"},
      {"LocationFormat", "9", "2"},      {"IHSIntensity", "-1", "210"},
      {"DefaultMapWidth", "0", "640"},   {"ProgramMode", "3", "0"},
  };
  for (bool readOnly : {false, true}) {
    for (const auto& c : cases) {
      // A fresh home for each case keeps the file of one case from reaching the next.
      tvtest::FreshHome home;
      tv::LoadSettings();
      const tv::SettingsField* f = tv::FindSettingsField(c.field);
      ASSERT_NE(f, nullptr) << c.field;
      // Written straight into the bytes: the setter would refuse them.
      auto raw = tv::Settings().Encode();
      // Decoding a full valid image first means that the one field under test is the only thing
      // changed in the file.
      tv::ProgramSettings wide;
      wide.raw = raw;
      wide.Decode();
      // The member is a variant of pointers to members, one alternative per field type. The type
      // of wide.*m is a reference, which has to be stripped before is_arithmetic_v can recognise a
      // number.
      std::visit([&](auto m) {
        using T = std::remove_reference_t<decltype(wide.*m)>;
        // For text and array members the assignment would not compile; if constexpr discards it
        // there.
        if constexpr (std::is_arithmetic_v<T>) wide.*m = static_cast<T>(std::strtod(c.stored, nullptr));
      }, f->member);
      auto bytes = wide.Encode();
      tvtest::WriteFile(tv::SettingsFileName(),
                        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      if (readOnly)
        tv::LoadSettingsReadOnly();
      else
        tv::LoadSettings();
      EXPECT_EQ(tv::SettingsFieldText(tv::Settings(), *f), c.loaded)
          << c.field << " stored as " << c.stored << (readOnly ? " (batch)" : "");
    }
  }
}

TEST(Settings, MapDataRootMustBeAnAbsolutePath) {
  // The roots are a relative path, a drive-letter path, a path with a zero byte inside and an
  // empty one. The explicit length 5 is needed, because a plain literal would end at the zero
  // byte.
  const std::string roots[] = {"MapData/", "C:\\MapData\\", std::string("/a\0b/", 5), ""};
  for (const std::string& root : roots) {
    tvtest::FreshHome home;
    tv::LoadSettings();
    // Assigned directly to the field, so the bad root reaches the file and it is the load that has
    // to deal with it.
    tv::Settings().MapDataRoot = root;
    ASSERT_TRUE(tv::SaveSettings());
    tvtest::TempDir cwd;
    std::string old = std::filesystem::current_path();
    // The load runs inside an empty folder, so a tree made from a relative root would show up
    // there.
    std::filesystem::current_path(cwd.Path());
    tv::StartSessionLog(home.ProgramFolder() + "log.txt");
    tv::LoadSettings();
    tv::SetSessionLogFile("");
    // The working folder belongs to the whole process and is put back before the checks, so that
    // later tests start from the usual place.
    std::filesystem::current_path(old);
    EXPECT_EQ(tv::Settings().MapDataRoot, home.Home() + "MapData/") << root;
    EXPECT_EQ(tv::Paths().demFolder, home.Home() + "MapData/DEMS/") << root;
    EXPECT_TRUE(std::filesystem::is_empty(cwd.Path())) << "a tree was created for " << root;
    if (!root.empty()) {
      EXPECT_NE(tvtest::ReadFile(home.ProgramFolder() + "log.txt").find("MapDataRoot"),
                std::string::npos) << root;
    }
  }
}

// The read-only load has to come first, since LoadSettings creates the very folders whose absence
// is checked.
TEST(Settings, TheBatchToolTouchesNothingOnDisk) {
  tvtest::FreshHome home;
  tv::LoadSettingsReadOnly();
  EXPECT_FALSE(std::filesystem::exists(home.Home() + ".config"));
  EXPECT_FALSE(std::filesystem::exists(home.Home() + "MapData"));
  // The same defaults as a fresh start of the window.
  auto batch = tv::Settings().Encode();
  tv::LoadSettings();
  auto window = tv::Settings().Encode();
  for (std::size_t i = 0; i < tv::kSettingsSize; ++i)
    ASSERT_EQ(batch[i], window[i]) << "first difference at offset " << i;
}

TEST(Settings, AFailedSaveReachesTheMessageList) {
  tvtest::FreshHome home;
  tv::LoadSettings();
  // A plain file takes the place of the settings folder, so nothing can be created below it and
  // the save must fail. The folder has to go first to free its name.
  std::filesystem::remove_all(home.ProgramFolder());
  tvtest::WriteFile(home.Home() + ".config/tolvane", "a file where the folder should be");
  // The session is installed after the load, so the single message counted below comes from the
  // save.
  tv::ScriptedSession session;
  tv::ScopedSession use(session);
  EXPECT_FALSE(tv::SaveSettings());
  ASSERT_EQ(session.messages.size(), 1u);
  EXPECT_NE(session.messages[0].find("could not be saved"), std::string::npos);
}

// Every field reads back as it was set, at its own offset, and a value out
// of its range is refused without touching the field.
TEST(Settings, EveryFieldRoundTripsThroughItsBytes) {
  for (const auto& f : tv::SettingsFields()) {
    tv::ProgramSettings s = tv::DefaultSettings();
    // Text fields get a value that fills their whole capacity and arrays get fifteen different
    // numbers. Other fields get their maximum, or their minimum where the default already is the
    // maximum, so that the set makes a change.
    std::string value;
    if (f.capacity > 0)
      value = "/" + std::string(f.capacity - 1, 'Q');
    else if (std::holds_alternative<std::array<std::int16_t, 15> tv::ProgramSettings::*>(f.member) ||
             std::holds_alternative<std::array<std::uint32_t, 15> tv::ProgramSettings::*>(f.member))
      value = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
    else
      value = tv::SettingsFieldText(s, f) == std::to_string(long(f.max)) ? std::to_string(long(f.min))
                                                                         : std::to_string(long(f.max));
    std::string why;
    ASSERT_TRUE(tv::SetSettingsFieldText(s, f, value, why)) << f.name << ": " << why;
    auto before = tv::DefaultSettings().Encode();
    // back receives nothing but the encoded bytes, so a matching value must have passed through
    // both Encode and Decode.
    tv::ProgramSettings back;
    back.raw = s.Encode();
    back.Decode();
    EXPECT_EQ(tv::SettingsFieldText(back, f), value) << f.name;
    for (std::size_t i = 0; i < tv::kSettingsSize; ++i)
      if (back.raw[i] != before[i]) {
        EXPECT_TRUE(i >= f.offset && i < f.offset + 136) << f.name << " changed byte " << i;
      }
    // One above the maximum must be refused: with a maximum of 10, 11 is tried. The value set
    // before has to remain.
    if (f.capacity == 0 && f.max < 2147483647.0) {
      EXPECT_FALSE(tv::SetSettingsFieldText(s, f, std::to_string(long(f.max) + 1), why)) << f.name;
      EXPECT_EQ(tv::SettingsFieldText(s, f), value) << f.name;
    }
  }
}

// A round trip would still pass if Encode and Decode moved a field together, so these checks tie
// fields to absolute positions and thus to files already saved.
TEST(Settings, FieldsSitAtTheirOffsets) {
  tv::ProgramSettings s;
  s.raw.fill(0);
  s.PrimaryDatumCode = "NAR-C";
  s.DefaultUTMZone = 0x1234;
  s.SunAzimuth = 1.5;
  s.MaxMapSize = 16000;
  auto r = s.Encode();
  // The length byte 5 comes first and the text starts one byte later.
  EXPECT_EQ(r[1634], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[1635]), 5), "NAR-C");
  EXPECT_EQ(r[2653], 0x34);
  EXPECT_EQ(r[2654], 0x12);
  EXPECT_EQ(r[2149], 0x3F);  // 1.5 = 0x3FF8000000000000, little-endian
  EXPECT_EQ(r[2148], 0xF8);
  // 16000 is 0x3E80, so 0x80 is at 2734 and 0x3E at 2735.
  EXPECT_EQ(r[2734] | r[2735] << 8, 16000);
}

TEST(Settings, APathLongerThanItsFieldIsNotStoredCut) {
  tvtest::FreshHome home;
  tv::LoadSettings();
  tv::StartSessionLog(home.ProgramFolder() + "log.txt");
  // The path has 141 characters and bypasses the setter, so it is SaveSettings that finds it too
  // long. It leaves the field out, names it in the log and still writes the file.
  tv::Settings().DEMIndexFile = "/" + std::string(140, 'x');
  tv::SaveSettings();
  std::string bytes = tvtest::ReadFile(tv::SettingsFileName());
  EXPECT_EQ(bytes[953], 0);  // keeps its (empty) default
  EXPECT_NE(tvtest::ReadFile(home.ProgramFolder() + "log.txt").find("DEMIndexFile"),
            std::string::npos);
  tv::SetSessionLogFile("");
}

TEST(StartUp, WritesTheStartUpLogAndLoadsSettings) {
  tvtest::FreshHome home;
  tv::StartUp("No default printer");
  auto lines = tvtest::ReadLines(home.ProgramFolder() + "tolvane debug.txt");
  ASSERT_GE(lines.size(), 6u);
  // Just the start of the line is compared, as rfind with position 0 looks nowhere else; what
  // follows the date is left open.
  EXPECT_EQ(lines[0].rfind("Log from: " + tv::TodayText() + "   ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "");
  EXPECT_NE(lines[2].find("kernel"), std::string::npos);
  EXPECT_EQ(lines[3].rfind("Physical Memory: ", 0), 0u);
  EXPECT_EQ(lines[4], "No default printer");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "Loaded DEM defaults");
  EXPECT_EQ(lines[7], "  default map: 1");

  tv::StartSessionLogFile("No default printer");
  auto session = tvtest::ReadLines(home.ProgramFolder() + "Tolvane.txt");
  ASSERT_GE(session.size(), 3u);
  EXPECT_EQ(session[0], "Tolvane ver 1.23   5 Dec 2001");
  EXPECT_EQ(session[1], "Log from:  " + tv::TodayText());
  EXPECT_EQ(session[2], "");
  tv::SetSessionLogFile("");
}

// The folder does not exist, so neither line can be written. The first failure puts the path in
// the message list and the second stays silent.
TEST(SessionLog, AnUnwritableLogIsReportedOnceAndCommandsGoOn) {
  tv::ScriptedSession s;
  tv::ScopedSession use(s);
  tv::SetSessionLogFile("/nonexistent-folder/log.txt");
  tv::LogLine("one");
  tv::LogLine("two", true);
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_NE(s.messages[0].find("/nonexistent-folder/log.txt"), std::string::npos);
  tv::SetSessionLogFile("");
}

TEST(TempFolder, IsPrivate) {
  std::string t = tv::TempFolder();
  struct stat st {};
  ASSERT_EQ(stat(t.c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type. 0700 gives the owner full access
  // and everyone else none.
  EXPECT_EQ(st.st_mode & 0777, 0700);
}

// One line ends in a carriage return and line feed, the other in a line feed alone. Both endings
// are stripped, and the final one adds no third line.
TEST(MapFileIndex, LoadsLinesAndResolvesAgainstItsFolder) {
  tvtest::TempDir dir;
  tvtest::WriteFile(dir.File("INDEX.DIX"), "a.dem\r\nsub/b.dem\n");
  tv::tMapFileIndex index(dir.File("INDEX.DIX"));
  ASSERT_EQ(index.Lines().size(), 2u);
  EXPECT_EQ(index.Lines()[0], "a.dem");
  EXPECT_EQ(index.Resolve("sub/b.dem"), dir.Path() + "sub/b.dem");
}

}  // namespace
