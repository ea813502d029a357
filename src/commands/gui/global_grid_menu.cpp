#include "commands/gui/global_grid_menu.h"

#include <QPlainTextEdit>

#include "commands/global_grid_imports.h"
#include "commands/gui/main_window.h"

namespace tv::gui {

void ConnectGlobalGridCommands(Twmdem& window) {
  // The corners and results are written to the message list.
  auto showMessages = [&window] {
    if (window.MessageList()) window.MessageList()->show();
  };
  window.SetCommand(QStringLiteral("GTOPO301"), [showMessages] {
    showMessages();
    ImportGlobalGridWindow(false);
  });
  window.SetCommand(QStringLiteral("GLOBE1"), [showMessages] {
    showMessages();
    ImportGlobalGridWindow(true);
  });
  window.SetCommand(QStringLiteral("ETOPO51"), [] { ImportETOPO5(); });
  window.SetCommand(QStringLiteral("NEDBIL1"), [] { ImportNEDGrid(); });
}

}  // namespace tv::gui
