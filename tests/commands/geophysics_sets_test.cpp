// The bathymetry, gravity and magnetics set: the members beside the chosen
// bathymetry file open in order and stop at the first missing one.
#include <gtest/gtest.h>

#include "commands/geophysics_sets.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/datum.h"
#include "shell/batch_session.h"
#include "shell/settings.h"
#include "support/test_env.h"

namespace {

void WriteSmallDEM(const std::string& path) {
  tv::tDEMDataSet dem;
  dem.DEMHeader.ColCount = dem.DEMHeader.RowCount = 2;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMHeader.SWCornerX = 500000;
  dem.DEMHeader.SWCornerY = 4000000;
  dem.DEMHeader.UTMZone = 17;
  ASSERT_TRUE(dem.AllocateGrid());
  dem.Columns.Fill(-100);
  std::string name = path;
  ASSERT_TRUE(tv::WriteDEMFile(dem, name));
}

TEST(GeophysicsSets, OpensTheMembersBesideTheBathymetry) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::ResetSettings(false);
  tv::InitDatumTables();
  tv::BatchSession session;
  session.SetQuiet(true);
  session.SetEchoMessages(false);
  tv::SessionServices* previous = tv::SetSession(&session);
  WriteSmallDEM(dir.File("ABCBATH.DEM"));
  WriteSmallDEM(dir.File("ABCGRAV.DEM"));
  WriteSmallDEM(dir.File("ABCMAG.DEM"));
  std::vector<tv::tGeophysicsSet> sets = tv::OpenGeophysicsSets(dir.File("ABCBATH.DEM"));
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].mapTitle, "ABCBATH Bathymetric map");
  EXPECT_EQ(sets[1].mapTitle, "ABCGRAV Gravity anomaly map");
  EXPECT_EQ(sets[2].mapTitle, "ABCMAG Magnetic anomaly map");
  tv::CloseAllDEMs();
  // Without the gravity grid the set stops after the bathymetry.
  std::remove(dir.File("ABCGRAV.DEM").c_str());
  sets = tv::OpenGeophysicsSets(dir.File("ABCBATH.DEM"));
  EXPECT_EQ(sets.size(), 1u);
  tv::CloseAllDEMs();
  tv::SetSession(previous);
}

}  // namespace
