#include "commands/gui/import_export_menu.h"

#include <QPlainTextEdit>

#include "commands/gui/main_window.h"
#include "commands/import_export_flows.h"

namespace tv::gui {

void ConnectImportExportCommands(Twmdem& window) {
  window.SetCommand(QStringLiteral("SingleDEM1"), [&window] {
    // The digitization reports and the saved names go to the message list.
    if (window.MessageList()) window.MessageList()->show();
    ImportSingleDEMs();
  });
  window.SetCommand(QStringLiteral("ExportDEM1"), [] { ExportDEMCommand(); });
}

}  // namespace tv::gui
