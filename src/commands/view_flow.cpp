#include "commands/view_flow.h"

#include <map>

#include "commands/format_export_flows.h"
#include "commands/import_export_flows.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "shell/log.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"

namespace tv {

namespace {
// Not owned here: whoever installs a viewer must keep it alive while it is set.
tMapViewer* gViewer = nullptr;
}

tMapViewer* SetMapViewer(tMapViewer* viewer) {
  tMapViewer* old = gViewer;
  gViewer = viewer;
  // With a viewer, the 3D model exports show the DEM they write.
  SetModelExportMap(viewer ? tModelExportMap(OpenModelExportMap) : tModelExportMap());
  return old;
}

tMapViewer* MapViewer() { return gViewer; }

std::uint64_t GridFingerprint(const tDEMDataSet& dem) {
  // FNV-1a over every stored height: an edit in the map window (marking
  // cells missing, filling holes) changes it.
  std::uint64_t hash = 1469598103934665603ull;
  if (!dem.HasGrid()) return hash;
  for (int x = 0; x < dem.DEMHeader.ColCount; ++x)
    for (int y = 0; y < dem.DEMHeader.RowCount; ++y) {
      const auto v = std::uint16_t(dem.Z(x, y));
      hash = (hash ^ (v & 0xFF)) * 1099511628211ull;
      hash = (hash ^ (v >> 8)) * 1099511628211ull;
    }
  return hash;
}

namespace {

// The DEMs being shown while their command waits, with the fingerprint of
// the grid as last saved (or as shown), so that closing the program can ask
// about the edited ones.
std::map<int, std::uint64_t>& ShownDEMs() {
  static std::map<int, std::uint64_t> shown;
  return shown;
}

// Asks about one DEM; true when the edits are saved or the user chose not
// to, and the baseline then follows the grid so that nobody asks twice.
void OfferToSave(int slot, std::uint64_t& baseline) {
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) return;
  const std::uint64_t now = GridFingerprint(*dem);
  if (now == baseline) return;
  baseline = now;
  // Saving writes a new file; No (the default) leaves every file as it was.
  if (!AskYesNo("Save changes to " + dem->DEMName, false)) return;
  std::string path = ProposeOutputName(dem->DEMFileName.empty() ? dem->DEMName : dem->DEMFileName,
                                       "DEM", Paths().demFolder);
  if (SaveFileDialog("edited DEM", kNativeDEMFilter, path)) WriteDEMFile(*dem, path, true);
}

}  // namespace

void OfferToSaveEditedDEMs() {
  for (auto& [slot, baseline] : ShownDEMs()) OfferToSave(slot, baseline);
}

void OfferToSaveEditedDEM(int slot) {
  auto it = ShownDEMs().find(slot);
  if (it != ShownDEMs().end()) OfferToSave(slot, it->second);
}

void ShowDEM(int slot, bool offerSave, bool offerDelete, bool hideMainWindow) {
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) return;
  if (hideMainWindow && gViewer) gViewer->HideMainWindow(true);
  dem->SetUpGeometry();
  ShownDEMs()[slot] = GridFingerprint(*dem);
  if (gViewer) gViewer->OpenMap(slot, dem->DEMName + " Selection Map", Settings().DefaultDisplay, false);
  if (offerSave) {
    if (AskYesNo(kPromptSaveNewDEM, true)) {
      std::string path = ProposeOutputName(dem->DEMFileName.empty() ? dem->DEMName : dem->DEMFileName,
                                           "DEM", Paths().demFolder);
      if (SaveFileDialog("output DEM", kNativeDEMFilter, path)) WriteDEMFile(*dem, path, true);
    }
  } else if (!offerDelete) {
    ShowInfoAndWait("Click to close new DEM");
    OfferToSave(slot, ShownDEMs()[slot]);
  }
  ShownDEMs().erase(slot);
  if (offerDelete && AskYesNo(kPromptConfirmDeleteDEM, false)) {
    DeleteDEMFiles(*dem);
    CloseDEM(slot);
  }
  if (hideMainWindow && gViewer) gViewer->HideMainWindow(false);
}

void ViewDEM(const std::string& file) {
  LogLine("View a DEM selected", true);
  int slot = 0;
  std::string fileName = file;
  if (LoadDEM(slot, "DEM to export", fileName)) {
    if (tDEMDataSet* dem = OpenDEMs(slot)) {
      AddMessage(dem->DEMName + " selected for viewing.");
      ShowDEM(slot, false, false);
    }
    CloseDEM(slot);
  }
  LogLine("View a DEM ended");
}

}  // namespace tv
