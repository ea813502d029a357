/*
 * Takes each grid command from loading a DEM to the subset, the export or the map. A DEM is passed
 * around as its slot number, which OpenDEMs turns into the data set, and a slot of 0 stands for
 * nothing loaded. The typed subsets show the DEM on a map, hand a rectangle to SubsetDEM and close
 * everything. The graphical one stops after opening the map and leaves its DEM open;
 * ExportLastSubset picks up the written file later. Thin and merge pass their result's slot to the
 * export dispatcher.
 */
#include "commands/grid_flows.h"

#include <cmath>

#include "commands/export_dispatcher.h"
#include "commands/geophysics_sets.h"
#include "commands/view_flow.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "shell/log.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// Asks for the DEM a subset is cut from; null when none was loaded.
tDEMDataSet* LoadDEMToSubset(int& slot) {
  slot = 0;
  std::string fileName;
  return LoadDEM(slot, "new DEM", fileName) ? OpenDEMs(slot) : nullptr;
}

// Loads the DEM for a subset and shows it in a map window; 0 when nothing
// was loaded.
int OpenForSelection(bool withToolbar) {
  // In geophysics mode this call both loads and shows the sets, so the rest runs for a plain DEM
  // only.
  if (GeophysicsModeOn()) return OpenAndShowGeophysicsSets(withToolbar);
  int slot = 0;
  tDEMDataSet* dem = LoadDEMToSubset(slot);
  if (!dem) return 0;
  const std::string& image = LoaderState().baseMapImageFile;
  const std::string caption =
      image.empty() ? dem->DEMName + " Selection Map" : "Pick region for " + SplitPath(image).name;
  // Without a map viewer the slot is still returned, so a subset can go on with no map shown.
  if (MapViewer()) MapViewer()->OpenMap(slot, caption, Settings().DefaultDisplay, withToolbar);
  return slot;
}

// Rounds halves to even, as grid positions typed as reals always have been.
int RoundGrid(double v) {
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  // The test is negated so that NaN, which fails every comparison, takes the lower limit here and
  // does not reach the int conversion, which is undefined for it.
  if (!(r > -2147483647.0)) return -2147483647;
  if (!(r < 2147483647.0)) return 2147483647;
  return int(r);
}

}  // namespace

void SubsetByGridCoordinates() {
  LogLine("Selected DEM subset, grid", true);
  LogLine("Selected DEM subset, keyboard corners", true);
  const int slot = OpenForSelection(false);
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) return;
  // The boxes start with the whole grid, counted from 0: 1201 columns give 0 and 1200.
  double left = 0, right = dem->DEMHeader.ColCount - 1;
  double bottom = 0, top = dem->DEMHeader.RowCount - 1;
  // Asked again until the pair is in order; Cancel on any box ends the
  // command with nothing written.
  auto cancelled = [] {
    CloseAllDEMs();
    return;
  };
  do {
    if (!AskReal(kPromptSubsetLeftColumn, left) || !AskReal(kPromptSubsetRightColumn, right))
      return cancelled();
  } while (!(right > left));
  do {
    if (!AskReal(kPromptSubsetTopRow, top) || !AskReal(kPromptSubsetBottomRow, bottom))
      return cancelled();
  } while (!(top > bottom));
  // The arguments run left, bottom, top, right. The corners stay reals until this call, so the
  // order checks above compare the values as typed.
  SubsetDEM(*dem, RoundGrid(left), RoundGrid(bottom), RoundGrid(top), RoundGrid(right));
  CloseAllDEMs();
}

void SubsetByKeyboardCorners() {
  LogLine("Selected DEM subset, keyboard corners", true);
  const int slot = OpenForSelection(false);
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) return;
  SubsetDEM(*dem, 0, 0, dem->DEMHeader.RowCount - 1, dem->DEMHeader.ColCount - 1);
  CloseAllDEMs();
}

// The DEM is left open on success, because the map window still needs it after this returns.
int StartGraphicalSubset() {
  int slot = 0;
  tDEMDataSet* dem = LoadDEMToSubset(slot);
  if (!dem) return 0;
  AddMessage("Loaded DEM " + dem->DEMName + " for graphical subset.");
  LogLine("Loaded DEM " + dem->DEMName + " for graphical subset.");
  if (MapViewer())
    MapViewer()->OpenMap(slot, dem->DEMName + " Selection Map", Settings().DefaultDisplay, true);
  return slot;
}

void ExportLastSubset() {
  int slot = 0;
  std::string fileName = LastSubsetFile();
  // An empty name would make LoadDEM ask for a file, as it does in LoadDEMToSubset, so it is
  // tested first.
  if (!fileName.empty() && LoadDEM(slot, "DEM to export", fileName)) {
    if (tDEMDataSet* dem = OpenDEMs(slot)) {
      AddMessage(dem->DEMName + " subset selected for saving.");
      ExportDEMDispatcher(slot);
    }
  }
  CloseAllDEMs();
}

void ThinAndExport() {
  if (!ThinDEM(true)) return;
  AddMessage("Loaded DEM for thin and export.");
  ExportDEMDispatcher(2);
}

void MergeAndExport() {
  const int slot = MergeDEMs({}, true);
  if (slot <= 0) return;
  ExportDEMDispatcher(slot);
  // Just the merged DEM's slot is closed here, not every open DEM.
  CloseDEM(slot);
}

void BathymetryIntoDEMCommand() {
  int land = 0, sea = 0;
  std::string landName, seaName;
  if (!LoadDEM(land, "DEM", landName)) return;
  // The land DEM is already open at this point, so giving up on the bathymetry has to close it
  // again.
  if (!LoadDEM(sea, "Bathymetry", seaName)) {
    CloseAllDEMs();
    return;
  }
  const tBathymetryCount count = PutBathymetryInto(*OpenDEMs(land), *OpenDEMs(sea));
  if (count.overflowed > 0)
    AddMessage("   " + IntToText(count.overflowed) + " depths too large for the DEM's units; left at sea level");
  ShowDEM(land, true, false);
  CloseAllDEMs();
}

}  // namespace tv
