#include "commands/gui/view_dem_gui.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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

class QtMapViewer : public tMapViewer {
public:
  explicit QtMapViewer(Twmdem& window) : window_(window) {}

  void OpenMap(int slot, const std::string& caption, int mapType, bool withToolbar) override {
    auto* form = new TMapForm;
    form->SetToolbarVisible(withToolbar);
    QMdiSubWindow* sub = window_.MdiArea()->addSubWindow(form);
    sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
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
  delete viewer;
  viewer = new QtMapViewer(window);
  SetMapViewer(viewer);
  window.SetCommand(QStringLiteral("ViewDEM1"), [] { ViewDEM(); });
  Twmdem* w = &window;
  SetDEMIndexOpener([w](const std::string& path) { OpenIndexMap(*w, path); });
}

}  // namespace tv::gui
