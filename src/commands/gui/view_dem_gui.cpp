/*
 * Puts DEM maps and index maps into the main window as subwindows. InstallViewDEM hands the shared
 * view code a viewer and an index opener, both tied to one window; that code then calls back here
 * when a map or an index is to be shown.
 */
#include "commands/gui/view_dem_gui.h"

#include <QMdiArea>
#include <QEvent>
#include <QMdiSubWindow>
#include <exception>

#include "commands/gui/main_window.h"
#include "commands/view_flow.h"
#include "core/reader_registry.h"
#include "import/dted_reader.h"
#include "map/dem_index.h"
#include "map/gui/index_map_form.h"
#include "map/gui/map_form.h"
#include "shell/gui/qt_text.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv::gui {

namespace {

// Asks about edits when a DEM's map window is closed, before it goes.
class AskOnClose : public QObject {
public:
  AskOnClose(int slot, QObject* parent) : QObject(parent), slot_(slot) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      // Qt does not support exceptions leaving an event handler, so a failed save ends here as a
      // message.
      try {
        OfferToSaveEditedDEM(slot_);
      } catch (const std::exception& e) {
        ShowInfo(e.what());
      }
    }
    // The base class returns false, so the close goes on whatever the user answered.
    return QObject::eventFilter(watched, event);
  }

private:
  int slot_;
};

class QtMapViewer : public tMapViewer {
public:
  explicit QtMapViewer(Twmdem& window) : window_(window) {}

  void OpenMap(int slot, const std::string& caption, int mapType, bool withToolbar) override {
    auto* form = new TMapForm;
    form->SetToolbarVisible(withToolbar);
    QMdiSubWindow* sub = window_.MdiArea()->addSubWindow(form);
    sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // Closing destroys the subwindow instead of hiding it, and its filter goes with it as its
    // child.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(new AskOnClose(slot, sub));
    sub->show();
    form->SetUpDEMMap(slot, mapType, true, caption);
  }

  void HideMainWindow(bool hide) override { window_.setVisible(!hide); }

private:
  Twmdem& window_;
};

// Opens the index map of a DEM index file (a DTED disc list is converted
// first); a double-click on a box views that DEM.
void OpenIndexMap(Twmdem& window, const std::string& path) {
  const std::string index = DEMIndexFileFor(path);
  if (index.empty()) return;
  std::vector<tIndexedDEM> entries;
  std::string reason;
  if (!ReadDEMIndex(index, entries, reason)) {
    ShowInfo(reason);
    return;
  }
  Twmdem* w = &window;
  auto* form = new TIndexMapForm(std::move(entries), [w](const std::string& dem) {
    // Runs as a command, so the menu items are disabled meanwhile and an exception ends in an
    // information box.
    w->RunCommand([dem] { ViewDEM(dem); });
  });
  form->setWindowTitle(ToQt("DEM index: " + SplitPathKeepCase(path).name + SplitPathKeepCase(path).ext));
  QMdiSubWindow* sub = window.MdiArea()->addSubWindow(form);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->resize(form->sizeHint() + QSize(8, 30));
  sub->show();
}

}  // namespace

void InstallViewDEM(Twmdem& window) {
  static QtMapViewer* viewer = nullptr;
  // Only one viewer is kept; a second call replaces it and moves the command's maps to the new
  // window. That window must live as long as the viewer and the opener are in use.
  delete viewer;
  viewer = new QtMapViewer(window);
  SetMapViewer(viewer);
  window.SetCommand(QStringLiteral("ViewDEM1"), [] { ViewDEM(); });
  Twmdem* w = &window;
  SetDEMIndexOpener([w](const std::string& path) { OpenIndexMap(*w, path); });
}

}  // namespace tv::gui
