// The latitude/longitude entry dialog as GetLatLong shows it.
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "geodesy/datum.h"
#include "geodesy/datum_tables.h"
#include "geodesy/gui/geodesy_dialogs.h"
#include "geodesy/gui/get_latlong_dlg.h"
#include "geodesy/latlong_entry.h"
#include "shell/gui/modal_helper.h"
#include "shell/gui/qt_session.h"
#include "support/test_env.h"

using tv::gui::TGetLatLongDlg;

namespace {
// Gives null when the modal widget is of another class, such as a message box.
TGetLatLongDlg* AsDialog(QWidget* w) { return qobject_cast<TGetLatLongDlg*>(w); }
}  // namespace

// Runs GetLatLong against real windows. The home and the tables are set up once for the whole run,
// while every test gets a new QtSession between init and cleanup.
class GetLatLongDlgTest : public QObject {
  Q_OBJECT
  tvtest::FreshHome* home_ = nullptr;
  tv::gui::QtSession* session_ = nullptr;
  // The session that was current before the test, put back by cleanup.
  tv::SessionServices* previous_ = nullptr;

private slots:
  void initTestCase() {
    home_ = new tvtest::FreshHome;
    tv::LoadDatumTables(std::string(TOLVANE_SOURCE_DIR) + "/data/GT_datum.dat",
                        std::string(TOLVANE_SOURCE_DIR) + "/data/GT_ellip.dat");
    // Done before any test, because the tests reach the window through GetLatLong and do not build
    // it themselves.
    tv::gui::RegisterGeodesyDialogs();
  }
  void cleanupTestCase() { delete home_; }
  void init() {
    session_ = new tv::gui::QtSession;
    previous_ = tv::SetSession(session_);
  }
  void cleanup() {
    // The old session goes back first, so that the current session never points to a deleted
    // object.
    tv::SetSession(previous_);
    delete session_;
  }

  void thirtySouthTwentyEast() {
    QString title;
    bool gridPagesOff = false;
    int page = -1;
    // The handler has to be in place before GetLatLong, which does not return until the window
    // closes. What it sees is kept in locals and compared afterwards.
    tvtest::WhenModal([&](QWidget* w) {
      TGetLatLongDlg* dlg = AsDialog(w);
      QVERIFY(dlg);
      title = dlg->windowTitle();
      page = dlg->Pages()->currentIndex();
      // No datum is passed, so the two grid pages, MGRS and UTM, cannot be used.
      gridPagesOff = !dlg->Pages()->isTabEnabled(1) && !dlg->Pages()->isTabEnabled(2);
      dlg->Edit("Lat deg")->setText("30");
      dlg->LatSouth()->setChecked(true);
      dlg->Edit("Long deg")->setText("20");
      dlg->LongEast()->setChecked(true);
      QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    // Both signs are opposite to the expected result, so the test passes only if the South and
    // East buttons are really read.
    double lat = 10, lon = -10;
    QVERIFY(tv::GetLatLong("Start of profile", lat, lon));
    QCOMPARE(title, QStringLiteral("Start of profile"));
    QCOMPARE(page, 0);
    QVERIFY(gridPagesOff);
    QCOMPARE(lat, -30.0);
    QCOMPARE(lon, 20.0);
  }

  void invalidPositionIsShownAndAskedAgain() {
    QString info, keptText;
    // One GetLatLong call opens all three windows in turn: the dialog, the message, the dialog
    // again. Each handler must close its window or the next one never comes.
    tvtest::WhenModalSequence({
        [](QWidget* w) {
          AsDialog(w)->Edit("Lat deg")->setText("95");
          QTest::mouseClick(AsDialog(w)->OkButton(), Qt::LeftButton);
        },
        [&](QWidget* w) {
          auto* box = qobject_cast<QMessageBox*>(w);
          QVERIFY(box);
          info = box->text();
          box->accept();
        },
        [&](QWidget* w) {
          keptText = AsDialog(w)->Edit("Lat deg")->text();
          AsDialog(w)->Edit("Lat deg")->setText("45");
          AsDialog(w)->LatNorth()->setChecked(true);
          QTest::mouseClick(AsDialog(w)->OkButton(), Qt::LeftButton);
        },
    });
    // The longitude is never typed, so 7 must survive both rounds through the prefilled box.
    double lat = 0, lon = 7;
    QVERIFY(tv::GetLatLong("Position", lat, lon));
    QCOMPARE(info, QStringLiteral("Invalid position"));
    QCOMPARE(keptText, QStringLiteral("95"));  // the typed text stays for correcting
    QCOMPARE(lat, 45.0);
    QCOMPARE(lon, 7.0);
  }

  void gridPagesWithADatum() {
    tv::tDatumRecord r;
    // Zone 34 spans 18 to 24 degrees east and so holds both the starting longitude 20 and the
    // expected 18.4.
    tv::DefineDatum("WGS84", 34, r);
    int page = -1;
    bool partsOn = false, wholeOff = false;
    tvtest::WhenModal([&](QWidget* w) {
      TGetLatLongDlg* dlg = AsDialog(w);
      page = dlg->Pages()->currentIndex();
      // The window opens on the UTM page. The page in front when OK is pressed decides which boxes
      // are read, so the test has to change to the MGRS page first.
      dlg->Pages()->setCurrentIndex(1);
      dlg->ReferenceParts()->click();
      partsOn = dlg->Edit("MGRS zone")->isEnabled();
      wholeOff = !dlg->Edit("MGRS")->isEnabled() && !dlg->WholeReference()->isChecked();
      dlg->Edit("MGRS zone")->setText("34H");
      dlg->Edit("MGRS square")->setText("BH");
      dlg->Edit("MGRS easting")->setText("59583");
      dlg->Edit("MGRS northing")->setText("45888");
      QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    double lat = -30, lon = 20;
    QVERIFY(tv::GetLatLong("Position", lat, lon, &r));
    QCOMPARE(page, 2);  // the UTM page
    QVERIFY(partsOn);
    QVERIFY(wholeOff);
    // The digits name a whole metre, and 1e-5 degrees is about 1.1 m on the ground.
    QVERIFY(std::fabs(lat + 33.9) < 1e-5);
    QVERIFY(std::fabs(lon - 18.4) < 1e-5);
  }
};

QTEST_MAIN(GetLatLongDlgTest)
#include "get_latlong_dlg_test.moc"
