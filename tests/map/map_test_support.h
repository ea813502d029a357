// Shared set-up of the map tests: known settings, the built-in datums, a
// scripted session, and DEMs placed straight into a slot of the open-DEM
// table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/datum.h"
#include "geodesy/datum_tables.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace tvtest {

class MapTest : public ::testing::Test {
protected:
  void SetUp() override {
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::Settings().SecondaryDatumCode = "NAS-C";
    tv::Settings().DefaultUTMZone = 11;
    tv::LoadDatumTables("", "");
    tv::SetSessionLogFile(dir.File("session.log"));
    scoped = std::make_unique<tv::ScopedSession>(script);
  }
  void TearDown() override {
    tv::CloseAllDEMs(true);
    scoped.reset();
    tv::SetSessionLogFile("");
    EXPECT_TRUE(script.Done()) << "unused expectations: " << script.Remaining();
  }

  // A UTM grid (WGS84, zone 11, `spacing` metres) in a new slot, every value
  // f(col, row), set up like a loaded DEM. Returns the slot.
  template <class F>
  int AddGrid(int cols, int rows, F f, int spacing = 30) {
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    dem.DEMHeader.ColCount = std::int16_t(cols);
    dem.DEMHeader.RowCount = std::int16_t(rows);
    dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = std::uint8_t(spacing);
    dem.DEMHeader.SWCornerX = 500000;
    dem.DEMHeader.SWCornerY = 4000000;
    dem.DEMHeader.UTMZone = 11;
    dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
    dem.DEMName = "TEST";
    EXPECT_TRUE(dem.AllocateGrid());
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) dem.SetZ(c, r, std::int16_t(f(c, r)));
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
    return slot;
  }

  FreshHome home;
  TempDir dir;
  tv::ScriptedSession script;
  std::unique_ptr<tv::ScopedSession> scoped;
};

}  // namespace tvtest
