// The map window's speed buttons, menus and map-area restore on Qt's
// offscreen platform: every button an icon with its command as tooltip and
// none in the toolbar's overflow at the default width, the Elevation
// submenu only where it applies, the reason given for a damaged map-area
// file, and the Print popup's items.
#include <QMenu>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/datum_tables.h"
#include "map/gui/map_form.h"
#include "map/gui/svg_icon.h"
#include "map/gui/toolbar_icons.h"
#include "map/map_area.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::TMapForm;
using tv::gui::tMapAction;

namespace {

int AddPlane() {
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  dem.DEMHeader.ColCount = 61;
  dem.DEMHeader.RowCount = 41;
  dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 30;
  dem.DEMHeader.SWCornerX = 500000;
  dem.DEMHeader.SWCornerY = 4000000;
  dem.DEMHeader.UTMZone = 11;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMName = "PLANE";
  dem.AllocateGrid();
  // Rises 1 m per column and 2 m per row, so the corners run from 100 m to 240 m (100 + 60 + 2 ×
  // 40) and the surface slopes in both directions.
  for (int c = 0; c < 61; ++c)
    for (int r = 0; r < 41; ++r) dem.SetZ(c, r, std::int16_t(100 + c + 2 * r));
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return slot;
}

}  // namespace

// Each test opens its own plane through AddPlane; init and cleanup give it new folders and default
// settings, while the scripted session is shared by all tests.
class MapWindowCommandsTest : public QObject {
  Q_OBJECT
private:
  tvtest::FreshHome* home_ = nullptr;
  tvtest::TempDir* dir_ = nullptr;
  tv::ScriptedSession script_;

private slots:
  void init() {
    home_ = new tvtest::FreshHome;
    dir_ = new tvtest::TempDir;
    tv::ResetSettings(false);
    tv::Settings().DefaultUTMZone = 11;
    tv::LoadDatumTables("", "");
    tv::SetSessionLogFile(dir_->File("session.log"));
    tv::SetSession(&script_);
  }
  void cleanup() {
    tv::CloseAllDEMs(true);
    QApplication::processEvents();
    // Detached only after the DEMs are closed and pending events handled, since either may still
    // report to the session.
    tv::SetSession(nullptr);
    tv::SetSessionLogFile("");
    delete dir_;
    delete home_;
  }

  void speedButtonsAreIconsThatAllFitAtTheDefaultWidth() {
    const int slot = AddPlane();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapReflectance, false, "");
    form.show();
    // Pins the default, because the button counts expected below hold for this width.
    QCOMPARE(tv::Settings().DefaultMapWidth, 640);
    form.resize(tv::Settings().DefaultMapWidth, 400);
    // Lets the toolbar lay itself out at the new width before the button positions are read.
    QApplication::processEvents();
    QToolBar* bar = form.ToolBar();
    QCOMPARE(bar->iconSize(), QSize(24, 24));
    int shown = 0;
    // Icon, icon size and tooltip are checked for hidden actions too; only the checks on placement
    // are limited to visible ones.
    for (QAction* a : bar->actions()) {
      const QString name = a->objectName();
      QVERIFY2(!a->icon().isNull(), qPrintable(name));
      QVERIFY2(a->icon().availableSizes().contains(QSize(24, 24)), qPrintable(name));
      // A doubled ampersand is the menu escape for a literal one. A tooltip shows its text as it
      // stands, so "Subset && zoom" has to arrive as "Subset & zoom".
      QVERIFY2(!a->toolTip().isEmpty() && !a->toolTip().contains(QStringLiteral("&&")), qPrintable(name));
      if (!a->isVisible()) continue;  // the narrow-window rule
      ++shown;
      // An action can be visible while its button is not: Qt hides the buttons that do not fit and
      // moves them to the extension menu.
      QWidget* button = bar->widgetForAction(a);
      QVERIFY2(button && button->isVisible(), qPrintable(name + " is in the overflow"));
      // right() is the last pixel inside the button, so it must be strictly less than the bar's
      // width.
      QVERIFY2(button->geometry().right() < bar->width(), qPrintable(name));
    }
    // Edit image is offered only where a desktop image viewer is found.
    const bool viewer = !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
    // The exact count also catches a button that was hidden by mistake, which the loop would
    // simply skip.
    QCOMPARE(shown, viewer ? 11 : 10);
    // This is the object name Qt gives its own overflow button. It may not exist at all, which is
    // as good as hidden.
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(!more || !more->isVisible());
    QCOMPARE(form.Action(tMapAction::SubsetZoomButton)->toolTip(), QStringLiteral("Subset & zoom"));
    QCOMPARE(form.Action(tMapAction::PrintButton)->toolTip(), QStringLiteral("Print"));
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"))
      form.grab().save(QString::fromUtf8(dir) + QStringLiteral("/map-toolbar.png"));
  }

  void everyPictureIsWellFormedAndDrawsSomething() {
    for (int i = 0; i < tv::gui::kMapActionCount; ++i) {
      const QString svg = tv::gui::ToolbarIconSvg(tMapAction(i));
      // Not every action has a picture; those with an empty one are passed over.
      if (svg.isEmpty()) continue;
      QImage image;
      QVERIFY2(tv::gui::RenderSvgIcon(svg, 24, image), tv::gui::MapActionName(tMapAction(i)));
      // Counts pixels that are not fully transparent. The icon has 24 × 24 = 576, so more than 60
      // means about a tenth is drawn, enough to tell a picture from a blank or a stray line.
      int inked = 0;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) inked += qAlpha(image.pixel(x, y)) > 0;
      QVERIFY2(inked > 60, tv::gui::MapActionName(tMapAction(i)));
    }
    QImage broken;
    // Markup that breaks off in the middle of a tag must be reported as a failure.
    QVERIFY(!tv::gui::RenderSvgIcon(QStringLiteral("<svg><rect"), 24, broken));
  }

  void theElevationSubmenuOnlyWhereItsItemsApply() {
    const int slot = AddPlane();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapReflectance, false, "");
    QAction* elevation = form.Action(tMapAction::Elevation1);
    QVERIFY(!elevation->isVisible());
    // Changing the type alone is not enough: the menu is checked after a redraw, here and again
    // for the slope map, where the submenu must disappear once more.
    form.MapDraw().MapType = tv::kMapElevChroma;
    form.DrawColoredMap();
    QVERIFY(elevation->isVisible());
    QVERIFY(form.Action(tMapAction::Colors1)->isVisible());
    form.MapDraw().MapType = tv::kMapSlope;
    form.DrawColoredMap();
    QVERIFY(!elevation->isVisible());
  }

  void restoringADamagedMapAreaSaysWhy() {
    const int slot = AddPlane();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapReflectance, false, "");
    // A copy taken before any restore, used both as the reference for an unchanged map and as the
    // base for the test records.
    const tv::tMapView before = form.MapDraw().View();
    const std::string shortFile = dir_->File("SHORT.DMP"), offGrid = dir_->File("OFF.DMP"),
                      missing = dir_->File("GONE.DMP");
    tvtest::WriteFile(shortFile, std::string(40, 'x'));
    tv::tMapView v = before;
    // Only this field is wrong. The record keeps its proper length and the right DEM name, so the
    // refusal has to come from the grid check.
    v.GridColMax = 200;  // the DEM has 61 columns
    auto record = tv::EncodeMapArea("PLANE", v);
    tvtest::WriteFile(offGrid, std::string(record.begin(), record.end()));
    const struct {
      std::string path, says;
    } cases[] = {
        {shortFile, "The map area file " + shortFile + " holds 40 bytes; a map area record has 157"},
        {offGrid, "The map area in " + offGrid +
                      " does not lie on the grid of DEM PLANE (columns 0 to 60, rows 0 to 40); the map is unchanged"},
        {missing, "Cannot read the map area file " + missing},
    };
    for (const auto& c : cases) {
      // The answers are queued first, because the file prompt and the message both come up while
      // the action is being triggered.
      script_.ExpectOpenFile("Open map area", c.path).ExpectInfo(c.says);
      form.Action(tMapAction::RestoreMapArea1)->trigger();
      // Fails if a scripted prompt or message never appeared, so a silent refusal is caught as
      // well.
      QVERIFY2(script_.Done(), script_.Remaining().c_str());
      QCOMPARE(form.MapDraw().View().GridColMax, before.GridColMax);
    }
    // Another DEM's area names the DEM, once.
    auto other = tv::EncodeMapArea("OTHER", before);
    // Overwrites the earlier file; despite the variable's name, its contents now lie on the grid.
    tvtest::WriteFile(offGrid, std::string(other.begin(), other.end()));
    script_.ExpectOpenFile("Open map area", offGrid).ExpectInfo("Map area goes with DEM OTHER");
    form.Action(tMapAction::RestoreMapArea1)->trigger();
    QVERIFY2(script_.Done(), script_.Remaining().c_str());
  }

  void thePrintPopupOffersPrintPreviewAndPrintToScale() {
    const int slot = AddPlane();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapReflectance, false, "");
    QStringList items;
    // Menu texts double a literal ampersand, so this is undone before comparing. The comparison
    // covers the order of the items as well as their wording.
    for (QAction* a : form.PrintPopup()->actions()) items << QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    QCOMPARE(items, QStringList({QStringLiteral("Quick print current screen"),
                                 QStringLiteral("Print preview & print to scale"),
                                 QStringLiteral("Prepare Printer Image")}));
  }
};

QTEST_MAIN(MapWindowCommandsTest)
#include "map_window_commands_test.moc"
