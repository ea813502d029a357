// The Import menu's global grid items: "GTOPO30", "GLOBE", "ETOPO5" and
// "NED BIL".
#pragma once

namespace tv::gui {

class Twmdem;

void ConnectGlobalGridCommands(Twmdem& window);

}  // namespace tv::gui
