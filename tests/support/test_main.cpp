// Every test program starts in a fresh, empty home so nothing a test does
// reaches the user's real settings, logs or map data.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tvtest::CountSampleSkips();
  tvtest::TempDir home;
  setenv("HOME", home.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.Path() + ".config").c_str(), 1);
  tv::ResetPathCache();
  int rc = RUN_ALL_TESTS();
  tv::RemoveTempFolder();
  return rc;
}
