// The header editor window as EditDEMHeader shows it through the Qt session.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "core/gui/core_dialogs.h"
#include "core/gui/edit_header_window.h"
#include "core/header_editor.h"
#include "geodesy/datum_tables.h"
#include "shell/gui/modal_helper.h"
#include "shell/gui/qt_session.h"
#include "shell/settings.h"
#include "support/test_env.h"

using tv::gui::TEditHeader;

// Each test gets its own Qt session, while the home directory, datum tables and dialog
// registration are shared by the whole run.
class EditHeaderTest : public QObject {
  Q_OBJECT
  tvtest::FreshHome* home_ = nullptr;
  tv::gui::QtSession* session_ = nullptr;
  tv::SessionServices* previous_ = nullptr;

  // A one-degree cell with its south-west corner at 40 north, 112 west, held in arc-seconds.
  static tv::tDEMHeader GeoHeader() {
    tv::tDEMHeader h = tv::NewDEMHeader();
    h.ColCount = 1201;
    h.RowCount = 1201;
    h.GridKind = tv::kLatLongBasedGrid;
    h.XYUnits = 1;
    h.SpacingX = h.SpacingY = 3;
    h.DatumIndex = tv::kDatumWGS84;
    h.SWCornerX = -112 * 3600;
    h.SWCornerY = 40 * 3600;
    return h;
  }

private slots:
  void initTestCase() {
    home_ = new tvtest::FreshHome;
    tv::ResetSettings(false);
    tv::LoadDatumTables("", "");
    tv::gui::RegisterCoreDialogs();
  }
  void cleanupTestCase() { delete home_; }
  void init() {
    session_ = new tv::gui::QtSession;
    previous_ = tv::SetSession(session_);
  }
  void cleanup() {
    // The old session goes back in before the delete, so the global session does not point to a
    // destroyed object.
    tv::SetSession(previous_);
    delete session_;
  }

  void editsGoThroughTheRulesAndOKHandsThemBack() {
    tv::tDEMHeader h = GeoHeader();
    QString title;
    bool cornerEnabled = false, typeLocked = false;
    QString cornerText, unitsAfterKM;
    // Set up before EditDEMHeader, because that call blocks while the window is open and the
    // lambda works the window meanwhile. What it reads is copied into locals and checked after the
    // window has closed.
    tvtest::WhenModal([&](QWidget* w) {
      auto* dlg = qobject_cast<TEditHeader*>(w);
      QVERIFY(dlg);
      title = dlg->windowTitle();
      cornerEnabled = dlg->CornerButton()->isEnabled();
      cornerText = dlg->CornerLabel()->text();
      typeLocked = !dlg->findChild<QRadioButton*>()->isEnabled();
      QTest::keyClicks(dlg->Edit("Cols:"), "x");  // "1201x": not a number
      dlg->Edit("Rows:")->clear();
      QTest::keyClicks(dlg->Edit("Rows:"), "600");
      // "KM" does not fit a lat/long grid: the list snaps back.
      dlg->XYUnitsBox()->textActivated("KM");
      unitsAfterKM = dlg->XYUnitsBox()->currentText();
      dlg->XYUnitsBox()->textActivated("0.1 arc sec");
      dlg->Edit("Comments")->clear();
      QTest::keyClicks(dlg->Edit("Comments"), "from the window");
      // Calls accept() directly and not through the OK button, so the window closes although
      // "1201x" is still in its field. The header then keeps its last valid column count, 1201.
      dlg->accept();
    });
    // The false locks the grid kind, which is why the radio button is found disabled.
    QVERIFY(tv::EditDEMHeader("N40W112", h, false, true));
    QCOMPARE(title, QString("N40W112 Header"));
    QVERIFY(cornerEnabled);
    QVERIFY(!cornerText.isEmpty());
    QVERIFY(typeLocked);
    QCOMPARE(unitsAfterKM, QString("Arc Seconds"));
    QCOMPARE(int(h.ColCount), 1201);
    QCOMPARE(int(h.RowCount), 600);
    // 12 is the code of "0.1 arc sec"; the refused "KM" left no trace.
    QCOMPARE(int(h.XYUnits), 12);
    QCOMPARE(int(h.GridKind), 1);
    QCOMPARE(QString::fromStdString(h.Comment), QString("from the window"));
  }

  void cancelLeavesTheHeader() {
    tv::tDEMHeader h = GeoHeader();
    // Comparing the encoded header covers its stored fields at once.
    const auto before = h.Encode();
    tvtest::WhenModal([](QWidget* w) {
      auto* dlg = qobject_cast<TEditHeader*>(w);
      QTest::keyClicks(dlg->Edit("Cols:"), "5");
      dlg->reject();
    });
    QVERIFY(!tv::EditDEMHeader("T", h, true, true));
    QVERIFY(h.Encode() == before);
  }
};

QTEST_MAIN(EditHeaderTest)
#include "edit_header_test.moc"
