#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>

#include "shell/log.h"
#include "shell/paths.h"
#include "shell/scripted_session.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/test_env.h"

namespace {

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

TEST(Settings, UnlistedBytesSurviveLoadAndSave) {
  tvtest::FreshHome home;
  tv::LoadSettings();
  tv::SaveSettings();
  std::string bytes = tvtest::ReadFile(tv::SettingsFileName());
  ASSERT_EQ(bytes.size(), tv::kSettingsSize);
  // Fill every byte the program does not interpret with noise.
  tv::ProgramSettings probe;
  probe.raw.fill(0);
  auto zeros = probe.Encode();
  probe.raw.fill(0xFF);
  auto ones = probe.Encode();
  std::mt19937 rng(5);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (zeros[i] == 0 && ones[i] == 0xFF) bytes[i] = char(rng());
  // Keep the two repaired fields in range so the file round-trips as is.
  bytes[2364] = 3, bytes[2365] = 0;
  bytes[2603] = 10, bytes[2604] = bytes[2605] = bytes[2606] = 0;
  // A projection file that exists, so loading keeps the field as it is.
  std::string prj = home.ProgramFolder() + "world.prj";
  tvtest::WriteFile(prj, "");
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
  tv::Settings().DefaultUTMZone = 33;
  tv::SaveSettings();
  std::string bytes = tvtest::ReadFile(tv::SettingsFileName());
  tvtest::WriteFile(tv::SettingsFileName(), bytes.substr(0, 2809));
  tv::LoadSettings();
  EXPECT_FALSE(tv::FileExists(tv::SettingsFileName()));
  EXPECT_EQ(tv::Settings().DefaultUTMZone, 11);
  EXPECT_EQ(tv::Settings().PrimaryDatumCode, "WGS84");

  bytes[2364] = 11, bytes[2365] = 0;                                      // > 10 -> 1
  bytes[2603] = char(0xFF), bytes[2604] = bytes[2605] = bytes[2606] = char(0xFF);  // -1 -> 500
  tvtest::WriteFile(tv::SettingsFileName(), bytes);
  tv::LoadSettings();
  EXPECT_EQ(tv::Settings().DefaultUTMZone, 33);
  tv::SaveSettings();
  std::string saved = tvtest::ReadFile(tv::SettingsFileName());
  EXPECT_EQ(saved[2364], 1);
  EXPECT_EQ(static_cast<unsigned char>(saved[2603]) | static_cast<unsigned char>(saved[2604]) << 8, 500);
}

TEST(Settings, FieldsSitAtTheirOffsets) {
  tv::ProgramSettings s;
  s.raw.fill(0);
  s.PrimaryDatumCode = "NAR-C";
  s.DefaultUTMZone = 0x1234;
  s.SunAzimuth = 1.5;
  s.MaxMapSize = 16000;
  auto r = s.Encode();
  EXPECT_EQ(r[1634], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[1635]), 5), "NAR-C");
  EXPECT_EQ(r[2653], 0x34);
  EXPECT_EQ(r[2654], 0x12);
  EXPECT_EQ(r[2149], 0x3F);  // 1.5 = 0x3FF8000000000000, little-endian
  EXPECT_EQ(r[2148], 0xF8);
  EXPECT_EQ(r[2734] | r[2735] << 8, 16000);
}

TEST(Settings, APathLongerThanItsFieldIsNotStoredCut) {
  tvtest::FreshHome home;
  tv::LoadSettings();
  tv::StartSessionLog(home.ProgramFolder() + "log.txt");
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
  EXPECT_EQ(st.st_mode & 0777, 0700);
}

TEST(MapFileIndex, LoadsLinesAndResolvesAgainstItsFolder) {
  tvtest::TempDir dir;
  tvtest::WriteFile(dir.File("INDEX.DIX"), "a.dem\r\nsub/b.dem\n");
  tv::tMapFileIndex index(dir.File("INDEX.DIX"));
  ASSERT_EQ(index.Lines().size(), 2u);
  EXPECT_EQ(index.Lines()[0], "a.dem");
  EXPECT_EQ(index.Resolve("sub/b.dem"), dir.Path() + "sub/b.dem");
}

}  // namespace
