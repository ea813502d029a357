// "View DEM" and the show operation it shares with the grid operations: a
// DEM is loaded, shown in a map window and closed again with its window.
// The window itself comes from a viewer the windowed program installs; with
// none installed (the batch tool, tests) the flows run without a window.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

class tMapViewer {
public:
  virtual ~tMapViewer() = default;
  // Opens a map window on the DEM in `slot` (which becomes the DEM's
  // MapWindow) with this caption and map type (the DefaultDisplay codes).
  virtual void OpenMap(int slot, const std::string& caption, int mapType, bool withToolbar) = 0;
  virtual void HideMainWindow(bool /*hide*/) {}
};

// Installs the viewer (not owned); returns the previous one.
tMapViewer* SetMapViewer(tMapViewer* viewer);
tMapViewer* MapViewer();

// Shows the DEM in `slot`; then asks to save it, to delete it, or (offering
// neither) waits for "Click to close new DEM" and, when the heights were
// edited meanwhile, asks "Save changes to NAME" (default No) and offers a
// new file for them.
void ShowDEM(int slot, bool offerSave, bool offerDelete, bool hideMainWindow = false);

// The "&View DEM" command. With a file name that exists the open dialog is
// skipped (the program opens a file named on its command line this way).
void ViewDEM(const std::string& file = "");

class tDEMDataSet;
// A hash of every stored height, to tell whether the grid was edited.
std::uint64_t GridFingerprint(const tDEMDataSet& dem);

// For each DEM on show whose heights were edited since it was shown (or
// last asked about): "Save changes to NAME" (default No) and, on Yes, a
// save dialog proposing a new file. The program asks this before it closes.
void OfferToSaveEditedDEMs();
// The same for the one DEM in `slot` (its map window is being closed).
void OfferToSaveEditedDEM(int slot);

}  // namespace tv
