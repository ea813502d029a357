// The header editor says beside a number field why its text was refused, and
// its OK button waits until the text is valid.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// Runs one scenario for several fields: type something invalid, try OK, put the valid text back
// and try OK again.
class HeaderRefusalTest : public QObject {
  Q_OBJECT
  tvtest::FreshHome* home_ = nullptr;
  tv::gui::QtSession* session_ = nullptr;
  tv::SessionServices* previous_ = nullptr;

  static tv::tDEMHeader GeoHeader() {
    tv::tDEMHeader h = tv::NewDEMHeader();
    h.ColCount = h.RowCount = 1201;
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
    tv::SetSession(previous_);
    delete session_;
  }

  void refusedTextIsExplainedBesideItsField_data() {
    // The rows fill these columns in this order, and QFETCH finds them by the same names.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");  // appended to the field's text
    QTest::addColumn<QString>("why");
    // Where the starting text is known from GeoHeader, the full message is expected, including the
    // refused text. The zone and corner rows name just the reason.
    QTest::newRow("cols") << "Cols:" << "x" << "\"1201x\" is not a valid integer (-32768 to 32767)";
    // Adding "00" to the spacing of 3 gives 300: a proper number, but above the byte limit of 255.
    QTest::newRow("spacing") << "X space:" << "00" << "\"300\" is not a valid byte (0-255)";
    QTest::newRow("zone") << "UTM zone" << "q" << "is not a valid byte (0-255)";
    QTest::newRow("corner") << "x coord" << "e" << "is not a valid corner coordinate";
  }
  void refusedTextIsExplainedBesideItsField() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, why);
    const std::string name = field.toStdString();
    tv::tDEMHeader h = GeoHeader();
    const auto before = h.Encode();
    QString shown;
    bool hiddenAtFirst = false, openAfterOK = false, hiddenWhenValid = false, besideTheField = false;
    // Runs while EditDEMHeader waits for its window, so the states are stored in order as they
    // occur and judged after the call has returned.
    tvtest::WhenModal([&](QWidget* w) {
      auto* dlg = qobject_cast<TEditHeader*>(w);
      QVERIFY(dlg);
      QLabel* refusal = dlg->RefusalBeside(name.c_str());
      QVERIFY(refusal);
      QLineEdit* edit = dlg->Edit(name.c_str());
      hiddenAtFirst = refusal->isHidden();
      // Sharing a parent widget is what shows that the message sits with its own field and not
      // elsewhere in the window.
      besideTheField = refusal->parentWidget() == edit->parentWidget();
      const QString valid = edit->text();
      // Moves the cursor to the end without selecting, so the typed text is appended and does not
      // replace the number.
      edit->end(false);
      QTest::keyClicks(edit, typed);
      shown = refusal->isVisible() ? refusal->text() : QString();
      QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
      ok->click();
      // The click on OK must neither close the window nor set its result while the text is
      // refused.
      openAfterOK = dlg->isVisible() && dlg->result() != QDialog::Accepted;
      // Back to the valid text: the line goes and OK is taken.
      edit->selectAll();
      // Typing over the selection replaces the refused text as a user would, so the field's own
      // checks run again.
      QTest::keyClicks(edit, valid);
      hiddenWhenValid = refusal->isHidden();
      ok->click();
    });
    QVERIFY(tv::EditDEMHeader("T", h, true, true));
    QVERIFY(hiddenAtFirst);
    QVERIFY(besideTheField);
    QVERIFY2(shown.contains(why), qPrintable(shown));
    QVERIFY(openAfterOK);
    QVERIFY(hiddenWhenValid);
    // The valid text was the original one, so even an accepted dialog must hand back an identical
    // header.
    QVERIFY(h.Encode() == before);
  }
};

QTEST_MAIN(HeaderRefusalTest)
#include "header_refusal_test.moc"
