// The options dialog's window on Qt's offscreen platform, run through the Qt
// session: typed values reach the record, capped sizes are stored at the
// cap, and every tab of the dialog is there.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QCheckBox>
#include <QRegularExpression>
#include <QtTest>

#include "commands/gui/options_form.h"
#include "commands/options_dialog.h"
#include "geodesy/datum.h"
#include "shell/gui/qt_session.h"
#include "shell/settings.h"
#include "../../shell/gui/modal_helper.h"
#include "support/test_env.h"

class OptionsFormTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    home_ = new tvtest::FreshHome;
    tv::LoadSettings();
    tv::InitDatumTables();
    tv::gui::RegisterOptionsDialogs();
  }
  void cleanupTestCase() { delete home_; }

  void typedValuesReachTheRecord() {
    tv::gui::QtSession session;
    tv::SessionServices* previous = tv::SetSession(&session);
    tvtest::WhenModal([](QWidget* w) {
      auto* tabs = w->findChild<QTabWidget*>();
      QVERIFY(tabs);
      // Only tabs with controls: "Vector maps", "Imagery", "Data base" and
      // "GPS" hold nothing this program uses.
      QCOMPARE(tabs->count(), 10);
      QCOMPARE(tabs->tabText(0), QStringLiteral("Program"));
      for (int i = 0; i < tabs->count(); ++i) {
        QVERIFY2(tabs->tabText(i) != QStringLiteral("GPS"), "GPS tab shown");
        const auto controls = tabs->widget(i)->findChildren<QWidget*>(QRegularExpression(QStringLiteral(".+")));
        QVERIFY2(!controls.isEmpty(), qPrintable(tabs->tabText(i)));
      }
      QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("Printing"));
      auto* bw = w->findChild<QCheckBox*>(QStringLiteral("ForcePrinterBW"));
      QVERIFY(bw);
      QCOMPARE(bw->text(), QStringLiteral("Force printer black && white"));
      bw->setChecked(true);
      QCOMPARE(w->windowTitle(), QStringLiteral("KARTOVEX/Pendraxis II Options"));
      w->findChild<QLineEdit*>(QStringLiteral("MaxMapSize"))->setText(QStringLiteral("20000"));
      w->findChild<QLineEdit*>(QStringLiteral("DefaultUTMZone"))->setText(QStringLiteral("33"));
      tabs->setCurrentIndex(2);
      if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"))
        w->grab().save(QString::fromUtf8(dir) + QStringLiteral("/options-dialog.png"));
      auto buttons = w->findChildren<QPushButton*>();
      for (auto* b : buttons)
        if (b->text() == QStringLiteral("OK")) b->click();
    });
    QVERIFY(tv::OptionsDialog());
    tv::SetSession(previous);
    QCOMPARE(int(tv::Settings().MaxMapSize), 16000);
    QCOMPARE(int(tv::Settings().DefaultUTMZone), 33);
    QVERIFY(tv::Settings().ForcePrinterBW);
  }

private:
  tvtest::FreshHome* home_ = nullptr;
};

QTEST_MAIN(OptionsFormTest)
#include "options_form_test.moc"
