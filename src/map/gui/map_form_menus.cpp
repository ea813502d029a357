// The map window's menus, toolbar and popup, and the rules that show or
// hide their items for the map type, the program mode and the window width.
#include "map/gui/map_form.h"

#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "map/gui/map_form_shared.h"
#include "map/gui/map_tools_gui.h"
#include "map/gui/toolbar_icons.h"
#include "map/map_options.h"
#include "map/overlay_options.h"
#include "shell/settings.h"

namespace tv::gui {

using A = tMapAction;

// Creates one command and files it under its tMapAction, so that the visibility rules can find it
// through Action(). The target is a plain QWidget because menus, the menu bar and the toolbar are
// all filled through here.
QAction* TMapForm::Add(QWidget* menu, const QString& caption, tMapAction action,
                       void (TMapForm::*slot)(), bool enabled) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QLatin1String(MapActionName(action)));
  // A command without a slot is disabled even when the caller leaves enabled at its default of
  // true.
  a->setEnabled(enabled && slot != nullptr);
  if (slot) connect(a, &QAction::triggered, this, slot);
  menu->addAction(a);
  // A second Add with the same tMapAction would replace this entry, and the rules would then reach
  // just the later action. That is why a command offered in two places has two names, such as
  // Editimage1 in the File menu and Editimage2 in the popup.
  actions_[int(action)] = a;
  return a;
}

// Takes an action that Qt made for a submenu. It is not connected or added to a menu here, as
// addMenu has already placed it.
void TMapForm::Register(tMapAction action, QAction* a) {
  a->setObjectName(QLatin1String(MapActionName(action)));
  actions_[int(action)] = a;
}

void TMapForm::BuildMenus() {
  // Commands whose work belongs to the overlays, the measuring tools and the
  // grid operations are shown disabled until those parts are present.
  BuildFileAndEditMenus();
  BuildModifyMenu();
  BuildOverlayAndCalculateMenus();
  BuildToolbar();
  BuildPopup();
}

void TMapForm::BuildFileAndEditMenus() {
  using F = TMapForm;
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
  // Hiding a menu's menuAction hides the whole menu, which is how RefreshVisibility removes Edit
  // with a single call.
  Register(A::Edit2, edit->menuAction());
  QMenu* mark = edit->addMenu(QStringLiteral("Mark as missing"));
  Add(mark, QStringLiteral("Selected range"), A::Selectedrange1, &F::MarkRange);
  Add(mark, QStringLiteral("Land"), A::Land1, &F::MarkLand);
  Add(mark, QStringLiteral("Water"), A::Water1, &F::MarkWater);
  Add(edit, QStringLiteral("Fill DEM Holes"), A::FillDEMHoles1, &F::FillDEMHoles);
  Add(edit, QStringLiteral("Missing data to sea level"), A::Missingdatatosealevel1,
      &F::MissingToSeaLevel);
}

void TMapForm::BuildModifyMenu() {
  using F = TMapForm;
  QMenu* modify = menuBar_->addMenu(QStringLiteral("&Modify"));
  QMenu* area = modify->addMenu(QStringLiteral("Map area"));
  Add(area, QStringLiteral("Maximize"), A::Maximize1, &F::Maximize);
  Add(area, QStringLiteral("Custom image size"), A::Forcesize1, &F::CustomSize);
  Add(area, QStringLiteral("Zoom In"), A::Blowup2, &F::ZoomIn);
  Add(area, QStringLiteral("Zoom out"), A::Zoomout1, &F::ZoomOut);
  Add(area, QStringLiteral("Full DEM"), A::FullDEM1, &F::FullDEM);
  Add(area, QStringLiteral("1:1 view"), A::N11view1, &F::OneToOne);
  // The doubled ampersand shows as one; a single one would be taken as the mark of a keyboard
  // mnemonic.
  Add(area, QStringLiteral("Subset (graphical) && zoom"), A::Subsetgraphicalzoom1, &F::SubsetZoom);
  Add(area, QStringLiteral("Keyboard corners"), A::Keyboardcorners1, &F::KeyboardCorners);
  Add(area, QStringLiteral("Center display"), A::CenterDisplay1, nullptr);
  Add(area, QStringLiteral("Save"), A::SaveMapArea1, &F::SaveArea);
  Add(area, QStringLiteral("Restore"), A::RestoreMapArea1, &F::RestoreArea);
  Add(modify, QStringLiteral("Display Parameter"), A::DisplayParameter1, &F::DisplayParameterMenu);
  Add(modify, QStringLiteral("Grid"), A::Grid1, nullptr);
  QMenu* elev = modify->addMenu(QStringLiteral("Elevation"));
  // Registered so that the submenu can disappear together with its two items instead of opening
  // empty.
  Register(A::Elevation1, elev->menuAction());
  Add(elev, QStringLiteral("Colors"), A::Colors1, &F::ElevationColors);
  Add(elev, QStringLiteral("Expand color range"), A::Expandcolorrange1, &F::ExpandColorRange);
  Add(modify, QStringLiteral("Slope categories"), A::Slopecategories1, &F::SlopeCategoriesMenu);
  Add(modify, QStringLiteral("Contour"), A::Contour1, nullptr);
  Add(modify, QStringLiteral("Reflectance"), A::Reflectance1, &F::ReflectanceOptionsCmd);
  Add(modify, QStringLiteral("DEM/Image merge"), A::DEMImagemerge1, &F::IHSMerge);
  Add(modify, QStringLiteral("Force redraw"), A::Forceredraw1, &F::ForceRedraw);
}

// Overlay, Calculate, Cartography and Info.
void TMapForm::BuildOverlayAndCalculateMenus() {
  QMenu* overlay = menuBar_->addMenu(QStringLiteral("&Overlay"));
  Add(overlay, QStringLiteral("Contour"), A::OverlayContour1, nullptr);
  Add(overlay, QStringLiteral("Scale bar"), A::Scalebar1, nullptr);
  Add(overlay, QStringLiteral("DEM index file"), A::DEMindexfile1, nullptr);

  QMenu* calc = menuBar_->addMenu(QStringLiteral("&Calculate"));
  // The first pair is spelled out because the list's element type is deduced from it; the braced
  // entries after it have no type of their own. These commands have no slot, so Add leaves them
  // disabled.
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
  // Goes straight onto the menu bar as a single command, with no menu that drops down.
  Add(menuBar_, QStringLiteral("Info"), A::Info1, nullptr);
}

// The toolbar: the most used commands again, as pictures.
void TMapForm::BuildToolbar() {
  using F = TMapForm;
  // The buttons share slots with menu commands but have their own tMapAction names, so a narrow
  // window can hide a button while its menu item stays.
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
        // The index that finds the action in actions_ is also its tMapAction value, because Add
        // stores by int(action). The picture is chosen from that value, not from the caption.
        a->setIcon(ToolbarIcon(tMapAction(i)));
        // A tooltip does not treat the ampersand as a mnemonic mark, so "Subset && zoom" has to
        // become "Subset & zoom" here.
        a->setToolTip(QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&")));
      }
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// The right-click popup.
void TMapForm::BuildPopup() {
  using F = TMapForm;
  popup_ = new QMenu(this);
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

// Works from the current map type and the settings, so it has to run again after either changes;
// ForceRedraw does so after drawing. It sets visibility alone and leaves the enabled state to Add
// and to the commands that change it.
void TMapForm::RefreshVisibility() {
  const ProgramSettings& s = Settings();
  const int t = map_.MapType;
  auto show = [this](tMapAction name, bool on) {
    // Slots in actions_ start out null, so a name that was not added is passed over.
    if (QAction* a = Action(name)) a->setVisible(on);
  };
  const bool limited = s.ProgramMode == kProgramMGT || s.ProgramMode == kProgramMGTLimited;
  // Elevation types whose colours ElevationColors can set. The test is separate from
  // IsElevationMapType, which governs the colour range item, so one of the two items can show
  // without the other.
  const bool colours = t == kMapElevChroma || (t >= kMapElevGrey && t <= kMapElevChromaInterp) ||
                       t == kMapElevTerrainInterp || t == kMapElevIHS || t == kMapElevLandSea;
  show(A::Colors1, colours);
  show(A::Expandcolorrange1, IsElevationMapType(t));
  // The Elevation submenu only when one of its items applies.
  show(A::Elevation1, colours || IsElevationMapType(t));
  show(A::Slopecategories1, t == kMapSlope);
  show(A::Contour1, t == kMapContour);
  show(A::Reflectance1, t == kMapReflectance);
  // Needs both the menu setting and a program mode outside the two MGT ones; the Edit and
  // Cartography menus follow the same pattern.
  show(A::SaveDEM1, s.ConversionsMenu && !limited);
  show(A::Grayscalemap1, !limited);
  show(A::Subduebasemap1, !limited);
  show(A::Edit2, s.GeomorphometryMenu && !limited);
  show(A::Cartography1, s.CartographyMenu && !limited);
  show(A::Info1, !limited);
  show(A::Slope1, !limited);
  show(A::Offset1, s.ProgramMode == kProgramRegular);
  show(A::Loadimage1, s.ProgramMode == kProgramRegular);
  show(A::N11view1, s.ProgramMode == kProgramRegular);
  show(A::SaveMapArea1, s.ProgramMode == kProgramRegular);
  show(A::RestoreMapArea1, s.ProgramMode == kProgramRegular);
  show(A::Pointslope1, map_.DEMOnMap > 0 && s.MethodComparisonsMenu);
  // A shift is offered when the two datum codes differ; with equal codes there is nothing to shift
  // between.
  show(A::Datumshift1, s.PrimaryDatumCode != s.SecondaryDatumCode);
  // Printing is offered without a system printer too: the print dialog
  // then writes a PDF file.
  const bool viewer = ImageViewerAvailable();
  show(A::Editimage1, viewer);
  show(A::Editimage2, viewer);
  // Comes last and settles the toolbar buttons, which the rules above do not touch.
  ApplyToolbarWidthRules();
}

// Hides buttons in two steps: at 650 pixels the copy, grid and map parameter buttons are gone
// while save and edit remain, and below 600 those two go as well.
void TMapForm::ApplyToolbarWidthRules() {
  const int w = width();
  for (tMapAction name : {A::CopyButton, A::GridButton, A::MapParameterButton})
    if (QAction* a = Action(name)) a->setVisible(w >= 700);
  // The narrow-window rule also names a "New map window" button; this window
  // has no such command (one map window per DEM), so there is none to hide.
  if (QAction* a = Action(A::SaveImageButton)) a->setVisible(w >= 600);
  // Width alone is not enough here: the button also needs an image viewer, as the two Edit image
  // menu items do.
  if (QAction* a = Action(A::EditImageButton)) a->setVisible(w >= 600 && ImageViewerAvailable());
}

// Unlike the menu bar rules, these look at the merge mode too. A slope merge over an elevation map
// offers Slope categories and Max merge slope in the popup, although the Modify menu shows Slope
// categories for the slope map type alone.
void TMapForm::ShowPopupItems() {
  const int t = map_.MapType, m = map_.MergeMode;
  auto show = [this](tMapAction name, bool on) {
    if (QAction* a = Action(name)) a->setVisible(on);
  };
  show(A::Reflectanceoptions1, t == kMapReflectance || m == kMergeReflectance);
  show(A::Slopecategories2, t == kMapSlope || m == kMergeSlope);
  show(A::Elevationcolors1, IsElevationMapType(t));
  show(A::Contourinterval1, t == kMapContour);
  show(A::Maxmergeslope1, m == kMergeSlope);
  show(A::Mergecolors1, m == kMergeElevation || m == kMergeSlope);
  // Offered while a mouse mode is active, since AbortOperation does no more than return to idle.
  show(A::Abortcurrentoperation1, MouseMode() != kMouseIdle);
}

// Built on the first call and kept, so later calls return the same menu. The form is its parent
// and deletes it; callers must not.
QMenu* TMapForm::PrintPopup() {
  if (!printPopup_) {
    printPopup_ = new QMenu(this);
    printPopup_->addAction(QStringLiteral("Quick print current screen"), this, [this] { QuickPrint(*this); });
    printPopup_->addAction(QStringLiteral("Print preview && print to scale"), this, [this] { PrintPreview(*this); });
    printPopup_->addAction(QStringLiteral("Prepare Printer Image"), this, [this] { PreparePrinterImage(*this); });
  }
  return printPopup_;
}

// Opens at the pointer because the command can come from the menu or from the toolbar button. The
// call returns once the popup has closed.
void TMapForm::PrintMap() { PrintPopup()->exec(QCursor::pos()); }

void TMapForm::DisplayParameterMenu() {
  // The menu can live on the stack because exec blocks until it is closed, and the chosen action
  // runs before the menu goes out of scope.
  QMenu menu(this);
  menu.addAction(QStringLiteral("Elevation"), this, [this] { SetType(kMapElevChroma); });
  menu.addAction(QStringLiteral("Slope/cant"), this, [this] { SetType(kMapSlope); });
  menu.addAction(QStringLiteral("Reflectance"), this, [this] {
    // The dialog's answer is not consulted, so the type changes either way. Contour below differs:
    // declining its options leaves the map as it is.
    ReflectanceOptions();
    SetType(kMapReflectance);
  });
  menu.addAction(QStringLiteral("Contour"), this, [this] {
    if (!ContourOptions(map_, false)) return;
    SetType(kMapContour);
  });
  if (Settings().ProgramMode == kProgramRegular)
    menu.addAction(QStringLiteral("Blank"), this, [this] { SetType(kMapBlank); });
  // Indexed by merge mode, so the captions must stay in the numeric order of the modes. The loop
  // sets the order on screen, which puts "Remove merge" last.
  const char* merges[] = {"Remove merge", "DEM elev merge", "DEM slope merge", "DEM reflectance merge"};
  // The mode is captured by value, as the loop variable is gone by the time an item is picked.
  for (int mode : {kMergeElevation, kMergeSlope, kMergeReflectance, kMergeNone})
    menu.addAction(QLatin1String(merges[mode]), this, [this, mode] { SetMergeMode(mode); });
  menu.exec(QCursor::pos());
}

void TMapForm::SlopeCategoriesMenu() {
  QMenu menu(this);
  // From the second caption on, the position is the number stored in SlopeColouring, so picking
  // "&Rainbow" stores 3. Moving a caption would attach it to another colouring.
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

}  // namespace tv::gui
