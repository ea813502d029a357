// Every registered writer on a small in-memory DEM: it writes the file
// without a single session question (a scripted session with nothing
// queued fails on any prompt) and leaves the DEM exactly as it was.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/dem_dataset.h"
#include "export/dted_writer.h"
#include "export/writer_registry.h"
#include "geodesy/datum.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

constexpr std::int16_t M = tv::kMissingElev;

// What a writer could change in a DEM: the stored header, the header as
// read, the cells and the geometry the set-up derived.
struct tDEMState {
  std::array<std::uint8_t, tv::kDEMHeaderSize> header{}, headerAsRead{};
  std::vector<std::int16_t> cells;
  double swLat = 0, swLong = 0, swEasting = 0, swNorthing = 0, elevFactor = 0;

  static tDEMState Of(const tv::tDEMDataSet& dem) {
    tDEMState s;
    s.header = dem.DEMHeader.Encode();
    s.headerAsRead = dem.HeaderAsRead.Encode();
    const auto cells = dem.Columns.Cells();
    s.cells.assign(cells.begin(), cells.end());
    s.swLat = dem.SWLat;
    s.swLong = dem.SWLong;
    s.swEasting = dem.SWEasting;
    s.swNorthing = dem.SWNorthing;
    s.elevFactor = dem.ElevFactor;
    return s;
  }
  bool operator==(const tDEMState&) const = default;
};

struct tSample {
  const char* name;
  std::uint8_t gridKind, xyUnits, spacing, datumIndex;
  std::int32_t swX, swY;  // arc-seconds or metres
};

// 4 columns of 3 rows, one cell missing; geometry set up as a loader does.
std::unique_ptr<tv::tDEMDataSet> SampleDEM(const tSample& s) {
  auto dem = std::make_unique<tv::tDEMDataSet>();
  tv::tDEMHeader& h = dem->DEMHeader;
  h = tv::NewDEMHeader();
  h.GridKind = s.gridKind;
  h.XYUnits = s.xyUnits;
  h.SpacingX = h.SpacingY = s.spacing;
  h.DatumIndex = s.datumIndex;
  h.ColCount = 4;
  h.RowCount = 3;
  h.UTMZone = 17;
  h.Hemisphere = 'N';
  h.SWCornerX = s.swX;
  h.SWCornerY = s.swY;
  h.ZUnits = 0;
  dem->DEMName = s.name;
  dem->HeaderAsRead = h;
  EXPECT_TRUE(dem->AllocateGrid());
  const std::vector<std::vector<std::int16_t>> cols = {{10, 20, 30}, {15, M, 35}, {12, 22, 32}, {-4, 0, 300}};
  for (std::size_t c = 0; c < cols.size(); ++c) dem->Columns[c] = cols[c];
  dem->ComputeElevExtremes();
  dem->SetUpGeometry();
  return dem;
}

TEST(RegisteredWriters, WriteWithoutQuestionsAndLeaveTheDEMAsItWas) {
  tv::ResetSettings(false);
  tv::InitDatumTables();
  tv::RegisterExportWriters();
  tvtest::TempDir dir;
  const tSample samples[] = {
      {"GEO", tv::kLatLongBasedGrid, tv::kXYArcSeconds, 3, tv::kDatumWGS84, -77 * 3600, 38 * 3600},
      {"UTM", tv::kUTMBasedGrid, tv::kXYMeters, 30, tv::kDatumWGS84, 600000, 4200000},
      // UTM outputs of a DEM on the sphere take the proposed frame unasked.
      {"SPHERE", tv::kLatLongBasedGrid, tv::kXYArcSeconds, 3, tv::kDatumSphere, -77 * 3600, 38 * 3600},
  };
  ASSERT_GE(tv::RegisteredWriters().size(), 14u);
  for (const tSample& sample : samples) {
    const std::unique_ptr<tv::tDEMDataSet> dem = SampleDEM(sample);
    const tDEMState before = tDEMState::Of(*dem);
    for (const tv::tDEMWriterInfo& w : tv::RegisteredWriters()) {
      SCOPED_TRACE(std::string(sample.name) + " " + w.cliName);
      ASSERT_TRUE(bool(w.write));
      const std::string path = dir.File(std::string(sample.name) + "-" + w.cliName + ".out");
      tv::ScriptedSession nothingQueued;
      tv::tWriteOutcome outcome = tv::tWriteOutcome::Failed;
      try {
        tv::ScopedSession scoped(nothingQueued);
        outcome = w.write(*dem, path, tv::tWriteOptions());
      } catch (const tv::ScriptFailure& e) {
        ADD_FAILURE() << "the writer asked: " << e.what();
      }
      EXPECT_EQ(outcome, tv::tWriteOutcome::Written);
      EXPECT_TRUE(nothingQueued.infos.empty()) << nothingQueued.infos.front();
      EXPECT_GT(tv::FileSize(path), 0);
      EXPECT_TRUE(tDEMState::Of(*dem) == before);
    }
  }
}

// What a writer refuses from its options: it says why (an information
// box, not a question) and leaves no file; the same DEM with the option
// that fits is written.
TEST(RegisteredWriters, RefuseOptionsThatDoNotFitWithoutAFile) {
  tv::ResetSettings(false);
  tv::InitDatumTables();
  tv::RegisterExportWriters();
  tvtest::TempDir dir;
  const tSample geo = {"GEO", tv::kLatLongBasedGrid, tv::kXYArcSeconds, 3, tv::kDatumWGS84, -77 * 3600,
                       38 * 3600};
  tv::tWriteOptions allMissing, tooWide;
  allMissing.writeAllMissing = true;
  tooWide.dtedLatIntervalTenths = tv::kDTEDMaxFieldValue + 1;
  const struct {
    const char* writer;
    bool emptyGrid;
    tv::tWriteOptions refused, accepted;
    const char* info;  // "" for none
  } cases[] = {
      {"native", true, tv::tWriteOptions(), allMissing, ""},
      {"dted", false, tooWide, tv::tWriteOptions(), "Interval must be 1 to 9999 tenths of a second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    const std::unique_ptr<tv::tDEMDataSet> dem = SampleDEM(geo);
    if (c.emptyGrid) dem->Columns.Fill(M);
    const tv::tDEMWriterInfo* w = tv::FindWriterByName(c.writer);
    ASSERT_NE(w, nullptr);
    const std::string refused = dir.File(std::string(c.writer) + "-refused.out");
    const std::string accepted = dir.File(std::string(c.writer) + "-accepted.out");
    tv::ScriptedSession s;
    if (*c.info) s.ExpectInfo(c.info);
    {
      tv::ScopedSession scoped(s);
      EXPECT_EQ(w->write(*dem, refused, c.refused), tv::tWriteOutcome::Failed);
      EXPECT_EQ(w->write(*dem, accepted, c.accepted), tv::tWriteOutcome::Written);
    }
    EXPECT_TRUE(s.Done()) << s.Remaining();
    EXPECT_FALSE(tv::FileExists(refused));
    EXPECT_GT(tv::FileSize(accepted), 0);
  }
}

}  // namespace
