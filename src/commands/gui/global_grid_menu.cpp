#include "commands/gui/global_grid_menu.h"

#include <QApplication>
#include <QCursor>
#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "commands/global_grid_imports.h"
#include "commands/gui/main_window.h"

namespace tv::gui {

namespace {

// The tile conversion runs through many tiles without a progress window;
// the wait cursor tells the user it is working.
void WithWaitCursor(const std::function<void()>& run) {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  run();
}

}  // namespace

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

  // The hidden items: whole tiles into one-degree DEMs, and their index.
  for (bool globe : {false, true}) {
    window.SetCommand(globe ? QStringLiteral("GLOBE1degree1") : QStringLiteral("GTOPO3011"),
                      [showMessages, globe] {
                        showMessages();
                        const std::vector<std::string> headers = AskGlobalTileHeaders(globe);
                        WithWaitCursor([&] { ConvertGlobalTilesToDegrees(globe, headers); });
                      });
    window.SetCommand(globe ? QStringLiteral("GLOBEindex1") : QStringLiteral("GTOPO30index1"),
                      [showMessages, globe] {
                        showMessages();
                        IndexOneDegreeTiles(globe);
                      });
  }
}

}  // namespace tv::gui
