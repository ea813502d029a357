// The main window's import and export commands, free of any window: the
// menu items and tests call them with whatever session is installed.
#pragma once

namespace tv {

// Import, "Single &DEM (standard series)": load, report, save as a native
// DEM, close; again until the open dialog is cancelled or a load fails.
void ImportSingleDEMs();

// Export, "DEM": load a DEM ("DEM to export") and hand it to the export
// dispatcher. Cancelling the open dialog does nothing.
void ExportDEMCommand();

// Opens the map the 3D model exports show while they run: the DEM of
// `slot` in the default display, through the installed map viewer.
void OpenModelExportMap(int slot);

}  // namespace tv
