// "Pick Projection Parameters" as EditUTMZoneAndDatum shows it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "geodesy/datum.h"
#include "geodesy/datum_tables.h"
#include "geodesy/gui/geodesy_dialogs.h"
#include "geodesy/gui/pick_datum_params.h"
#include "geodesy/projection_params.h"
#include "shell/gui/modal_helper.h"
#include "shell/gui/qt_session.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::TPickDatumParams;

// Tests the window in three settings: built directly from a field list, with a scripted session
// answering the picker it opens, and shown by EditUTMZoneAndDatum under a real Qt session.
class PickDatumParamsTest : public QObject {
  Q_OBJECT
  tvtest::FreshHome* home_ = nullptr;

private slots:
  void initTestCase() {
    home_ = new tvtest::FreshHome;
    tv::LoadDatumTables(std::string(TOLVANE_SOURCE_DIR) + "/data/GT_datum.dat",
                        std::string(TOLVANE_SOURCE_DIR) + "/data/GT_ellip.dat");
    tv::gui::RegisterGeodesyDialogs();
  }
  void cleanupTestCase() { delete home_; }

  void showsTheFieldsAndTheZoneSpan() {
    // The field list is the window's whole input, and WriteFields later puts the choices back into
    // such a list under the same names.
    std::vector<tv::DialogField> fields = {
        {"Datum", "NAS-C"}, {"UTM Zone", "18"}, {"Hemisphere", "Northern"}};
    TPickDatumParams dlg(fields);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Pick Projection Parameters"));
    // The button shows the name looked up in the datum table, not the code from the field.
    QCOMPARE(dlg.DatumButton()->text(), QStringLiteral("NORTH AMERICAN 1927, CONUS"));
    QCOMPARE(dlg.ZoneEdit()->text(), QStringLiteral("18"));
    // The central meridian is 6 * 18 - 183 = -75, and the zone reaches 3 degrees to either side.
    // For zone 34 it is 21, giving 18 to 24.
    QCOMPARE(dlg.SpanLabel()->text(), QString::fromUtf8("-78 to -72\u00B0"));
    QVERIFY(dlg.Northern()->isChecked());
    // Without clearing, the typed digits would join the 18 already there.
    dlg.ZoneEdit()->clear();
    QTest::keyClicks(dlg.ZoneEdit(), "34");
    QCOMPARE(dlg.SpanLabel()->text(), QString::fromUtf8("18 to 24\u00B0"));
  }

  void datumButtonRunsThePicker() {
    const auto items = tv::DatumPickList();
    int pur = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].rfind("PUR ", 0) == 0) pur = int(i) + 1;
    QVERIFY(pur > 0);
    tv::ScriptedSession script;
    script.ExpectPick("map", pur);
    tv::ScopedSession scope(script);
    std::vector<tv::DialogField> fields = {
        {"Datum", "WGS84"}, {"UTM Zone", "18"}, {"Hemisphere", "Southern"}};
    TPickDatumParams dlg(fields);
    QVERIFY(dlg.Southern()->isChecked());
    // The click asks the current session for a pick, and the script answers it without opening a
    // window.
    QTest::mouseClick(dlg.DatumButton(), Qt::LeftButton);
    QVERIFY(script.Done());
    QCOMPARE(dlg.DatumButton()->text(), QStringLiteral("PUERTO RICO & VIRGIN IS."));
    dlg.WriteFields(fields);
    // The field carries the code although the button shows the name.
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, "Datum")), QStringLiteral("PUR"));
  }

  void editUTMZoneAndDatumThroughTheWindow() {
    tv::gui::QtSession session;
    // Declared after the session, so it is destroyed first and the session is still alive when the
    // previous one is put back.
    tv::ScopedSession scope(session);
    tvtest::WhenModal([](QWidget* w) {
      auto* dlg = qobject_cast<TPickDatumParams*>(w);
      QVERIFY(dlg);
      // Blanks are dropped wherever they stand, so this reads as zone 33.
      dlg->ZoneEdit()->setText(" 3 3");
      dlg->Southern()->setChecked(true);
      QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    char hemisphere = 'N';
    int zone = 18;
    std::string code = "NAS-C";
    tv::EditUTMZoneAndDatum(hemisphere, zone, code);
    QCOMPARE(hemisphere, 'S');
    QCOMPARE(zone, 33);
    // The datum button was not pressed, so the code passes through the window unchanged.
    QCOMPARE(QString::fromStdString(code), QStringLiteral("NAS-C"));
  }
};

QTEST_MAIN(PickDatumParamsTest)
#include "pick_datum_params_test.moc"
