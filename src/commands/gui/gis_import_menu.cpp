/*
 * Wraps each import so that the message list is shown before it runs, and registers the result
 * under its menu item's object name.
 */
#include "commands/gui/gis_import_menu.h"

#include <QPlainTextEdit>

#include "commands/gis_grid_imports.h"
#include "commands/gui/main_window.h"
#include "import/alberta_import.h"

namespace tv::gui {

void ConnectGISImportCommands(Twmdem& window) {
  // Each import reports its header lines and results in the message list.
  auto withMessages = [&window](void (*run)()) {
    // `run` is copied because the handler outlives this call.
    return [&window, run] {
      if (window.MessageList()) window.MessageList()->show();
      run();
    };
  };
  // These lambdas capture nothing, so they convert to the plain function pointer that withMessages
  // takes.
  window.SetCommand(QStringLiteral("ERDASLANDEM1"), withMessages([] { ImportERDASLAN(); }));
  window.SetCommand(QStringLiteral("ASCIIArcGrid1"), withMessages([] { ImportArcGrid(); }));
  window.SetCommand(QStringLiteral("ASCIIE00grid1"), withMessages([] { ImportE00Grids(); }));
  window.SetCommand(QStringLiteral("AlbertaASCIIDEM1"), withMessages([] { ImportAlbertaDEM(); }));
}

}  // namespace tv::gui
