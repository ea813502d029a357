// The Merge, Subset and Thin menus of the main window.
#pragma once

namespace tv::gui {

class Twmdem;

void ConnectGridCommands(Twmdem& window);

}  // namespace tv::gui
