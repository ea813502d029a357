// Moving around a map window on Qt's offscreen platform: the wheel zooms
// about the pointer, a drag pans, arrow keys move the readout pointer, a
// resized window is filled again, the two-point tools read out live, and
// heights near zero read as plain decimals.
#include <QAction>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QtTest>
#include <cmath>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/datum_tables.h"
#include "map/gui/map_form.h"
#include "map/gui/map_tools_gui.h"
#include "map/map_readout.h"
#include "map/overlay_options.h"
#include "shell/gui/qt_session.h"
#include "../../shell/gui/modal_helper.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::TMapForm;
using A = tv::gui::tMapAction;

namespace {

// 201 × 151 UTM cells of 30 m in zone 11, rising 1 m per column.
int AddRamp() {
  // NewDEMSlot is handed slot by reference, and that same variable is returned for SetUpDEMMap to
  // open.
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  dem.DEMHeader.ColCount = 201;
  dem.DEMHeader.RowCount = 151;
  dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 30;
  dem.DEMHeader.SWCornerX = 500000;
  dem.DEMHeader.SWCornerY = 4000000;
  dem.DEMHeader.UTMZone = 11;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMName = "RAMP";
  dem.AllocateGrid();
  // Height depends on the column alone, from 100 m in column 0 to 300 m in column 200. The live
  // measuring test relies on this: column 70 reads 170 m, and going from column 40 to 70 rises 30
  // m.
  for (int c = 0; c < 201; ++c)
    for (int r = 0; r < 151; ++r) dem.SetZ(c, r, std::int16_t(100 + c));
  // Runs after the fill, because extremes taken any earlier would not reflect these heights.
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return slot;
}

// Delivers the event synchronously, so the widget's handler has finished when this returns and a
// test can read the map at once. In Qt, button is the one that changed and buttons are those held
// after the event: a move passes NoButton with the held button, a release passes the button with
// none held.
void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The angle is in eighths of a degree, so 120 is one notch of an ordinary wheel. The pixel delta
// stays empty, which leaves the angle as the only scroll amount.
void Wheel(QWidget* w, QPoint p, int angle) {
  QWheelEvent e(QPointF(p), w->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, angle), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

struct GridPos {
  double col = 0, row = 0;
};
// Converts a widget pixel to a fractional column and row under the current zoom, so calls before
// and after a gesture can be compared. If ScreenToGrid gives no value, a default grid point is
// used.
GridPos Under(const TMapForm& form, QPoint p) {
  GridPos g;
  const tv::tGridPoint under = const_cast<TMapForm&>(form)
                                   .MapDraw()
                                   .ScreenToGrid({double(p.x()), double(p.y())})
                                   .value_or(tv::tGridPoint{});
  g.col = under.column;
  g.row = under.row;
  return g;
}

}  // namespace

// QtTest runs init before and cleanup after each test function, and again for each data row, so
// every run opens its own DEM and form. The session object is a plain member and lives across all
// of them.
class MapNavigationTest : public QObject {
  Q_OBJECT
private:
  // This and dir_ are owned here: created in init, deleted in cleanup, and so valid for a single
  // test run.
  tvtest::FreshHome* home_ = nullptr;
  tvtest::TempDir* dir_ = nullptr;
  // Stands in for the user interface session. Tests read the status texts the form reports from
  // its statusPanels: panel 1 for position and elevation, panel 3 for measuring.
  tv::ScriptedSession script_;

  // Adds a new ramp DEM on each call. Events are processed after show() so that pending layout and
  // resize work is done before a test takes pixel positions from the map.
  void Open(TMapForm& form) {
    form.SetUpDEMMap(AddRamp(), tv::kMapElevChroma, true, "");
    form.show();
    QApplication::processEvents();
  }

private slots:
  void init() {
    home_ = new tvtest::FreshHome;
    dir_ = new tvtest::TempDir;
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::Settings().DefaultUTMZone = 11;
    tv::LoadDatumTables("", "");
    // Needs dir_ to exist already, since the log is written inside that folder.
    tv::SetSessionLogFile(dir_->File("session.log"));
    tv::SetSession(&script_);
  }
  void cleanup() {
    // The DEMs are closed and pending events handled while the scripted session is still
    // installed. The session and log path are then detached before the folder holding the log is
    // deleted.
    tv::CloseAllDEMs(true);
    QApplication::processEvents();
    tv::SetSession(nullptr);
    tv::SetSessionLogFile("");
    delete dir_;
    delete home_;
  }

  void wheelZoomsAboutThePointer() {
    TMapForm form;
    Open(form);
    // A reference to the form's own map, so later reads see the new extent; the starting spans are
    // copied into plain numbers for that reason.
    const tv::tMapDraw& map = form.MapDraw();
    const double width0 = map.GridColMax - map.GridColMin, height0 = map.GridRowMax - map.GridRowMin;
    // Deliberately off centre, and by different fractions across and down: a zoom about the middle
    // of the map would move the ground under this point.
    const QPoint p(map.LeftMargin + map.MapWidth / 3, map.MapHeight / 4);
    const GridPos before = Under(form, p);
    Wheel(form.ImageWidget(), p, 120);
    QVERIFY(std::fabs((map.GridColMax - map.GridColMin) - width0 / 2) < 0.01);
    QVERIFY(std::fabs((map.GridRowMax - map.GridRowMin) - height0 / 2) < 0.01);
    // The tolerance below is one screen pixel expressed in columns or rows, taken at the new,
    // closer zoom.
    const GridPos after = Under(form, p);
    // The ground under the pointer stays there (to a pixel).
    QVERIFY(std::fabs(after.col - before.col) <= 1 / map.PixelsPerCol);
    QVERIFY(std::fabs(after.row - before.row) <= 1 / map.PixelsPerRow);
    for (A name : {A::UndoSubset, A::FullDEM1, A::CenterDisplay1})
      QVERIFY(form.Action(name)->isEnabled());

    // Out again: back to the whole grid, and no further.
    Wheel(form.ImageWidget(), p, -120);
    QVERIFY(std::fabs((map.GridColMax - map.GridColMin) - width0) < 0.01);
    // The whole grid is already shown, so this notch must change nothing; without a limit the span
    // would double again.
    Wheel(form.ImageWidget(), p, -120);
    QVERIFY(std::fabs((map.GridColMax - map.GridColMin) - width0) < 0.01);
    QCOMPARE(map.GridColMin, 0.0);
  }

  // Left button in the default mode and middle button in any mode: the
  // ground under the press ends up under the release.
  void dragPans_data() {
    // The column names must match those fetched in dragPans. Button and mode travel as int and are
    // converted back there.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::newRow("left, idle") << int(Qt::LeftButton) << int(tv::gui::kMouseIdle);
    QTest::newRow("middle, idle") << int(Qt::MiddleButton) << int(tv::gui::kMouseIdle);
    // Mode 2 is the distance tool waiting for its first point; it turns to 3 once that point is
    // set.
    QTest::newRow("middle, distance tool") << int(Qt::MiddleButton) << 2;
  }
  void dragPans() {
    QFETCH(int, button);
    QFETCH(int, mode);
    TMapForm form;
    Open(form);
    const tv::tMapDraw& map = form.MapDraw();
    const QPoint centre(map.LeftMargin + map.MapWidth / 2, map.MapHeight / 2);
    // Two notches halve the span twice. At full extent the grid's edges would stop the map from
    // following the drag.
    Wheel(form.ImageWidget(), centre, 240);  // a quarter of the grid each way
    tv::gui::SetMouseMode(mode);
    // Moves 30 pixels right and 20 up, so swapped axes or a wrong sign would show up in the
    // comparison.
    const QPoint from(centre), to(centre + QPoint(30, -20));
    const GridPos grabbed = Under(form, from);
    const auto b = Qt::MouseButton(button);
    Send(form.ImageWidget(), QEvent::MouseButtonPress, from, b, b);
    Send(form.ImageWidget(), QEvent::MouseMove, to, Qt::NoButton, b);
    Send(form.ImageWidget(), QEvent::MouseButtonRelease, to, b, Qt::NoButton);
    const GridPos now = Under(form, to);
    QVERIFY2(std::fabs(now.col - grabbed.col) <= 1 / map.PixelsPerCol,
             qPrintable(QString("%1 vs %2").arg(now.col).arg(grabbed.col)));
    QVERIFY(std::fabs(now.row - grabbed.row) <= 1 / map.PixelsPerRow);
    // Panning must not disturb the tool in use: the distance tool has to be still waiting for its
    // first point.
    QCOMPARE(tv::gui::MouseMode(), mode);
    // The mouse mode is global rather than part of the form, so it is put back for the tests that
    // follow.
    tv::gui::SetMouseMode(tv::gui::kMouseIdle);
  }

  // Dragging far past the edge stops with the grid's edge at the map's.
  void panStopsAtTheGridEdge() {
    TMapForm form;
    Open(form);
    const tv::tMapDraw& map = form.MapDraw();
    const QPoint centre(map.LeftMargin + map.MapWidth / 2, map.MapHeight / 2);
    Wheel(form.ImageWidget(), centre, 120);
    const double width = map.GridColMax - map.GridColMin;
    Send(form.ImageWidget(), QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    // No move event precedes this, so the release alone has to carry the pan. Its position lies
    // far outside the widget, which works because the event is sent directly.
    Send(form.ImageWidget(), QEvent::MouseButtonRelease, centre + QPoint(5000, 0), Qt::LeftButton,
         Qt::NoButton);
    // The map has to slide up to column 0 and keep its span; cutting off the left side instead
    // would narrow it.
    QCOMPARE(map.GridColMin, 0.0);
    QVERIFY(std::fabs((map.GridColMax - map.GridColMin) - width) < 0.01);
  }

  void arrowKeysMoveTheReadoutPointer() {
    TMapForm form;
    Open(form);
    const tv::tMapDraw& map = form.MapDraw();
    const QPoint p(map.LeftMargin + 40, 30);
    // Gives the arrow keys a known starting pixel.
    Send(form.ImageWidget(), QEvent::MouseMove, p);
    struct Case {
      Qt::Key key;
      QPoint step;
    } cases[] = {{Qt::Key_Right, {1, 0}}, {Qt::Key_Down, {0, 1}}, {Qt::Key_Left, {-1, 0}},
                 {Qt::Key_Up, {0, -1}}, {Qt::Key_PageDown, {1, 1}}, {Qt::Key_Home, {-1, -1}}};
    // The steps add up. Right, Down, Left and Up trace a small square back to p; PageDown then
    // moves one pixel diagonally down and right, and Home undoes it.
    QPoint at = p;
    for (const Case& c : cases) {
      at += c.step;
      QTest::keyClick(form.ImageWidget(), c.key);
      // The expected text is computed afresh from the tracked pixel, so a key that moved the wrong
      // way or not at all gives a different position.
      QCOMPARE(QString::fromStdString(script_.statusPanels[1]),
               QString::fromStdString(tv::MapReadout(map, at.x(), at.y()).position));
    }
  }

  void resizingTheWindowRefitsTheMap() {
    TMapForm form;
    Open(form);
    const int width0 = form.MapDraw().MapWidth;
    // Wider by 240 pixels, of which the left margin keeps its share.
    form.resize(form.width() + 240, form.height() + 160);
    QApplication::processEvents();
    QVERIFY2(form.MapDraw().MapWidth > width0 + 120,
             qPrintable(QString("%1 -> %2").arg(width0).arg(form.MapDraw().MapWidth)));
    // Picture and widget must agree in width, so that a mouse position is also a picture position.
    QCOMPARE(form.ImageWidget()->width(), form.ImageWidget()->Image().width());
  }

  void centerDisplayAfterSubsetZoom() {
    TMapForm form;
    Open(form);
    // With the whole grid in view there is nothing to centre, so the command starts disabled.
    QVERIFY(!form.Action(A::CenterDisplay1)->isEnabled());
    form.Action(A::Subsetgraphicalzoom1)->trigger();
    const tv::tMapDraw& map = form.MapDraw();
    const QPoint a(map.LeftMargin + 20, 20), b(map.LeftMargin + 120, 90);
    Send(form.ImageWidget(), QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    Send(form.ImageWidget(), QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    Send(form.ImageWidget(), QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    // The full ramp spans columns 0 to 200, so anything less proves that the dragged box was
    // applied.
    QVERIFY(map.GridColMax - map.GridColMin < 200);
    QVERIFY(form.Action(A::CenterDisplay1)->isEnabled());
  }

  // Distance tool after its first point: 30 columns east is 900 m at a
  // grid bearing of 90° and rises 30 m (3.33 %).
  void liveMeasuringReadout() {
    TMapForm form;
    Open(form);
    tv::tMapDraw& map = form.MapDraw();
    // At one pixel per cell the two grid points fall on whole pixels, so rounding cannot disturb
    // the exact 900.0 m expected below.
    QVERIFY(map.OneToOne());
    form.DrawColoredMap();
    form.Action(A::DistanceButton)->trigger();
    const tv::tPoint start = map.GridToScreen({40, 70}), end = map.GridToScreen({70, 70});
    const int x1 = start.x, y1 = start.y, x2 = end.x, y2 = end.y;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(x1, y1),
                    form.ImageWidget()->mapToGlobal(QPointF(x1, y1)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(form.ImageWidget(), &dbl);
    QCOMPARE(tv::gui::MouseMode(), 3);
    Send(form.ImageWidget(), QEvent::MouseMove, QPoint(x2, y2));
    // The status text holds the degree sign as the single byte B0, which is not valid UTF-8 by
    // itself; fromStdString would garble it.
    const QString live = QString::fromLatin1(script_.statusPanels[3].c_str());
    QVERIFY2(live.contains(QLatin1String("Distance 900.0 m")), qPrintable(live));
    QVERIFY2(live.contains(QString::fromLatin1("Bearing 90.0\xB0")), qPrintable(live));
    QVERIFY2(live.contains(QLatin1String("Slope 3.33%")), qPrintable(live));
    // The elevation readout goes on in its own panel.
    QVERIFY(script_.statusPanels[1].find(" z=170.0 m") != std::string::npos);

    // Idle again: panel 3 no longer measures.
    form.Action(A::Abortcurrentoperation1)->trigger();
    Send(form.ImageWidget(), QEvent::MouseMove, QPoint(x1, y1));
    QVERIFY(script_.statusPanels[3].find("Distance") == std::string::npos);
  }

  // "Edit image" is offered only where the desktop's viewer can be reached.
  void editImageNeedsADesktopViewer() {
    // PATH belongs to the whole process, so it is kept here and restored after the loop.
    const QByteArray path = qgetenv("PATH");
    const std::string bin = dir_->File("bin/");
    QDir().mkpath(QString::fromStdString(bin));
    tvtest::WriteFile(bin + "xdg-open", "#!/bin/sh\nexit 0\n");
    // The execute permission matters: a search for programs passes over a plain file of the right
    // name.
    QFile::setPermissions(QString::fromStdString(bin + "xdg-open"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (bool present : {true, false}) {
      // PATH is reduced to one folder, so an xdg-open installed on the machine cannot be found.
      // The second folder is never created. The form is built afterwards, under the changed PATH.
      qputenv("PATH", QByteArray::fromStdString(present ? bin : dir_->File("nothing/")));
      TMapForm form;
      Open(form);
      form.resize(800, 600);
      form.DrawColoredMap();
      QCOMPARE(form.Action(A::Editimage1)->isVisible(), present);
      QCOMPARE(form.Action(A::Editimage2)->isVisible(), present);
      QCOMPARE(form.Action(A::EditImageButton)->isVisible(), present);
    }
    qputenv("PATH", path);
  }

  // The contour dialog names the unit of its interval (the stored unit the
  // contours are traced in) and offers no labels, which are not drawn.
  void contourDialogNamesItsUnit() {
    TMapForm form;
    Open(form);
    tv::gui::RegisterOverlayDialogs();
    tv::gui::QtSession qt;
    // The real Qt session takes over so that an actual dialog opens. It is local to this test, so
    // the previous session must be back in place before it is destroyed.
    tv::SessionServices* previous = tv::SetSession(&qt);
    QString caption;
    // Starts as true so that a missing check box also fails the test: the box has to be found and
    // be hidden.
    bool labelShown = true;
    // Must be set up before ContourOptions is called, because that call does not return until the
    // modal dialog is closed.
    tvtest::WhenModal([&](QWidget* w) {
      for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text().startsWith(QLatin1String("Contour Interval"))) caption = l->text();
      for (QCheckBox* b : w->findChildren<QCheckBox*>())
        if (b->text() == QLatin1String("Label contours")) labelShown = b->isVisible();
      if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"))
        w->grab().save(QString::fromUtf8(dir) + QStringLiteral("/contour-dialog.png"));
      // Closes the dialog as a cancel, which ends the wait and makes ContourOptions return false.
      static_cast<QDialog*>(w)->reject();
    });
    QVERIFY(!tv::ContourOptions(form.MapDraw(), false));
    tv::SetSession(previous);
    QCOMPARE(caption, QStringLiteral("Contour Interval (meters)"));
    QVERIFY(!labelShown);
  }

  void nearZeroHeights_data() {
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("text");
    // The number fills five characters in every row. Heights of a centimetre or two get two
    // decimals, while exact zero and 134 m get one.
    QTest::newRow("1 cm") << 0.01 << " z= 0.01 m";
    QTest::newRow("-2 cm") << -0.02 << " z=-0.02 m";
    QTest::newRow("zero") << 0.0 << " z=  0.0 m";
    QTest::newRow("134 m") << 134.0 << " z=134.0 m";
  }
  void nearZeroHeights() {
    QFETCH(double, z);
    QFETCH(QString, text);
    TMapForm form;
    Open(form);
    // The height is passed in directly, since the ramp itself never goes below 100 m.
    QCOMPARE(QString::fromStdString(tv::ElevationReadoutText(form.MapDraw(), z)), text);
  }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(MapNavigationTest)
#include "map_navigation_test.moc"
