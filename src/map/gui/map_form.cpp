/*
 * Shows one DEM as a coloured picture in a window and turns menu, toolbar, wheel, key and mouse
 * input into changes of it. The state of the view is in map_; commands that alter the view change
 * map_ and then call DrawColoredMap, which renders it and hands the picture to the TMapImage in
 * the scroll area. TMapImage paints temporary marks over the picture and forwards mouse events as
 * signals, which OnPress, OnMove and OnRelease interpret by the mouse mode the map windows share.
 * The DEM points back at its window, so that link is cleared on closing.
 */
#include "map/gui/map_form.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolBar>

#include <QUrl>
#include <QWheelEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "map/colour_scales.h"
#include "map/gui/gif_file.h"
#include "map/map_area.h"
#include "map/map_options.h"
#include "map/gui/map_tools_gui.h"
#include "map/gui/toolbar_icons.h"
#include "shell/gui/printer_choice.h"
#include "map/map_readout.h"
#include "map/overlay_options.h"
#include "map/overlays.h"
#include "shell/flags.h"
#include "shell/gui/qt_text.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {

using A = tMapAction;

namespace {

// One mode for the whole program, not one per window: a tool started in one map window is also in
// force in the others.
int gMouseMode = kMouseIdle;

// Holds the callback that GraphicalSubset runs after a subset was written. It is shared by the map
// windows and empty until SetGraphicalSubsetDone is called, so test it before calling.
std::function<void()>& GraphicalSubsetDone() {
  static std::function<void()> done;
  return done;
}

// "Edit image" hands the picture to the desktop's image viewer, which is
// reached through xdg-open; without it the command is not offered.
bool ImageViewerAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty(); }

// The modes in which a press starts a box, a move stretches it and a release uses it.
bool DragMode(int mode) { return mode == kMouseSubsetZoom || mode == kMouseGraphicalSubset; }

QImage ToQImage(const tRGBImage& bmp) {
  if (bmp.Empty()) return QImage();
  // The view borrows the bitmap's memory, and DrawColoredMap's bitmap is a local; copy() gives the
  // picture pixels of its own. The row length is passed because QImage would otherwise assume rows
  // padded to four bytes.
  QImage view(bmp.Row(0), bmp.Width(), bmp.Height(), qsizetype(bmp.RowBytes()), QImage::Format_RGB888);
  return view.copy();
}

std::string ExtensionOf(const std::string& path) { return SplitPath(path).ext; }

}  // namespace

int MouseMode() { return gMouseMode; }

std::string MouseModePrompt(int mode) {
  switch (mode) {
    case 2: return "First point for distance";
    case 3: return "Second point for distance";
    case 4: return "First point for bearing";
    case 6: return "Second point for bearing";
    case 7: return "First point for average slope";
    case 8: return "Second point for average slope";
    case 12: return "Center map";
    case 19: return "NW corner";
    case 25: return "Point for offset";
    case 34: return "NW corner";
    case 35: return "Drag to SE corner";
    case 48: return "Closing program";
    case 51: return "Datum shift";
    case 93: return "Point to compare slope algorithms";
    case 98: return "Pick point for horizon blocking";
    default: return "";
  }
}

// The mode is set first, so it is in force even when the early return leaves the panels alone.
// Panel 3 is emptied because it may still show the live text of the tool just left; Readout fills
// it again on the next move.
void SetMouseMode(int mode) {
  gMouseMode = mode;
  if (mode == kMouseAnswering) return;  // no prompt of its own
  std::string prompt = MouseModePrompt(mode);
  SetStatusPanel(0, prompt);
  SetStatusPanel(3, "");
  LogLine("Change to " + prompt);
}

// ---- the picture ----------------------------------------------------------------

TMapImage::TMapImage(QWidget* parent) : QWidget(parent) {
  // Tracking delivers moves with no button held, which the position readout needs. The focus
  // policy lets a click or the wheel give the picture the keyboard, so that the arrow keys reach
  // the form's event filter.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

// The selection box is dropped because its pixels refer to the old picture. The fixed size makes
// the scroll area offer scroll bars when the picture is larger than the viewport.
void TMapImage::SetImage(const QImage& image) {
  image_ = image;
  box_ = QRect();
  setFixedSize(image_.size());
  update();
}

// A null point, 0, 0, means that there is no mark; SetToolLine treats its first point in the same
// way. The comparison avoids a repaint when nothing has moved.
void TMapImage::SetRoamMark(QPoint at) {
  if (at == roam_) return;
  roam_ = at;
  update();
}

void TMapImage::SetToolLine(QPoint from, QPoint to) {
  if (from == toolFrom_ && to == toolTo_) return;
  toolFrom_ = from;
  toolTo_ = to;
  update();
}

// Shifts the picture while the user drags it, without rendering the map. OnRelease sets it back to
// null and has PanBy draw the new area.
void TMapImage::SetDragOffset(QPoint offset) {
  if (offset == dragOffset_) return;
  dragOffset_ = offset;
  update();
}

void TMapImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A shifted picture uncovers a strip along its edges, which is filled here.
  if (!dragOffset_.isNull()) p.fillRect(rect(), Qt::white);
  p.drawImage(dragOffset_, image_);
  if (!toolFrom_.isNull()) {
    p.setPen(QPen(Qt::red, 2, Qt::DashLine));
    p.drawLine(toolFrom_, toolTo_);
  }
  if (!box_.isNull()) {
    p.setPen(QPen(Qt::red, 4));
    p.setBrush(Qt::NoBrush);
    // The box may have been stretched up or left of its start; normalized() gives it a positive
    // size for drawing.
    p.drawRect(box_.normalized());
  }
  if (!roam_.isNull()) {
    // Drawn over the picture, never into it, so saved images stay clean.
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(roam_ - QPoint(8, 0), roam_ + QPoint(8, 0));
    p.drawLine(roam_ - QPoint(0, 8), roam_ + QPoint(0, 8));
  }
}

// Positions are passed on in picture pixels, which are also the map's screen coordinates, so the
// form needs no correction for scrolling.
void TMapImage::mouseMoveEvent(QMouseEvent* e) { emit MouseMoved(e->position().toPoint()); }
void TMapImage::mousePressEvent(QMouseEvent* e) {
  emit MousePressed(e->position().toPoint(), e->button());
}
void TMapImage::mouseReleaseEvent(QMouseEvent* e) { emit MouseReleased(e->position().toPoint()); }
void TMapImage::mouseDoubleClickEvent(QMouseEvent* e) {
  emit MouseDoubleClicked(e->position().toPoint());
}

// ---- the window -------------------------------------------------------------------

namespace {
// The map windows now open, for roaming; a window joins when created and
// leaves when destroyed.
std::vector<TMapForm*>& LiveMapForms() {
  static std::vector<TMapForm*> forms;
  return forms;
}
}  // namespace

TMapForm::TMapForm(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  // Pictures as large as the map size setting allows must load again.
  const int side = std::max<int>(Settings().MaxMapSize, kMaxBitmapSide);
  // The limit is in megabytes and applies to the whole program. At four bytes per pixel a side of
  // 10000 needs 400,000,000 / 1048576, rounded up to 382.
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
  // The scroll area takes ownership of the picture widget. With resizing off it leaves the widget
  // at the fixed size SetImage gives it.
  scroll_->setWidget(image_);
  scroll_->setWidgetResizable(false);
  layout->addWidget(scroll_, 1);
  connect(image_, &TMapImage::MouseMoved, this, &TMapForm::OnMove);
  connect(image_, &TMapImage::MousePressed, this, &TMapForm::OnPress);
  connect(image_, &TMapImage::MouseReleased, this, &TMapForm::OnRelease);
  // The filter sees wheel and key events before the picture and the scroll area do.
  image_->installEventFilter(this);
  // Has to come before the loop below and the first RefreshVisibility, which look the actions up
  // by enumerator.
  BuildMenus();
  AttachMapTools(*this);
  toolbar_->setVisible(Settings().ToolBars);
  // A new window shows the whole DEM, so there is nothing to undo or return to; EnableViewCommands
  // turns these on after a wheel zoom, a pan or a subset.
  for (tMapAction name : {A::UndoSubset, A::FullDataSet, A::CenterMap, A::CenterDisplay1, A::FullDEM1})
    if (QAction* a = Action(name)) a->setEnabled(false);
  resize(Settings().DefaultMapWidth, Settings().DefaultMapHeight + 250);
  LiveMapForms().push_back(this);
  LogLine("TMapForm.FormCreate done");
}

TMapForm::~TMapForm() {
  auto& live = LiveMapForms();
  // Leaving the list keeps RoamOtherMaps from posting to a window that is gone.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // The DEM holds a plain pointer to its window. It is cleared just when it still names this form,
  // since a newer window may have taken the DEM over.
  if (tDEMDataSet* dem = OpenDEMs(map_.DEMOnMap))
    if (dem->MapWindow == this) dem->MapWindow = nullptr;
}

// A command without a slot is shown disabled whatever `enabled` says. `menu` may be a menu, the
// menu bar or the toolbar. The form owns the action, and actions_ keeps it under its enumerator
// for later lookup. One enumerator belongs to one action: adding it twice would replace the entry.
QAction* TMapForm::Add(QWidget* menu, const QString& caption, tMapAction action,
                       void (TMapForm::*slot)(), bool enabled) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QLatin1String(MapActionName(action)));
  a->setEnabled(enabled && slot != nullptr);
  if (slot) connect(a, &QAction::triggered, this, slot);
  menu->addAction(a);
  actions_[int(action)] = a;
  return a;
}

// For actions that Qt made itself, such as a submenu's own entry, so that RefreshVisibility can
// hide the submenu as a whole.
void TMapForm::Register(tMapAction action, QAction* a) {
  a->setObjectName(QLatin1String(MapActionName(action)));
  actions_[int(action)] = a;
}

void TMapForm::BuildMenus() {
  using F = TMapForm;
  // Commands whose work belongs to the overlays, the measuring tools and the
  // grid operations are shown disabled until those parts are present.
  QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
  Add(file, QStringLiteral("Map Marginalia"), A::MapMarginalia1, nullptr);
  Add(file, QStringLiteral("Print"), A::Print1, &F::PrintMap);
  Add(file, QStringLiteral("Edit image"), A::Editimage1, &F::EditImage);
  Add(file, QStringLiteral("Load image"), A::Loadimage1, &F::LoadImage);
  Add(file, QStringLiteral("Save image"), A::Saveimage1, &F::SaveImage);
  Add(file, QStringLiteral("Save DEM"), A::SaveDEM1, &F::SaveDEM);
  Add(file, QStringLiteral("Grayscale map"), A::Grayscalemap1, &F::GrayscaleMap);
  Add(file, QStringLiteral("Subdue base map"), A::Subduebasemap1, &F::SubdueBaseMap);
  Add(file, QStringLiteral("Clear map"), A::Clearmap1, &F::ClearMap);

  QMenu* edit = menuBar_->addMenu(QStringLiteral("&Edit"));
  Register(A::Edit2, edit->menuAction());
  QMenu* mark = edit->addMenu(QStringLiteral("Mark as missing"));
  Add(mark, QStringLiteral("Selected range"), A::Selectedrange1, &F::MarkRange);
  Add(mark, QStringLiteral("Land"), A::Land1, &F::MarkLand);
  Add(mark, QStringLiteral("Water"), A::Water1, &F::MarkWater);
  Add(edit, QStringLiteral("Fill DEM Holes"), A::FillDEMHoles1, &F::FillDEMHoles);
  Add(edit, QStringLiteral("Missing data to sea level"), A::Missingdatatosealevel1,
      &F::MissingToSeaLevel);

  QMenu* modify = menuBar_->addMenu(QStringLiteral("&Modify"));
  QMenu* area = modify->addMenu(QStringLiteral("Map area"));
  Add(area, QStringLiteral("Maximize"), A::Maximize1, &F::Maximize);
  Add(area, QStringLiteral("Custom image size"), A::Forcesize1, &F::CustomSize);
  Add(area, QStringLiteral("Zoom In"), A::Blowup2, &F::ZoomIn);
  Add(area, QStringLiteral("Zoom out"), A::Zoomout1, &F::ZoomOut);
  Add(area, QStringLiteral("Full DEM"), A::FullDEM1, &F::FullDEM);
  Add(area, QStringLiteral("1:1 view"), A::N11view1, &F::OneToOne);
  Add(area, QStringLiteral("Subset (graphical) && zoom"), A::Subsetgraphicalzoom1, &F::SubsetZoom);
  Add(area, QStringLiteral("Keyboard corners"), A::Keyboardcorners1, &F::KeyboardCorners);
  Add(area, QStringLiteral("Center display"), A::CenterDisplay1, nullptr);
  Add(area, QStringLiteral("Save"), A::SaveMapArea1, &F::SaveArea);
  Add(area, QStringLiteral("Restore"), A::RestoreMapArea1, &F::RestoreArea);
  Add(modify, QStringLiteral("Display Parameter"), A::DisplayParameter1, &F::DisplayParameterMenu);
  Add(modify, QStringLiteral("Grid"), A::Grid1, nullptr);
  QMenu* elev = modify->addMenu(QStringLiteral("Elevation"));
  Register(A::Elevation1, elev->menuAction());
  Add(elev, QStringLiteral("Colors"), A::Colors1, &F::ElevationColors);
  Add(elev, QStringLiteral("Expand color range"), A::Expandcolorrange1, &F::ExpandColorRange);
  Add(modify, QStringLiteral("Slope categories"), A::Slopecategories1, &F::SlopeCategoriesMenu);
  Add(modify, QStringLiteral("Contour"), A::Contour1, nullptr);
  Add(modify, QStringLiteral("Reflectance"), A::Reflectance1, &F::ReflectanceOptionsCmd);
  Add(modify, QStringLiteral("DEM/Image merge"), A::DEMImagemerge1, &F::IHSMerge);
  Add(modify, QStringLiteral("Force redraw"), A::Forceredraw1, &F::ForceRedraw);

  QMenu* overlay = menuBar_->addMenu(QStringLiteral("&Overlay"));
  Add(overlay, QStringLiteral("Contour"), A::OverlayContour1, nullptr);
  Add(overlay, QStringLiteral("Scale bar"), A::Scalebar1, nullptr);
  Add(overlay, QStringLiteral("DEM index file"), A::DEMindexfile1, nullptr);

  QMenu* calc = menuBar_->addMenu(QStringLiteral("&Calculate"));
  // The first entry spells out std::pair because the list's element type is deduced from it; the
  // braced ones after it are converted.
  for (auto [caption, name] : {std::pair{"Distance", A::Distance1}, {"Bearing", A::Bearing1},
                               {"Horizon blocking", A::Horizonblocking1}, {"Slope", A::Slope1},
                               {"Offset", A::Offset1}, {"Point slope (algorithm)", A::Pointslope1},
                               {"Map window corners", A::Mapwindowcorners1},
                               {"Where is? (keyboard)", A::Whereis1},
                               {"Printed map size", A::Printedmapsize1}})
    Add(calc, QLatin1String(caption), name, nullptr);

  QMenu* carto = menuBar_->addMenu(QStringLiteral("Cartography"));
  Register(A::Cartography1, carto->menuAction());
  Add(carto, QStringLiteral("Datum shift"), A::Datumshift1, nullptr);
  Add(carto, QStringLiteral("MGRS Grid Zones"), A::MGRSGridZones1, nullptr);
  Add(carto, QStringLiteral("MGRS 100K Squares"), A::MGRS100KSquares1, nullptr);
  Add(menuBar_, QStringLiteral("Info"), A::Info1, nullptr);

  // Toolbar: the same commands.
  Add(toolbar_, QStringLiteral("Print"), A::PrintButton, &F::PrintMap);
  Add(toolbar_, QStringLiteral("Save image"), A::SaveImageButton, &F::SaveImage);
  Add(toolbar_, QStringLiteral("Edit image"), A::EditImageButton, &F::EditImage);
  Add(toolbar_, QStringLiteral("Copy to clipboard"), A::CopyButton, &F::CopyToClipboard);
  Add(toolbar_, QStringLiteral("Subset && zoom"), A::SubsetZoomButton, &F::SubsetZoom);
  Add(toolbar_, QStringLiteral("Undo subset"), A::UndoSubset, &F::UndoSubset);
  Add(toolbar_, QStringLiteral("No zoom (1:1 view)"), A::OneToOneButton, &F::OneToOne);
  Add(toolbar_, QStringLiteral("Full data set"), A::FullDataSet, &F::FullDEM);
  Add(toolbar_, QStringLiteral("Center map"), A::CenterMap, nullptr);
  Add(toolbar_, QStringLiteral("Map parameter"), A::MapParameterButton, &F::DisplayParameterMenu);
  Add(toolbar_, QStringLiteral("Grid"), A::GridButton, nullptr);
  Add(toolbar_, QStringLiteral("Calculate distance"), A::DistanceButton, nullptr);
  Add(toolbar_, QStringLiteral("Map information"), A::InfoButton, nullptr);
  Add(toolbar_, QStringLiteral("Force redraw"), A::ForceRedrawButton, &F::ForceRedraw);

  // Speed buttons show their pictures; the tooltip names the command.
  for (QAction* a : toolbar_->actions())
    for (int i = 0; i < kMapActionCount; ++i)
      if (actions_[i] == a) {
        // Toolbar and menu entries are separate actions with enumerators of their own, so the
        // index found is the button's and selects its icon.
        a->setIcon(ToolbarIcon(tMapAction(i)));
        // In captions "&&" stands for one plain "&", which a tooltip does not translate: "Subset
        // && zoom" becomes "Subset & zoom".
        a->setToolTip(QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&")));
      }
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);

  // Right-click popup.
  popup_ = new QMenu(this);
  // The popup is built once with its full set of commands; OnPress chooses which of them show for
  // the current map type and merge.
  Add(popup_, QStringLiteral("Recenter"), A::Recenter1, nullptr);
  Add(popup_, QStringLiteral("Elevation colors"), A::Elevationcolors1, &F::ElevationColors);
  Add(popup_, QStringLiteral("Reflectance options"), A::Reflectanceoptions1, &F::ReflectancePopup);
  Add(popup_, QStringLiteral("Slope categories"), A::Slopecategories2, &F::SlopeCategoriesMenu);
  Add(popup_, QStringLiteral("Contour interval"), A::Contourinterval1, nullptr);
  Add(popup_, QStringLiteral("Max merge slope"), A::Maxmergeslope1, &F::MaxMergeSlopeCmd);
  Add(popup_, QStringLiteral("Merge colors"), A::Mergecolors1, &F::MergeColors);
  Add(popup_, QStringLiteral("Grid"), A::Grid2, nullptr);
  Add(popup_, QStringLiteral("Display parameter"), A::Displayparameter2, &F::DisplayParameterMenu);
  Add(popup_, QStringLiteral("Edit image"), A::Editimage2, &F::EditImage);
  Add(popup_, QStringLiteral("Save image"), A::Saveimage2, &F::SaveImage);
  Add(popup_, QStringLiteral("Copy to clipboard"), A::Copytoclipboard1, &F::CopyToClipboard);
  Add(popup_, QStringLiteral("Abort current operation"), A::Abortcurrentoperation1, &F::AbortOperation);
}

void TMapForm::SetToolbarVisible(bool visible) { toolbar_->setVisible(visible); }

// Does nothing when the slot holds no DEM. The purpose is set before SetDEMOnMap, and the DEM
// learns its window before the first drawing. An empty caption falls back to the DEM's name.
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

// The one place where map_ becomes a picture. When DrawMap fails the old picture stays and drawn_
// keeps its value. A redraw discards changes made to the picture alone, such as GrayscaleMap's.
// Callers that must keep the window's size set keepFrame_ around the call; otherwise the window is
// fitted to the new picture.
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
  // A position far outside stands for "no pointer yet", as the old one belongs to the former
  // picture; MovePointerByKey tests for it.
  lastMouse_ = QPoint(1 << 30, 1 << 30);
  RefreshVisibility();
}

// Sizes the window, or its MDI frame when it has one, to the picture plus menu and toolbar. The
// result is kept in fittedSize_, by which RefitToWindow recognises a resize made here and does not
// draw the map again.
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
  // A frame that has not been laid out yet can be smaller than the form; the difference is then
  // useless and a fixed 8 by 30 takes its place.
  if (decoration.width() < 0 || decoration.height() < 0) decoration = QSize(8, 30);
  QSize outer = want + decoration;
  if (QWidget* area = frame->parentWidget()) outer = outer.boundedTo(area->size());
  frame->resize(outer.expandedTo(QSize(200, 150)));
  fittedSize_ = frame->size();
}

// Sets visibility alone; whether a visible command is enabled is decided elsewhere. Depends on the
// settings, the map type and the DEM, and so runs after a drawing and when the window is
// activated.
void TMapForm::RefreshVisibility() {
  const ProgramSettings& s = Settings();
  const int t = map_.MapType;
  auto show = [this](tMapAction name, bool on) {
    if (QAction* a = Action(name)) a->setVisible(on);
  };
  const bool limited = s.ProgramMode == 1 || s.ProgramMode == 3;
  const bool colours = t == 0 || (t >= 6 && t <= 9) || t == 14 || t == 16 || t == 17;
  show(A::Colors1, colours);
  show(A::Expandcolorrange1, IsElevationMapType(t));
  // The Elevation submenu only when one of its items applies.
  show(A::Elevation1, colours || IsElevationMapType(t));
  show(A::Slopecategories1, t == kMapSlope);
  show(A::Contour1, t == kMapContour);
  show(A::Reflectance1, t == kMapReflectance);
  show(A::SaveDEM1, s.ConversionsMenu && !limited);
  show(A::Grayscalemap1, !limited);
  show(A::Subduebasemap1, !limited);
  show(A::Edit2, s.GeomorphometryMenu && !limited);
  show(A::Cartography1, s.CartographyMenu && !limited);
  show(A::Info1, !limited);
  show(A::Slope1, !limited);
  show(A::Offset1, s.ProgramMode == 0);
  show(A::Loadimage1, s.ProgramMode == 0);
  show(A::N11view1, s.ProgramMode == 0);
  show(A::SaveMapArea1, s.ProgramMode == 0);
  show(A::RestoreMapArea1, s.ProgramMode == 0);
  show(A::Pointslope1, map_.DEMOnMap > 0 && s.MethodComparisonsMenu);
  show(A::Datumshift1, s.PrimaryDatumCode != s.SecondaryDatumCode);
  // Printing is offered without a system printer too: the print dialog
  // then writes a PDF file.
  const bool viewer = ImageViewerAvailable();
  show(A::Editimage1, viewer);
  show(A::Editimage2, viewer);
  // Comes last and covers the toolbar buttons, whose visibility also depends on the window's
  // width.
  ApplyToolbarWidthRules();
}

void TMapForm::ApplyToolbarWidthRules() {
  // At 650 pixels, for example, the copy, grid and parameter buttons are hidden while the save
  // button stays; below 600 that goes too.
  const int w = width();
  for (tMapAction name : {A::CopyButton, A::GridButton, A::MapParameterButton})
    if (QAction* a = Action(name)) a->setVisible(w >= 700);
  // The narrow-window rule also names a "New map window" button; this window
  // has no such command (one map window per DEM), so there is none to hide.
  if (QAction* a = Action(A::SaveImageButton)) a->setVisible(w >= 600);
  if (QAction* a = Action(A::EditImageButton)) a->setVisible(w >= 600 && ImageViewerAvailable());
}

void TMapForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ApplyToolbarWidthRules();
  // Coalesced: a drag of the frame sends many sizes, the map is drawn once
  // for the last one.
  if (drawn_ && !refitQueued_) {
    // The flag stays set until RefitToWindow runs, so further resize events before then queue
    // nothing more.
    refitQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { RefitToWindow(); }, Qt::QueuedConnection);
  }
}

void TMapForm::RefitToWindow() {
  refitQueued_ = false;
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  // Skips a refit in the middle of a drag, whose pixel positions belong to the present picture,
  // and one for a size the window was given by FitWindow or has already been fitted to.
  if (!drawn_ || !map_.DEM() || dragging_ || panning_ || frame->size() == fittedSize_) return;
  fittedSize_ = frame->size();
  // The margins follow the map's size (marginalia move to rows of their
  // own on narrow maps), so a second pass fits what the first one changed.
  for (int pass = 0; pass < 2; ++pass) {
    // The map proper gets what the margins leave: a viewport 800 wide with a left margin of 60
    // gives a map of 740.
    const int w = scroll_->viewport()->width() - map_.LeftMargin;
    const int h = scroll_->viewport()->height() - 2 - map_.BottomMargin;
    if (w < 16 || h < 16) return;
    map_.SetMapSize(w, h);
    // Without this DrawColoredMap would fit the window to the picture and undo the size the user
    // has just chosen.
    keepFrame_ = true;
    DrawColoredMap();
    keepFrame_ = false;
    // A picture that fits the viewport needs no second pass.
    if (image_->height() <= scroll_->viewport()->height() && image_->width() <= scroll_->viewport()->width())
      return;
  }
}

bool TMapForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image_) {
    if (event->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // Qt reports 120 units for one notch of a common wheel, so 240 gives 2 and a finer device
      // gives fractions. The event is consumed here; otherwise the scroll area would scroll as
      // well.
      WheelZoom(wheel->position().toPoint(), wheel->angleDelta().y() / 120.0);
      return true;
    }
    if (event->type() == QEvent::KeyPress && MovePointerByKey(static_cast<QKeyEvent*>(event)->key()))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TMapForm::EnableViewCommands() {
  for (tMapAction name : {A::FullDataSet, A::CenterMap, A::UndoSubset, A::FullDEM1, A::CenterDisplay1})
    if (QAction* a = Action(name)) a->setEnabled(true);
}

// Zooms about the grid point under the pointer, which keeps its place in the window. Outside the
// area where ScreenToGrid gives a point nothing happens.
void TMapForm::WheelZoom(QPoint pos, double notches) {
  if (!drawn_ || !map_.DEM() || notches == 0) return;
  const std::optional<tGridPoint> under = map_.ScreenToGrid({double(pos.x()), double(pos.y())});
  if (!under) return;
  const double c = under->column, r = under->row;
  // One notch doubles or halves the scale; a fast spin is held to a factor of 16 either way.
  const double factor = std::pow(2.0, std::clamp(notches, -4.0, 4.0));
  // With columns 0 to 100 shown, the pointer at 25 and a factor of 2, the new range is 12.5 to
  // 62.5: column 25 is still a quarter of the way across.
  const double c1 = c - (c - map_.GridColMin) / factor, c2 = c + (map_.GridColMax - c) / factor;
  // Rows count upward from the south, so r1, the top edge, is the larger one.
  const double r2 = r - (r - map_.GridRowMin) / factor, r1 = r + (map_.GridRowMax - r) / factor;
  // No closer than a couple of cells across.
  if (c2 - c1 < 2 || r1 - r2 < 2) return;
  const tDEMHeader& h = map_.DEM()->DEMHeader;
  const bool wholeGrid = map_.GridColMin <= 0 && map_.GridRowMin <= 0 &&
                         map_.GridColMax >= h.ColCount - 1 && map_.GridRowMax >= h.RowCount - 1;
  // Zooming out has nothing to add once the whole grid is in view.
  if (factor < 1 && wholeGrid) return;
  // The corners go in as left, top, right, bottom, that is, with the higher row first.
  if (!map_.ZoomToGrid(c1, r1, c2, r2)) return;
  keepFrame_ = true;
  DrawColoredMap();
  keepFrame_ = false;
  EnableViewCommands();
}

// Moves the view by a drag of `delta` pixels at an unchanged scale and stops at the edges of the
// grid. Returns without drawing when the view cannot move.
void TMapForm::PanBy(QPoint delta) {
  tDEMDataSet* dem = map_.DEM();
  if (!dem || delta.isNull() || map_.PixelsPerCol == 0 || map_.PixelsPerRow == 0) return;
  const double lastCol = dem->DEMHeader.ColCount - 1, lastRow = dem->DEMHeader.RowCount - 1;
  // The view moves against the drag: 50 pixels to the right at 5 pixels per column is -10 columns.
  // Rows grow northward while y grows downward, so a downward drag gives a positive row shift.
  double dc = -delta.x() / map_.PixelsPerCol, dr = delta.y() / map_.PixelsPerRow;
  // With GridColMin at 4 the view can move at most 4 columns to the left, so the -10 above becomes
  // -4.
  dc = std::clamp(dc, -map_.GridColMin, std::max(0.0, lastCol - map_.GridColMax));
  dr = std::clamp(dr, -map_.GridRowMin, std::max(0.0, lastRow - map_.GridRowMax));
  if (std::fabs(dc) < 1e-9 && std::fabs(dr) < 1e-9) return;
  // Both ends of a range get the same shift, which keeps the number of columns and rows in view.
  if (!map_.ZoomToGrid(map_.GridColMin + dc, map_.GridRowMax + dr, map_.GridColMax + dc,
                       map_.GridRowMin + dr))
    return;
  keepFrame_ = true;
  DrawColoredMap();
  keepFrame_ = false;
  EnableViewCommands();
}

// ---- mouse ---------------------------------------------------------------------------

void TMapForm::Readout(QPoint pos) {
  // The text of a measuring tool, when there is one, takes the place of the latitude and longitude
  // in panel 3; the position in panel 1 is shown in both cases.
  tMapReadout r = MapReadout(map_, pos.x(), pos.y());
  const std::string live = LiveToolText(*this, pos);
  SetStatusPanel(2, "");
  SetStatusPanel(3, live.empty() ? r.latLong : live);
  SetStatusPanel(1, r.position);
  // Without live text the null start point takes the tool line away.
  image_->SetToolLine(live.empty() ? QPoint() : ToolFirstPoint(), pos);
}

void TMapForm::RoamOtherMaps(QPoint pos) {
  const int setting = Settings().ShowRoamOnAllMaps;
  // Setting 0 turns roaming off, and 1 allows it just while no tool is in use.
  if (setting == 0 || (setting == 1 && MouseMode() != kMouseIdle)) return;
  if (LiveMapForms().size() < 2) return;
  const std::optional<tLatLongDeg> here = map_.ScreenToLatLong({double(pos.x()), double(pos.y())});
  if (!here) return;
  const double lat = here->latDeg, lon = here->lonDeg;
  // Posted, not called: each window marks the position from its own event
  // loop, as a window would handle a message sent to it.
  for (TMapForm* other : LiveMapForms()) {
    if (other == this) continue;
    // The other window may close before the posted call runs; the guarded pointer is null by then
    // and the call does nothing.
    QPointer<TMapForm> target(other);
    QMetaObject::invokeMethod(
        other, [target, lat, lon] { if (target) target->ShowRoamPosition(lat, lon); },
        Qt::QueuedConnection);
  }
  // Has the posted marks handled now, so that they follow the pointer while it is still moving.
  QCoreApplication::processEvents();
}

// A position that cannot be projected or lies outside this map's area removes the mark, so none is
// left at an old place.
void TMapForm::ShowRoamPosition(double lat, double lon) {
  std::optional<tPoint> pixel;
  if (drawn_ && map_.DEM()) pixel = LatLongToScreen(map_, {lat, lon});
  const bool inside = pixel && InMapArea(map_, pixel->x, pixel->y);
  image_->SetRoamMark(inside ? QPoint(pixel->x, pixel->y) : QPoint());
}

void TMapForm::OnMove(QPoint pos) {
  // While a window closes or a question is being answered the pointer must not change the panels
  // or the box.
  if (!drawn_ || !map_.DEM() || MouseMode() == kMouseClosing || MouseMode() == kMouseAnswering)
    return;
  Readout(pos);
  RoamOtherMaps(pos);
  if (panning_) image_->SetDragOffset(pos - panStart_);
  if (dragging_ && DragMode(MouseMode())) {
    boxEnd_ = pos;
    image_->SetBox(QRect(boxStart_, boxEnd_));
  }
  // Kept for the keyboard, which moves on from here, and for OnRelease and GraphicalSubset, which
  // take it as the box's second corner.
  lastMouse_ = pos;
}

void TMapForm::OnPress(QPoint pos, Qt::MouseButton button) {
  if (MouseMode() == kMouseAnswering) return;
  // The left button pans just in the idle mode because the tools need it otherwise; the middle
  // button pans in the tool modes too, without leaving the tool.
  if (button == Qt::MiddleButton || (button == Qt::LeftButton && MouseMode() == kMouseIdle)) {
    panning_ = drawn_ && map_.DEM();
    panStart_ = pos;
    return;
  }
  if (DragMode(MouseMode())) {
    dragging_ = true;
    boxStart_ = boxEnd_ = pos;
    // Makes the box empty at first: a release without a move leaves boxStart_ equal to lastMouse_,
    // which is tested before the box is used.
    lastMouse_ = pos;
    SetStatusPanel(0, "Drag to SE corner");
  }
  if (button == Qt::RightButton) {
    LogLine("Right mouse click");
    const int t = map_.MapType, m = map_.MergeMode;
    // Offers the commands that fit what is drawn: a slope map or a slope merge (mode 2) shows the
    // slope categories, for instance. The popup is shared by successive clicks, so each listed
    // entry is set both ways.
    auto show = [this](tMapAction name, bool on) {
      if (QAction* a = Action(name)) a->setVisible(on);
    };
    show(A::Reflectanceoptions1, t == kMapReflectance || m == 3);
    show(A::Slopecategories2, t == kMapSlope || m == 2);
    show(A::Elevationcolors1, IsElevationMapType(t));
    show(A::Contourinterval1, t == kMapContour);
    show(A::Maxmergeslope1, m == 2);
    show(A::Mergecolors1, m == 1 || m == 2);
    show(A::Abortcurrentoperation1, MouseMode() != kMouseIdle);
    popup_->popup(image_->mapToGlobal(pos));
  }
}

void TMapForm::OnRelease(QPoint pos) {
  // A pan is finished before the mode is looked at, since the middle button can pan in a tool
  // mode.
  if (panning_) {
    panning_ = false;
    image_->SetDragOffset(QPoint());
    // A press and release in place is a click, not a drag.
    if ((pos - panStart_).manhattanLength() > 2) PanBy(pos - panStart_);
    return;
  }
  if (MouseMode() == kMouseAnswering || !dragging_) return;
  dragging_ = false;
  if (!DragMode(MouseMode())) return;
  image_->SetBox(QRect());
  // A box without width or height is dropped but the mode stays, so the user can drag again at
  // once.
  if (pos.x() == boxStart_.x() || pos.y() == boxStart_.y()) return;
  if (pos.x() < boxStart_.x() || pos.y() < boxStart_.y()) {
    ShowInfo("Pick NW corner, and drag to SE corner\n  while keeping mouse button depressed.");
    return;
  }
  boxEnd_ = pos;
  if (MouseMode() == kMouseGraphicalSubset) {
    // Leaves the drag mode before the work starts, so that mouse events during it do not open
    // another box; GraphicalSubset sets the idle mode at its end.
    SetMouseMode(kMouseSubsetDragged);
    GraphicalSubset();
    return;
  }
  if (boxStart_ == lastMouse_) return;
  if (!map_.SubsetAndZoom(boxStart_.x(), boxStart_.y(), lastMouse_.x(), lastMouse_.y())) return;
  DrawColoredMap();
  // Returns to the tool that was in use before the zoom. If the zoom command was given twice, the
  // remembered mode is the zoom itself, and idle is used to get out of it.
  SetMouseMode(modeBeforeSubset_ == kMouseSubsetZoom ? kMouseIdle : modeBeforeSubset_);
  EnableViewCommands();
}

void TMapForm::keyPressEvent(QKeyEvent* e) {
  if (!MovePointerByKey(e->key())) QWidget::keyPressEvent(e);
}

bool TMapForm::MovePointerByKey(int key) {
  // With no position known yet the pointer starts at the top left corner of the map area. The keys
  // move it by one picture pixel, with the four corner keys of the number pad going diagonally:
  // Home from 100, 50 leads to 99, 49.
  QPoint p = lastMouse_.x() >= (1 << 29) ? QPoint(map_.LeftMargin, 0) : lastMouse_;
  switch (key) {
    case Qt::Key_Right: p += QPoint(1, 0); break;
    case Qt::Key_Left: p -= QPoint(1, 0); break;
    case Qt::Key_Up: p -= QPoint(0, 1); break;
    case Qt::Key_Down: p += QPoint(0, 1); break;
    case Qt::Key_PageUp: p += QPoint(1, -1); break;
    case Qt::Key_PageDown: p += QPoint(1, 1); break;
    case Qt::Key_Home: p += QPoint(-1, -1); break;
    case Qt::Key_End: p += QPoint(-1, 1); break;
    default: return false;
  }
  QCursor::setPos(image_->mapToGlobal(p));
  // Called directly so that the readout and a box being dragged follow at once. Returning true
  // tells the caller that the key is used up; other keys go to the default handling.
  OnMove(p);
  image_->update();
  return true;
}

void TMapForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    // A release outside the window may not have been seen; coming back must not go on with a
    // half-drawn box.
    dragging_ = false;
    RefreshVisibility();
    // The slot number is set but its DEM is gone, so there is nothing left to show. DEMClosing
    // zeroes the slot first and does not come here.
    if (!map_.DEM() && map_.DEMOnMap > 0) CloseWindow();
  }
}

// ---- closing -------------------------------------------------------------------------

void TMapForm::CloseWindow() {
  // In an MDI area the frame is closed in place of the form, so that both go together.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

// Called when the DEM itself is being closed. The slot is zeroed before the window closes, so that
// closeEvent does not reach through it to the DEM.
void TMapForm::DEMClosing() {
  closingByDEM_ = true;
  map_.MapDrawValid = false;
  map_.DEMOnMap = 0;
  CloseWindow();
  QApplication::processEvents();
}

// The closing mode keeps OnMove from writing to the panels while they are being cleared. It must
// not outlast this call, because the mode is shared and the other map windows would stay deaf.
void TMapForm::closeEvent(QCloseEvent* e) {
  SetMouseMode(kMouseClosing);
  map_.MapDrawValid = false;
  for (int i = 0; i < 4; ++i) SetStatusPanel(i, "");
  if (tDEMDataSet* dem = OpenDEMs(map_.DEMOnMap))
    if (dem->MapWindow == this) dem->MapWindow = nullptr;
  // Assigned directly, since SetMouseMode would write to the panels and the log once more.
  gMouseMode = kMouseIdle;
  e->accept();
}

// ---- commands ------------------------------------------------------------------------

QMenu* TMapForm::PrintPopup() {
  // Built on first use and kept; the form owns it.
  if (!printPopup_) {
    printPopup_ = new QMenu(this);
    printPopup_->addAction(QStringLiteral("Quick print current screen"), this, [this] { QuickPrint(*this); });
    printPopup_->addAction(QStringLiteral("Print preview && print to scale"), this, [this] { PrintPreview(*this); });
    printPopup_->addAction(QStringLiteral("Prepare Printer Image"), this, [this] { PreparePrinterImage(*this); });
  }
  return printPopup_;
}

void TMapForm::PrintMap() { PrintPopup()->exec(QCursor::pos()); }

// The extension decides the format, and one that is not listed is written as BMP. GIF goes
// straight to its own writer; the others take the way through the temporary file. Returns false
// when the picture could not be written or put in place.
bool TMapForm::SaveImageFile(const QImage& image, const std::string& path, int quality) {
  std::string ext = ExtensionOf(path);
  if (ext == ".GIF") return WriteGIF(image, path);
  const char* format = ext == ".JPG" || ext == ".JPEG" ? "JPEG" : ext == ".PNG" ? "PNG" : "BMP";
  // Through a temporary name so an unfinished picture never replaces the old one.
  QString temp = PathToQt(path + ".part");
  // `quality` concerns JPEG alone; -1 leaves the other formats at Qt's default.
  if (!image.save(temp, format, format[0] == 'J' ? quality : -1)) return false;
  // QFile::rename does not overwrite an existing file, so the old picture has to go first, and it
  // goes after the new one is complete.
  QFile::remove(PathToQt(path));
  return QFile::rename(temp, PathToQt(path));
}

void TMapForm::SaveImage() {
  std::string path = Paths().imagesFolder;
  if (!SaveFileDialog("Save Image As", "BMP|*.BMP|JPEG|*.JPG|GIF|*.GIF|PNG|*.PNG", path)) return;
  if (SplitPath(path).ext.empty()) path += ".BMP";
  std::int32_t quality = 75;
  std::string ext = ExtensionOf(path);
  if (ext == ".JPG" || ext == ".JPEG") {
    AskInt32("Compression (1-100)", quality);
    // An answer of 0 becomes 1 and 250 becomes 100, the range Qt's JPEG writer can use.
    quality = std::clamp(quality, 1, 100);
  }
  if (!SaveImageFile(image_->Image(), path, quality)) ShowInfo("Could not write " + path);
}

void TMapForm::EditImage() {
  // LoadImage reads this same name, which is how an edited picture gets back into the window; the
  // two must agree.
  std::string path = TempFolder() + "WORKING1.BMP";
  if (SaveImageFile(image_->Image(), path))
    QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(path)));
}

void TMapForm::LoadImage() {
  std::string path = TempFolder() + "WORKING1.BMP";
  QImage img;
  // The pixel loops of GrayscaleMap and SubdueBaseMap step through three bytes per pixel, so
  // whatever was loaded is brought to that format.
  if (FileExists(path) && img.load(PathToQt(path))) image_->SetImage(img.convertToFormat(QImage::Format_RGB888));
}

void TMapForm::SaveDEM() {
  if (tDEMDataSet* dem = map_.DEM()) {
    std::string name;
    WriteDEMFile(*dem, name, true);
  }
}

void TMapForm::GrayscaleMap() {
  QImage img = image_->Image();
  for (int y = 0; y < img.height(); ++y) {
    uchar* p = img.scanLine(y);
    for (int x = 0; x < img.width(); ++x, p += 3) {
      // Weighted by how bright the eye sees red, green and blue: 200, 100, 100 gives 60 + 59 + 11
      // = 130 in the three channels.
      auto g = ClampByte(RoundEven(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]));
      p[0] = p[1] = p[2] = g;
    }
  }
  image_->SetImage(img);
}

void TMapForm::SubdueBaseMap() {
  // Starts from a fresh drawing, so running the command twice does not fade the map twice.
  DrawColoredMap();
  StartProgress("Recoloring");
  QImage img = image_->Image();
  for (int y = 0; y < img.height(); ++y) {
    uchar* p = img.scanLine(y);
    for (int x = 0; x < img.width(); ++x, p += 3) {
      long g = RoundEven(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]);
      // Squeezes the greys into the light half: 0 becomes 128, 130 becomes 193 and 255 stays 255.
      // Overlays drawn on top then stand out.
      p[0] = p[1] = p[2] = std::uint8_t(std::min(255L, g / 2 + 128));
    }
    if (y % 50 == 0) SetProgress(double(y) / img.height());
  }
  EndProgress();
  image_->SetImage(img);
}

void TMapForm::ClearMap() {
  QImage img(image_->Image().size(), QImage::Format_RGB888);
  img.fill(Qt::white);
  image_->SetImage(img);
}

// Changes the DEM in memory, not just the picture. The extremes are recomputed before the shown
// range is taken from them; otherwise the colours would still span the heights just removed.
void TMapForm::MarkMissing(int lo, int hi) {
  tDEMDataSet* dem = map_.DEM();
  if (!dem) return;
  MarkRangeMissing(*dem, lo, hi);
  dem->ComputeElevExtremes();
  map_.MinZShown = std::int32_t(RoundEven(dem->DEMHeader.ElevMin * dem->ElevFactor));
  map_.MaxZShown = std::int32_t(RoundEven(dem->DEMHeader.ElevMax * dem->ElevFactor));
  DrawColoredMap();
}

void TMapForm::FillDEMHoles() {
  tDEMDataSet* dem = map_.DEM();
  if (!dem) return;
  FillHoles(*dem, true, Settings().MaxGapToFill);
  dem->ComputeElevExtremes();
  DrawColoredMap();
}

void TMapForm::MissingToSeaLevel() {
  tDEMDataSet* dem = map_.DEM();
  if (!dem) return;
  ReplaceMissing(*dem, 0);
  dem->ComputeElevExtremes();
  DrawColoredMap();
}

void TMapForm::GraphicalSubset() {
  tDEMDataSet* dem = map_.DEM();
  // Without a DEM or a real box the tool just ends.
  if (!dem || boxStart_ == lastMouse_) {
    SetMouseMode(kMouseIdle);
    return;
  }
  const tGridPoint start =
      map_.ScreenToGrid({double(boxStart_.x()), double(boxStart_.y())}).value_or(tGridPoint{});
  const tGridPoint end =
      map_.ScreenToGrid({double(lastMouse_.x()), double(lastMouse_.y())}).value_or(tGridPoint{});
  // The drag ran from north-west to south-east, so c1 is the lowest column and r1 the highest row.
  double c1 = start.column, r1 = start.row, c2 = end.column, r2 = end.row;
  LogLine("Mouse up to pick new box");
  LogLine("Resizing DEM map");
  // The box may reach past the data; its corners are brought back to the first and last cell, so
  // with 1201 columns a c2 of 1210.4 becomes 1200.
  c1 = std::max(c1, 0.0);
  r2 = std::max(r2, 0.0);
  c2 = std::min<double>(c2, dem->DEMHeader.ColCount - 1);
  r1 = std::min<double>(r1, dem->DEMHeader.RowCount - 1);
  // Rounds to the nearest cell. The wide clamp keeps the conversion to int defined for very large
  // values.
  auto grid = [](double v) { return int(std::clamp(std::nearbyint(v), -1e9, 1e9)); };
  // The order is lowest column, lowest row, highest row, highest column, the same as in
  // StartSubsetting.
  const bool written = SubsetDEM(*dem, grid(c1), grid(r2), grid(r1), grid(c2));
  SetMouseMode(kMouseIdle);
  for (tMapAction name : {A::FullDataSet, A::CenterMap, A::UndoSubset, A::FullDEM1})
    if (QAction* a = Action(name)) a->setEnabled(true);
  // The callback runs after the mode and commands are back to normal, and just when a subset was
  // written.
  if (written && GraphicalSubsetDone()) GraphicalSubsetDone()();
}

void TMapForm::SetGraphicalSubsetDone(std::function<void()> done) {
  GraphicalSubsetDone() = std::move(done);
}

void TMapForm::StartSubsetting(int colMin, int rowMin, int rowMax, int colMax) {
  // The highest row is the northern edge, so the north-west corner pairs colMin with rowMax.
  const tPoint nw = map_.GridToScreen({double(colMin), double(rowMax)});
  const tPoint se = map_.GridToScreen({double(colMax), double(rowMin)});
  image_->SetBox(QRect(QPoint(nw.x, nw.y), QPoint(se.x, se.y)));
  // Lets the box appear before the caller goes on with its work; EndSubsetting takes it away.
  QApplication::processEvents();
}

void TMapForm::EndSubsetting() { image_->SetBox(QRect()); }

void TMapForm::MarkRange() {
  std::int32_t hi = 0, lo = 0;
  AskInt32("Hi z value to mark as missing", hi);
  AskInt32("Lo z value to mark as missing", lo);
  MarkMissing(lo, hi);
}
// Elevation 0 counts as water: land begins at 1, and MarkWater's range ends at 0.
void TMapForm::MarkLand() { MarkMissing(1, 32767); }
void TMapForm::MarkWater() { MarkMissing(-32767, 0); }

void TMapForm::Maximize() {
  if (QWidget* frame = parentWidget())
    if (QWidget* area = frame->parentWidget()) {
      frame->resize(area->size());
      resize(frame->contentsRect().size());
    }
  // The viewport is measured after the frame and form have grown, so the order matters. The height
  // is held to at least 1 for a window smaller than the margins.
  map_.SetMapSize(scroll_->viewport()->width() - map_.LeftMargin,
                  std::max(1, scroll_->viewport()->height() - 2 - map_.BottomMargin));
  DrawColoredMap();
}

void TMapForm::CustomSize() {
  std::int32_t w = map_.MapWidth, h = map_.MapHeight;
  AskInt32("Map width (pixels)", w);
  AskInt32("Map height (pixels)", h);
  if (!map_.SetCustomSize(w, h)) return;
  if (parentWidget()) parentWidget()->move(0, 0);
  DrawColoredMap();
}

void TMapForm::ZoomIn() {
  if (!map_.ZoomIn()) return;
  DrawColoredMap();
  if (QAction* a = Action(A::OneToOneButton)) a->setEnabled(true);
}

void TMapForm::ZoomOut() {
  if (!map_.ZoomOut()) return;
  DrawColoredMap();
  if (QAction* a = Action(A::OneToOneButton)) a->setEnabled(true);
}

void TMapForm::OneToOne() {
  if (!map_.OneToOne()) return;
  DrawColoredMap();
  // Off while the 1:1 view is shown; zooming in or out turns it on again.
  if (QAction* a = Action(A::OneToOneButton)) a->setEnabled(false);
}

void TMapForm::FullDEM() {
  map_.FullDEM();
  DrawColoredMap();
  // With the whole DEM in view these commands have nothing to do. They come back with the next
  // zoom or subset.
  for (tMapAction name : {A::Expandcolorrange1, A::FullDataSet, A::CenterMap, A::CenterDisplay1, A::FullDEM1})
    if (QAction* a = Action(name)) a->setEnabled(false);
  if (QAction* a = Action(A::OneToOneButton)) a->setEnabled(true);
}

void TMapForm::SubsetZoom() {
  // This just arms the tool; the zoom is done by OnRelease once a box was dragged. The mode in
  // force is remembered for going back to it.
  modeBeforeSubset_ = MouseMode();
  SetMouseMode(kMouseSubsetZoom);
  for (tMapAction name : {A::Expandcolorrange1, A::OneToOneButton})
    if (QAction* a = Action(name)) a->setEnabled(true);
}

void TMapForm::KeyboardCorners() {
  if (!map_.KeyboardCorners()) return;
  DrawColoredMap();
  for (tMapAction name : {A::UndoSubset, A::CenterDisplay1, A::FullDEM1})
    if (QAction* a = Action(name)) a->setEnabled(true);
}

void TMapForm::UndoSubset() {
  map_.UndoSubset();
  DrawColoredMap();
  // One step of undo: the command is off until another change of view turns it on.
  if (QAction* a = Action(A::UndoSubset)) a->setEnabled(false);
}

void TMapForm::SaveArea() {
  std::string path = Paths().demFolder;
  if (!SaveFileDialog("saving map area", "Map area|*.DMP", path)) return;
  if (SplitPath(path).ext.empty()) path += ".DMP";
  tRGBImage bmp(image_->Image().width(), image_->Image().height());
  QImage img = image_->Image().convertToFormat(QImage::Format_RGB888);
  // Copied row by row, as the two picture types may pad their rows differently: 101 pixels take
  // 303 bytes, which QImage rounds up to 304.
  for (int y = 0; y < img.height(); ++y)
    std::copy_n(img.constScanLine(y), bmp.RowBytes(), bmp.Row(y));
  if (!SaveMapArea(path, map_, bmp)) ShowInfo("Could not write " + path);
}

void TMapForm::RestoreArea() {
  std::string path = Paths().demFolder;
  int filter = 1;
  if (!OpenFileDialog("map area", "Map area|*.DMP", path, filter)) return;
  std::string why;
  const tRestoreOutcome outcome = RestoreMapArea(path, map_, why);
  if (outcome == tRestoreOutcome::Restored) DrawColoredMap();
  // Another DEM's area was already reported with the name it goes with.
  else if (outcome != tRestoreOutcome::WrongDEM) ShowInfo(why);
}

void TMapForm::ElevationColors() {
  if (ElevationOptions(map_)) DrawColoredMap();
}

void TMapForm::ExpandColorRange() {
  tDEMDataSet* dem = map_.DEM();
  if (!dem) return;
  // Starts as an empty range, lowest above highest, and is still so after the loop when no cell in
  // view had a usable height; the shown range is then left alone.
  double lo = 1e9, hi = -1e9;
  // Whole cells that the view touches, held inside the grid: a view from column 12.3 to 40.2 reads
  // columns 12 to 41.
  int c0 = std::max(0, int(std::floor(map_.GridColMin)));
  int c1 = std::min<int>(dem->DEMHeader.ColCount - 1, int(std::ceil(map_.GridColMax)));
  int r0 = std::max(0, int(std::floor(map_.GridRowMin)));
  int r1 = std::min<int>(dem->DEMHeader.RowCount - 1, int(std::ceil(map_.GridRowMax)));
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r) {
      double z = dem->ElevAtCell(c, r);
      // Values at or above the ceiling would stretch the range far past the real heights.
      if (z >= kGroundCeiling) continue;
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
  if (lo > hi) return;
  map_.MinZShown = std::int32_t(RoundEven(lo));
  map_.MaxZShown = std::int32_t(RoundEven(hi));
  LogLine("Expand color range to " + IntToText(map_.MinZShown) + "--" + IntToText(map_.MaxZShown));
  DrawColoredMap();
}

void TMapForm::ReflectanceOptionsCmd() {
  if (ReflectanceOptions()) DrawColoredMap();
}

// Unlike the menu command this also switches the map type, because the popup offers it on maps
// that merely have reflectance merged in (mode 3).
void TMapForm::ReflectancePopup() {
  if (ReflectanceOptions()) {
    map_.MapType = kMapReflectance;
    DrawColoredMap();
  }
}

// Turns the merge on, whereas MergeColors asks for the same options but keeps the merge mode as it
// is.
void TMapForm::IHSMerge() {
  if (IHSOptions(map_.IHSSaturationFromReflectance)) {
    map_.MergeMode = 1;
    DrawColoredMap();
  }
}

void TMapForm::MergeColors() {
  if (IHSOptions(map_.IHSSaturationFromReflectance)) DrawColoredMap();
}

void TMapForm::ForceRedraw() {
  DrawColoredMap();
  // DrawColoredMap returns early when drawing fails; the commands are brought up to date even
  // then.
  RefreshVisibility();
}

void TMapForm::SetType(int mapType) {
  map_.MapType = std::uint8_t(mapType);
  DrawColoredMap();
}

void TMapForm::DisplayParameterMenu() {
  QMenu menu(this);
  menu.addAction(QStringLiteral("Elevation"), this, [this] { SetType(kMapElevChroma); });
  menu.addAction(QStringLiteral("Slope/cant"), this, [this] { SetType(kMapSlope); });
  menu.addAction(QStringLiteral("Reflectance"), this, [this] {
    ReflectanceOptions();
    SetType(kMapReflectance);
  });
  menu.addAction(QStringLiteral("Contour"), this, [this] {
    // A cancelled dialog leaves the map as it was.
    if (!ContourOptions(map_, false)) return;
    SetType(kMapContour);
  });
  if (Settings().ProgramMode == 0)
    menu.addAction(QStringLiteral("Blank"), this, [this] { SetType(kMapBlank); });
  const char* merges[] = {"Remove merge", "DEM elev merge", "DEM slope merge", "DEM reflectance merge"};
  // The text is picked by mode number, and mode 0 comes last so that "Remove merge" ends the menu.
  for (int mode : {1, 2, 3, 0})
    menu.addAction(QLatin1String(merges[mode]), this, [this, mode] { SetMergeMode(mode); });
  menu.exec(QCursor::pos());
}

void TMapForm::SetMergeMode(int mode) {
  if (mode < 0 || mode > 3) return;
  map_.MergeMode = std::uint8_t(mode);
  DrawColoredMap();
}

void TMapForm::MaxMergeSlopeCmd() {
  // Stored as a fraction and asked for in percent: 0.5 is shown as 50.
  double percent = Settings().MaxMergeSlope * 100;
  AskReal("Max slope on merge (%)", percent);
  // The top of the merge legend's slope scale: a zero or negative top would
  // leave the legend without a range.
  if (!(percent > 0 && percent <= 100000)) {
    ShowInfo("Max slope on merge must be above 0 %");
    return;
  }
  Settings().MaxMergeSlope = percent / 100;
  DrawColoredMap();
}

void TMapForm::SlopeCategoriesMenu() {
  QMenu menu(this);
  const char* items[] = {"&Standard", "&Trafficability", "&Gray scale", "&Rainbow", "Pastel", "Go/No Go"};
  for (int i = 0; i < 6; ++i) {
    QAction* a = menu.addAction(QLatin1String(items[i]));
    a->setCheckable(true);
    a->setChecked(Settings().SlopeColouring == (i == 0 ? 0 : i));
    connect(a, &QAction::triggered, this, [this, i] {
      if (i > 0) Settings().SlopeColouring = std::uint8_t(i);
      DrawColoredMap();
    });
  }
  menu.exec(QCursor::pos());
}

// Takes the stored picture; the roam mark, the tool line and the selection box are painted over it
// and are not copied.
void TMapForm::CopyToClipboard() { QApplication::clipboard()->setImage(image_->Image()); }

void TMapForm::AbortOperation() { SetMouseMode(kMouseIdle); }

}  // namespace tv::gui
