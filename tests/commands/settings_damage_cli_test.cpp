// A damaged settings file is said once, kept aside and replaced; runs of
// "settings set" at the same time all land.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "shell/paths.h"
#include "shell/settings.h"
#include "support/test_env.h"

namespace {

// Runs the real tolvane-cli as separate processes against settings files in a temporary home, once
// with damaged files and once with several writers at the same time. The binary is found through
// TOLVANE_BIN_DIR, and an empty path makes the tests skip. The test process itself uses the
// settings library only to learn the file's name and to produce one good file to cut short.
std::string Tool() {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  return bin ? std::string(bin) + "/tolvane-cli" : "";
}

TEST(SettingsDamage, IsSaidOnceKeptAsBadAndRepaired) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  // The fixed seed makes the noise the same on every run, so a failure can be repeated.
  std::mt19937 random(2810);
  std::string noise(tv::kSettingsSize, '\0');
  for (auto& c : noise) c = char(random());
  std::string good;
  {
    tvtest::FreshHome home;
    tv::LoadSettings();
    tv::SaveSettings();
    good = tvtest::ReadFile(tv::SettingsFileName());
  }
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"cut short", good.substr(0, 1000)}, {"empty", ""}, {"random", noise}};
  for (const auto& c : cases) {
    tvtest::FreshHome home;
    tv::EnsureProgramFolder();
    const std::string file = tv::SettingsFileName();
    tvtest::WriteFile(file, c.bytes);
    std::string first, second, shown;
    // The order of the redirections matters: standard error goes to the captured stream first, and
    // only then is standard output thrown away, so the text holds messages alone.
    EXPECT_EQ(tvtest::RunCommand(Tool() + " settings show 2>&1 >/dev/null", &first), 0) << c.what;
    EXPECT_NE(first.find(file), std::string::npos) << c.what << ": " << first;
    EXPECT_NE(first.find(".bad"), std::string::npos) << c.what << ": " << first;
    // The copy kept aside must match the damaged bytes exactly, down to an empty file for the
    // empty case.
    EXPECT_EQ(tvtest::ReadFile(file + ".bad"), c.bytes) << c.what;
    // The repaired file holds the defaults, and the next run finds it whole.
    EXPECT_EQ(tvtest::ReadFile(file).size(), tv::kSettingsSize) << c.what;
    EXPECT_EQ(tvtest::RunCommand(Tool() + " settings show 2>&1 >/dev/null", &second), 0) << c.what;
    EXPECT_EQ(second, "") << c.what;
    EXPECT_EQ(tvtest::RunCommand(Tool() + " settings get DefaultUTMZone 2>/dev/null", &shown), 0);
    EXPECT_EQ(shown, "11\n") << c.what;
  }
}

TEST(SettingsDamage, ConcurrentSetsAllLand) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  tvtest::FreshHome home;
  const char* const changes[] = {"DefaultUTMZone=33", "MaxMapSize=5000", "SamplingInterval=3",
                                 "DefaultMapWidth=800", "LocationFormat=1"};
  // Five runs started together, each changing one field.
  std::string script;
  // Each command ends in an ampersand, so the shell starts the next without waiting. The final
  // wait holds the shell until all five are finished; without it the values could be read too
  // early.
  for (const char* change : changes) script += Tool() + " settings set " + change + " & ";
  script += "wait";
  // A run that wrote back a stale copy of the file would lose another run's field. That depends on
  // timing, hence several rounds, and the reset keeps values from an earlier round from passing
  // for new ones.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(tvtest::RunCommand(Tool() + " settings reset"), 0);
    ASSERT_EQ(tvtest::RunCommand("sh -c '" + script + "'"), 0);
    for (const char* change : changes) {
      const std::string text = change;
      // "MaxMapSize=5000" splits into the name to ask for and the value expected back, "5000" and
      // a newline.
      const std::string name = text.substr(0, text.find('='));
      std::string value;
      ASSERT_EQ(tvtest::RunCommand(Tool() + " settings get " + name, &value), 0);
      EXPECT_EQ(value, text.substr(text.find('=') + 1) + "\n") << name << " in round " << round;
    }
  }
}

}  // namespace
