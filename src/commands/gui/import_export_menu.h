// Binds the main window's Import "Single &DEM (standard series)" and Export
// "DEM" items to their command flows.
#pragma once

namespace tv::gui {

class Twmdem;

void ConnectImportExportCommands(Twmdem& window);

}  // namespace tv::gui
