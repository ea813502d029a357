// The Import menu's global grid items: "GTOPO30", "GLOBE", "ETOPO5" and
// "NED BIL", and the hidden "GTOPO30-->1 degree", "GLOBE--> 1 degree",
// "GTOPO30 index" and "GLOBE index".
#pragma once

namespace tv::gui {

class Twmdem;

void ConnectGlobalGridCommands(Twmdem& window);

}  // namespace tv::gui
