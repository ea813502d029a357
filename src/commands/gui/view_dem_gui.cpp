#include "commands/gui/view_dem_gui.h"

#include <QMdiArea>
#include <QEvent>
#include <QMdiSubWindow>
#include <exception>

#include "commands/gui/main_window.h"
#include "commands/view_flow.h"
#include "map/gui/map_form.h"
#include "shell/session.h"

namespace tv::gui {

namespace {

// Asks about edits when a DEM's map window is closed, before it goes.
class AskOnClose : public QObject {
public:
  AskOnClose(int slot, QObject* parent) : QObject(parent), slot_(slot) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      try {
        OfferToSaveEditedDEM(slot_);
      } catch (const std::exception& e) {
        ShowInfo(e.what());
      }
    }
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
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(new AskOnClose(slot, sub));
    sub->show();
    form->SetUpDEMMap(slot, mapType, true, caption);
  }

  void HideMainWindow(bool hide) override { window_.setVisible(!hide); }

private:
  Twmdem& window_;
};

}  // namespace

void InstallViewDEM(Twmdem& window) {
  static QtMapViewer* viewer = nullptr;
  delete viewer;
  viewer = new QtMapViewer(window);
  SetMapViewer(viewer);
  window.SetCommand(QStringLiteral("ViewDEM1"), [] { ViewDEM(); });
}

}  // namespace tv::gui
