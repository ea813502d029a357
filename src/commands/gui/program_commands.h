// Ties the windowed program together: every gui/ folder's dialogs in the Qt
// session's table, and every command that exists on its menu item.
#pragma once

namespace tv::gui {

class Twmdem;

void RegisterAllDialogs();
void ConnectAllCommands(Twmdem& window);

}  // namespace tv::gui
