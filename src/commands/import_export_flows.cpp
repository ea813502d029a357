/*
 * Carries DEMs from the open dialog to a saved file or to the export dispatcher, and opens the map
 * for 3D exports. Each flow works on the slot that LoadDEM filled, using the dialogs of the
 * installed session.
 */
#include "commands/import_export_flows.h"

#include "commands/view_flow.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "commands/export_dispatcher.h"
#include "export/writer_registry.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

void ImportSingleDEMs() {
  for (;;) {
    int slot = 0;
    std::string fileName;
    const bool loaded = LoadDEM(slot, " DEM to import to KARTOVEX format", fileName);
    LogLine("Imported DEM " + fileName, true);
    // The slot counts only after a successful load; otherwise it could still be 0 and name a DEM
    // opened earlier.
    tDEMDataSet* dem = loaded ? OpenDEMs(slot) : nullptr;
    if (!dem) break;
    AddMessage(LoaderState().digitizationReport);
    std::string output = ProposeOutputName(fileName, "DEM", Paths().demFolder);
    // A cancelled save dialog skips the write, but the DEM is still closed and the loop asks for
    // the next one.
    if (SaveFileDialog("Save imported DEM as", kNativeDEMFilter, output) &&
        WriteDEMFile(*dem, output, true)) {
      AddMessage("   written to " + output);
      LogLine("   Wrote DEM " + output);
    }
    CloseDEM(slot);
  }
}

void ExportDEMCommand() {
  int slot = 0;
  std::string fileName;
  if (!LoadDEM(slot, "DEM to export", fileName)) return;
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) return;
  AddMessage("Loaded DEM " + dem->DEMName + " for export.");
  // The output name is shared, so one left by an earlier command is cleared before the dispatcher
  // starts.
  OutputFileName().clear();
  ExportDEMDispatcher(slot);
}

void OpenModelExportMap(int slot) {
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem || !MapViewer()) return;
  MapViewer()->OpenMap(slot, dem->DEMName + " 3D export", Settings().DefaultDisplay, true);
}

}  // namespace tv
