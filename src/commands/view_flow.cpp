#include "commands/view_flow.h"

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/settings.h"

namespace tv {

namespace {
tMapViewer* gViewer = nullptr;
}

tMapViewer* SetMapViewer(tMapViewer* viewer) {
  tMapViewer* old = gViewer;
  gViewer = viewer;
  return old;
}

tMapViewer* MapViewer() { return gViewer; }

void ShowDEM(int slot, bool offerSave, bool offerDelete, bool hideMainWindow) {
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) return;
  if (hideMainWindow && gViewer) gViewer->HideMainWindow(true);
  dem->SetUpGeometry();
  if (gViewer) gViewer->OpenMap(slot, dem->DEMName + " Selection Map", Settings().DefaultDisplay, false);
  if (offerSave) {
    if (AskYesNo("Save new DEM", true)) {
      std::string path = ProposeOutputName(dem->DEMFileName.empty() ? dem->DEMName : dem->DEMFileName,
                                           "DEM", Paths().demFolder);
      if (SaveFileDialog("output DEM", kNativeDEMFilter, path)) WriteDEMFile(*dem, path, true);
    }
  } else if (!offerDelete) {
    ShowInfoAndWait("Click to close new DEM");
  }
  if (offerDelete && AskYesNo("Confirm delete DEM")) {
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
