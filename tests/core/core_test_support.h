// Shared set-up of the DEM core tests: a fresh home, known settings, the
// built-in datums, a session log in a temporary folder and a scripted
// session that must be used up by the end of each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/datum.h"
#include "geodesy/datum_tables.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace tvtest {

class CoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::Settings().DefaultUTMZone = 11;
    tv::Settings().DEMDirectory.clear();
    tv::LoadDatumTables("", "");
    logPath = dir.File("session.log");
    tv::SetSessionLogFile(logPath);
    scoped = std::make_unique<tv::ScopedSession>(script);
  }
  void TearDown() override {
    tv::CloseAllDEMs(true);
    scoped.reset();
    tv::SetSessionLogFile("");
    EXPECT_TRUE(script.Done()) << "unused expectations: " << script.Remaining();
  }
  std::vector<std::string> Log() const {
    return tv::FileExists(logPath) ? ReadLines(logPath) : std::vector<std::string>{};
  }
  bool Logged(const std::string& line) const {
    const auto lines = Log();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int CountLogged(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : Log())
      if (l.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
  }

  FreshHome home;
  TempDir dir;
  std::string logPath;
  tv::ScriptedSession script;
  std::unique_ptr<tv::ScopedSession> scoped;
};

// A UTM-based metre grid with every value set by f(col, row).
template <class F>
std::unique_ptr<tv::tDEMDataSet> MakeGrid(int cols, int rows, F f) {
  auto dem = std::make_unique<tv::tDEMDataSet>();
  dem->DEMHeader.ColCount = std::int16_t(cols);
  dem->DEMHeader.RowCount = std::int16_t(rows);
  dem->DEMHeader.SWCornerX = 500000;
  dem->DEMHeader.SWCornerY = 4000000;
  dem->DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem->DEMName = "TEST";
  if (!dem->AllocateGrid()) return nullptr;
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) dem->SetZ(c, r, std::int16_t(f(c, r)));
  dem->ComputeElevExtremes();
  return dem;
}

}  // namespace tvtest
