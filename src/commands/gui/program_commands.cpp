#include "commands/gui/program_commands.h"

#include "commands/dted_export_flow.h"
#include "commands/gui/import_export_menu.h"
#include "commands/gui/main_window.h"
#include "commands/gui/view_dem_gui.h"
#include "core/gui/core_dialogs.h"
#include "export/gui/export_dialogs.h"
#include "geodesy/gui/geodesy_dialogs.h"
#include "import/gui/import_dialogs.h"
#include "map/gui/map_dialogs.h"
#include "map/gui/map_tools_gui.h"

namespace tv::gui {

void RegisterAllDialogs() {
  RegisterGeodesyDialogs();
  RegisterCoreDialogs();
  RegisterImportDialogs();
  RegisterExportDialogs();
  RegisterMapDialogs();
  RegisterOverlayDialogs();
}

void ConnectAllCommands(Twmdem& window) {
  ConnectImportExportCommands(window);
  InstallViewDEM(window);
  window.SetCommand(QStringLiteral("DEMinDTEDformat1"), [] { WriteDTED(); });
}

}  // namespace tv::gui
