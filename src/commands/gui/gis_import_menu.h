// Binds the Import items "ERDAS LAN DEM", "ASCII Arc Grid", "ASCII .E00
// grid" and "Alberta  ASCII DEM" to their import commands.
#pragma once

namespace tv::gui {

class Twmdem;

void ConnectGISImportCommands(Twmdem& window);

}  // namespace tv::gui
