// A reader hands its digitization report and its refusal's reason back in
// its result; the loader alone records them for the rest of the program and
// shows them.
#include <gtest/gtest.h>

#include <string>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "import/usgs_ascii_reader.h"
#include "shell/flags.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"
#include "usgs_fixture.h"

namespace {

TEST(ReaderResult, ReportAndRefusalTravelFromTheReaderThroughTheLoader) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::ScriptedSession session;
  tv::ScopedSession scoped(session);
  // Record A alone describes the DEM; the header is all a header-only load reads.
  tv::FlagGuard headerOnly(tv::Flags().readGrid, false);
  tv::FlagGuard reports(tv::Settings().ImportReports, true);

  usgstest::RecordA a;
  a.name = "REPORTED QUAD";
  const std::string good = dir.File("good.dem");
  tvtest::WriteFile(good, usgstest::Build(a));
  const std::string report = usgstest::Build(a).substr(0, 40) + " Level 2";
  tv::tDEMDataSet read;
  const tv::tReadResult loaded = tv::ReadUSGSASCIIDEM(read, good);
  ASSERT_TRUE(loaded.IsLoaded()) << loaded.reason;
  EXPECT_EQ(loaded.report, report);
  EXPECT_TRUE(loaded.reason.empty());

  session.ExpectInfo("DEM digitization:\r" + report);
  int slot = 0;
  std::string name = good;
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name));
  EXPECT_EQ(tv::LoaderState().digitizationReport, report);
  tv::CloseAllDEMs(true);

  a.xRes = "0.000000E+00";
  const std::string bad = dir.File("bad.dem");
  tvtest::WriteFile(bad, usgstest::Build(a));
  tv::tDEMDataSet refusedRead;
  const tv::tReadResult refused = tv::ReadUSGSASCIIDEM(refusedRead, bad);
  EXPECT_EQ(refused, tv::tReadOutcome::Failed);
  EXPECT_EQ(refused.reason.rfind("USGS DEM spacing ", 0), 0u) << refused.reason;
  EXPECT_TRUE(refused.report.empty());

  session.ExpectInfo(bad + "\r" + refused.reason);
  name = bad;
  EXPECT_FALSE(tv::LoadDEM(slot, "DEM", name));
  EXPECT_EQ(tv::LoaderState().failureReason, refused.reason);
  // The last load's record holds nothing of the load before it.
  EXPECT_TRUE(tv::LoaderState().digitizationReport.empty());
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  EXPECT_TRUE(session.Done()) << session.Remaining();
}

}  // namespace
