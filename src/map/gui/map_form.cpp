// The map window itself: building it, drawing the map and fitting the
// window to it, refitting after a resize, and closing with its DEM.
#include "map/gui/map_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/open_dems.h"
#include "map/gui/map_form_shared.h"
#include "map/gui/map_tools_gui.h"
#include "map/gui/qt_picture.h"
#include "map/map_area.h"
#include "shell/gui/qt_text.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {

using A = tMapAction;

std::vector<TMapForm*>& LiveMapForms() {
  static std::vector<TMapForm*> forms;
  return forms;
}

std::function<void()>& GraphicalSubsetDone() {
  static std::function<void()> done;
  return done;
}

bool ImageViewerAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty(); }

TMapForm::TMapForm(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  // Pictures as large as the map size setting allows must load again.
  const int side = std::max<int>(Settings().MaxMapSize, kMaxBitmapSide);
  QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(),
                                            int(std::ceil(double(side) * side * 4 / 1048576.0))));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  toolbar_ = new QToolBar(this);
  toolbar_->setFixedHeight(28);
  toolbar_->setIconSize(QSize(24, 24));
  layout->addWidget(toolbar_);
  scroll_ = new QScrollArea(this);
  image_ = new TMapImage;
  scroll_->setWidget(image_);
  scroll_->setWidgetResizable(false);
  layout->addWidget(scroll_, 1);
  connect(image_, &TMapImage::MouseMoved, this, &TMapForm::OnMove);
  connect(image_, &TMapImage::MousePressed, this, &TMapForm::OnPress);
  connect(image_, &TMapImage::MouseReleased, this, &TMapForm::OnRelease);
  image_->installEventFilter(this);
  BuildMenus();
  AttachMapTools(*this);
  toolbar_->setVisible(Settings().ToolBars);
  for (tMapAction name : {A::UndoSubset, A::FullDataSet, A::CenterMap, A::CenterDisplay1, A::FullDEM1})
    if (QAction* a = Action(name)) a->setEnabled(false);
  resize(Settings().DefaultMapWidth, Settings().DefaultMapHeight + 250);
  LiveMapForms().push_back(this);
  LogLine("TMapForm.FormCreate done");
}

TMapForm::~TMapForm() {
  auto& live = LiveMapForms();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (tDEMDataSet* dem = OpenDEMs(map_.DEMOnMap))
    if (dem->MapWindow == this) dem->MapWindow = nullptr;
}

void TMapForm::SetUpDEMMap(int slot, int mapType, bool viewing, const std::string& caption) {
  LogLine("Set up new map window with DEM" + IntToText(slot));
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) return;
  if (viewing) map_.MapPurpose = 5;
  setWindowTitle(ToQt(caption.empty() ? dem->DEMName : caption));
  map_.SetDEMOnMap(slot, mapType);
  dem->MapWindow = this;
  DrawColoredMap();
  setFocus();
}

void TMapForm::DrawColoredMap() {
  tRGBImage bmp;
  std::string caption;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool drawn = map_.DrawMap(bmp, caption);
  QApplication::restoreOverrideCursor();
  if (!drawn) return;
  if (!caption.empty()) setWindowTitle(ToQt(caption));
  image_->SetImage(ToQImage(bmp));
  if (!keepFrame_) FitWindow();
  drawn_ = true;
  lastMouse_ = QPoint(1 << 30, 1 << 30);
  RefreshVisibility();
}

void TMapForm::FitWindow() {
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : nullptr;
  int chrome = menuBar_->sizeHint().height() + (toolbar_->isVisible() ? toolbar_->height() : 0);
  QSize want(image_->width() + 5, image_->height() + chrome + 5);
  if (!frame) {
    resize(want.expandedTo(QSize(200, 120)));
    fittedSize_ = size();
    return;
  }
  // The frame adds its title bar and borders; larger maps scroll inside the
  // room the MDI area has.
  QSize decoration = frame->size() - size();
  if (decoration.width() < 0 || decoration.height() < 0) decoration = QSize(8, 30);
  QSize outer = want + decoration;
  if (QWidget* area = frame->parentWidget()) outer = outer.boundedTo(area->size());
  frame->resize(outer.expandedTo(QSize(200, 150)));
  fittedSize_ = frame->size();
}

void TMapForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ApplyToolbarWidthRules();
  // Coalesced: a drag of the frame sends many sizes, the map is drawn once
  // for the last one.
  if (drawn_ && !refitQueued_) {
    refitQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { RefitToWindow(); }, Qt::QueuedConnection);
  }
}

void TMapForm::RefitToWindow() {
  refitQueued_ = false;
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  if (!drawn_ || !map_.DEM() || dragging_ || panning_ || frame->size() == fittedSize_) return;
  fittedSize_ = frame->size();
  // The margins follow the map's size (marginalia move to rows of their
  // own on narrow maps), so a second pass fits what the first one changed.
  for (int pass = 0; pass < 2; ++pass) {
    const int w = scroll_->viewport()->width() - map_.LeftMargin;
    const int h = scroll_->viewport()->height() - 2 - map_.BottomMargin;
    if (w < 16 || h < 16) return;
    map_.SetMapSize(w, h);
    keepFrame_ = true;
    DrawColoredMap();
    keepFrame_ = false;
    if (image_->height() <= scroll_->viewport()->height() && image_->width() <= scroll_->viewport()->width())
      return;
  }
}

void TMapForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    dragging_ = false;
    RefreshVisibility();
    if (!map_.DEM() && map_.DEMOnMap > 0) CloseWindow();
  }
}

void TMapForm::CloseWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void TMapForm::DEMClosing() {
  closingByDEM_ = true;
  map_.MapDrawValid = false;
  map_.DEMOnMap = 0;
  CloseWindow();
  QApplication::processEvents();
}

void TMapForm::closeEvent(QCloseEvent* e) {
  SetMouseMode(kMouseClosing);
  map_.MapDrawValid = false;
  for (int i = 0; i < 4; ++i) SetStatusPanel(i, "");
  if (tDEMDataSet* dem = OpenDEMs(map_.DEMOnMap))
    if (dem->MapWindow == this) dem->MapWindow = nullptr;
  SetMouseModeQuietly(kMouseIdle);
  e->accept();
}

}  // namespace tv::gui
