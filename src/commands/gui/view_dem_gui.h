// The map windows of the main window's commands: the viewer behind "View
// DEM" and the show operation.
#pragma once

namespace tv::gui {

class Twmdem;

// Installs the map viewer for `window` and makes "&View DEM" (ViewDEM1)
// run tv::ViewDEM.
void InstallViewDEM(Twmdem& window);

}  // namespace tv::gui
