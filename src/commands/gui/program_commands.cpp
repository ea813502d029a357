/*
 * Runs the set-up calls that register each area's dialogs and tie commands to the main window's
 * menu items. Most areas bring a function of their own for this, while a few commands are bound
 * here directly to the flow function that carries them out.
 */
#include "commands/gui/program_commands.h"

#include "commands/dted_export_flow.h"
#include "commands/gui/gis_import_menu.h"
#include "commands/gui/global_grid_menu.h"
#include "commands/gui/grid_menu.h"
#include "commands/gui/options_form.h"
#include "commands/options_dialog.h"
#include "graphs/gui/graph_dialogs.h"
#include "commands/gui/import_export_menu.h"
#include "commands/gui/main_window.h"
#include "commands/gui/graph_series_menu.h"
#include "commands/gui/view_dem_gui.h"
#include "commands/uncompress_flows.h"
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
  RegisterGraphDialogs();
  RegisterOptionsDialogs();
  RegisterOverlayDialogs();
}

// The window must outlive these connections: InstallViewDEM, for one, keeps its address for later
// calls.
void ConnectAllCommands(Twmdem& window) {
  ConnectImportExportCommands(window);
  ConnectGISImportCommands(window);
  ConnectGlobalGridCommands(window);
  InstallViewDEM(window);
  ConnectGraphSeriesCommand(window);
  ConnectGridCommands(window);
  // Each string has to equal a menu item's objectName, as SetCommand finds the item by it. These
  // lambdas capture nothing and so do not depend on the window.
  window.SetCommand(QStringLiteral("DEMinDTEDformat1"), [] { WriteDTED(); });
  window.SetCommand(QStringLiteral("ZIPfile1"), [] { UncompressZIPFiles(); });
  window.SetCommand(QStringLiteral("UnixGZfile1"), [] { UncompressGzipFiles(); });
  window.SetCommand(QStringLiteral("UnixTarFile1"), [] { ExpandTarFiles(); });
  window.SetCommand(QStringLiteral("Options1"), [] { OptionsDialog(); });
}

}  // namespace tv::gui
