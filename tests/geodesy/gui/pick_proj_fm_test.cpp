// "Select Map Projection Parameters" and the state-plane picker on screen.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

#include "geodesy/gui/geodesy_dialogs.h"
#include "geodesy/gui/pick_proj_fm.h"
#include "geodesy/map_projection.h"
#include "geodesy/projection_picker.h"
#include "geodesy/state_plane.h"
#include "shell/gui/modal_helper.h"
#include "shell/gui/qt_session.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::TPickProjFm;

// Covers the projection window on its own, the dialog its corner button opens, and the full path
// through PickMapProjection, where choosing a state plane type leads on to a second window.
class PickProjFmTest : public QObject {
  Q_OBJECT
  tvtest::FreshHome* home_ = nullptr;

private slots:
  void initTestCase() {
    home_ = new tvtest::FreshHome;
    tv::gui::RegisterGeodesyDialogs();
  }
  void cleanupTestCase() { delete home_; }

  void listsTheTypesWithTheirMarksAndEnablesByType() {
    tv::tMapProjection p;
    TPickProjFm dlg(tv::ProjectionPickerFields(p.rec, false));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Select Map Projection Parameters"));
    // The position in this list is also the type number: choosing entry 19 further down gives
    // rec.type 19. Inserting or reordering entries would change what a choice means.
    QCOMPARE(dlg.TypeList()->count(), 21);
    QCOMPARE(dlg.TypeList()->itemText(1), QStringLiteral("Cassini (broken)"));
    QCOMPARE(dlg.TypeList()->itemText(10),
             QStringLiteral("Polar Stereographic (ellipse) (not yet supported)"));
    auto* model = qobject_cast<QStandardItemModel*>(dlg.TypeList()->model());
    // A type that cannot be chosen keeps its place in the list, so the numbering holds, and only
    // its item is disabled. That flag is found on the model, not on the combo box.
    QVERIFY(!model->item(12)->isEnabled());
    QVERIFY(model->item(14)->isEnabled());
    QCOMPARE(dlg.DatumList()->count(), 7);
    // The boxes follow the type of the projection passed in, here a default one that uses standard
    // parallels and no UTM zone.
    QVERIFY(dlg.Edit("Lower standard parallel")->isEnabled());
    QVERIFY(!dlg.Edit("UTM Zone")->isEnabled());
    QVERIFY(!dlg.OutlineButton()->isEnabled());  // no vector controls asked for
    QVERIFY(dlg.NWCornerLabel()->text().startsWith(QStringLiteral("NW corner of map:  ")));

    // UTM: the preset from the settings' zone lands in the boxes.
    tv::Settings().DefaultUTMZone = 18;
    dlg.TypeList()->setCurrentIndex(14);
    // Qt sends activated only when a user makes the choice, not for setCurrentIndex, so the test
    // sends it by hand to trigger the presets.
    emit dlg.TypeList()->activated(14);
    QVERIFY(dlg.Edit("UTM Zone")->isEnabled());
    QVERIFY(!dlg.Edit("Central meridian")->isEnabled());
    QCOMPARE(dlg.Edit("UTM Zone")->text(), QStringLiteral("18"));
    // Derived from the zone, 6 * 18 - 183 = -75, and shown in a box that stays disabled for UTM.
    QCOMPARE(dlg.Edit("Central meridian")->text(), QStringLiteral("-75"));
  }

  void nwCornerGoesThroughTheLatLongDialog() {
    tv::ScriptedSession script;
    // The corner button asks through the current session, so the script can stand in for the
    // window. The choice text must match in full, including the blank that ends "W (-) ".
    script.ExpectDialog("Latitude/Longitude", {{"Lat deg", "50"}, {"Lat min", "0"}, {"Lat sec", "0"},
                                               {"Latitude", "N (+)"}, {"Long deg", "10"},
                                               {"Long min", "30"}, {"Long sec", "0"},
                                               {"Longitude", "W (-) "}});
    tv::ScopedSession scope(script);
    tv::tMapProjection p;
    TPickProjFm dlg(tv::ProjectionPickerFields(p.rec, true));
    QTest::mouseClick(dlg.NWCornerButton(), Qt::LeftButton);
    QVERIFY(script.Done());
    std::vector<tv::DialogField> fields;
    dlg.WriteFields(fields);
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, "NW lat")), QStringLiteral("50"));
    // 10 degrees 30 minutes is 10 + 30 / 60 = 10.5, and west makes it negative.
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, "NW long")), QStringLiteral("-10.5"));
  }

  void pickThroughTheWindowsWithTheQtSession() {
    tv::gui::QtSession session;
    tv::ScopedSession scope(session);
    // The second window opens only after the first is closed with OK, inside the same
    // PickMapProjection call, so the handlers must stand in this order.
    tvtest::WhenModalSequence({
        [](QWidget* w) {
          auto* dlg = qobject_cast<TPickProjFm*>(w);
          QVERIFY(dlg);
          dlg->TypeList()->setCurrentIndex(19);
          emit dlg->TypeList()->activated(19);
          QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        },
        [](QWidget* w) {
          auto* grid = qobject_cast<tv::gui::TPickStatePlane*>(w);
          QVERIFY(grid);
          // The title shows that type 19 led to the list of Transverse Mercator zones.
          QCOMPARE(grid->windowTitle(),
                   QStringLiteral("State Plane Coordinate System (Transverse Mercator, NAD83)"));
          QVERIFY(grid->Grid()->rowCount() > 50);
          // Rows count from 0, so this is the second one.
          grid->Grid()->selectRow(1);
          QTest::mouseClick(grid->OkButton(), Qt::LeftButton);
        },
    });
    tv::tMapProjection p;
    QVERIFY(tv::PickMapProjection(p, false));
    // Runs before the projection is asked whether it is usable and before its constants are read.
    p.SetUp(640, 480);
    QCOMPARE(int(p.rec.type), 19);
    QVERIFY(p.Usable());
    // The scale factor is 1 - 1 / 15000, written with nine decimals.
    QCOMPARE(p.Constants().tm.k0, 0.999933333);  // the second row: Alabama West
  }
};

QTEST_MAIN(PickProjFmTest)
#include "pick_proj_fm_test.moc"
