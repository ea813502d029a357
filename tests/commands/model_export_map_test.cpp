// The 3D model exports show the DEM they write: with a map viewer
// installed, the export opens a map of the DEM in the default display
// before writing; without one (the batch tool) it opens nothing.
#include <gtest/gtest.h>

#include "commands/view_flow.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "commands/format_export_flows.h"
#include "export/model_writer.h"
#include "geodesy/datum.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

struct Opened {
  int slot, mapType;
  std::string caption;
  bool toolbar;
};

class RecordingViewer : public tv::tMapViewer {
public:
  std::vector<Opened> opened;
  void OpenMap(int slot, const std::string& caption, int mapType, bool withToolbar) override {
    opened.push_back({slot, mapType, caption, withToolbar});
  }
};

int AddHill() {
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  auto& h = dem.DEMHeader;
  dem.DEMName = "HILL";
  h.ColCount = h.RowCount = 3;
  h.SpacingX = h.SpacingY = 30;
  h.SWCornerX = 600000;
  h.SWCornerY = 4000020;
  h.UTMZone = 17;
  h.DatumIndex = tv::kDatumWGS84;
  dem.AllocateGrid();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) dem.SetZ(c, r, std::int16_t(10 * c + r));
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return slot;
}

TEST(ModelExportMap, AViewerShowsTheDEMInTheDefaultDisplay) {
  tvtest::FreshHome home;
  tvtest::TempDir dir;
  tv::ResetSettings(false);
  tv::InitDatumTables();
  const int slot = AddHill();
  for (int display : {0, 2}) {
    tv::Settings().DefaultDisplay = std::uint8_t(display);
    RecordingViewer viewer;
    tv::tMapViewer* previous = tv::SetMapViewer(&viewer);
    tv::ScriptedSession s;
    std::string name = dir.File("hill.obj");
    {
      tv::ScopedSession scoped(s);
      EXPECT_EQ(tv::ExportAs3DModel(tv::tModelKind::OBJ, slot, name), tv::tWriteOutcome::Written);
    }
    tv::SetMapViewer(previous);
    ASSERT_EQ(viewer.opened.size(), 1u);
    EXPECT_EQ(viewer.opened[0].slot, slot);
    EXPECT_EQ(viewer.opened[0].mapType, display);
    EXPECT_EQ(viewer.opened[0].caption, "HILL 3D export");
  }
  // No viewer: nothing to open, the file is still written.
  tv::SetMapViewer(nullptr);
  tv::ScriptedSession s;
  std::string name = dir.File("again.obj");
  {
    tv::ScopedSession scoped(s);
    EXPECT_EQ(tv::ExportAs3DModel(tv::tModelKind::OBJ, slot, name), tv::tWriteOutcome::Written);
  }
  tv::CloseAllDEMs();
}

}  // namespace
