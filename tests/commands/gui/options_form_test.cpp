// The options dialog's window on Qt's offscreen platform, run through the Qt
// session: typed values reach the record, capped sizes are stored at the
// cap, and every tab of the dialog is there.
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QTabWidget>
#include <QCheckBox>
#include <QRegularExpression>
#include <QtTest>

#include "commands/gui/options_form.h"
#include "commands/options_dialog.h"
#include "geodesy/datum.h"
#include "shell/gui/input_box.h"
#include "shell/gui/qt_session.h"
#include "shell/settings.h"
#include "../../shell/gui/modal_helper.h"
#include "support/test_env.h"

// Both tests share one home and the program's settings, and Qt Test runs the slots in the order
// they are declared. The second test therefore starts from what the first one stored, and sets the
// map size it depends on itself.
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
    // The session is a local object, so the previous pointer is put back before the function ends
    // and destroys it.
    tv::SessionServices* previous = tv::SetSession(&session);
    // The handler has to be set before OptionsDialog is called, because that call does not return
    // until the dialog closes; the click on OK at the end is what closes it. A failed check in
    // here leaves only the handler, not the test function.
    tvtest::WhenModal([](QWidget* w) {
      auto* tabs = w->findChild<QTabWidget*>();
      QVERIFY(tabs);
      // Only tabs with controls: "Vector maps", "Imagery", "Data base" and
      // "GPS" hold nothing this program uses.
      QCOMPARE(tabs->count(), 10);
      QCOMPARE(tabs->tabText(0), QStringLiteral("Program"));
      for (int i = 0; i < tabs->count(); ++i) {
        QVERIFY2(tabs->tabText(i) != QStringLiteral("GPS"), "GPS tab shown");
        // The pattern needs an object name of at least one character, so a page holding only
        // unnamed labels or containers counts as empty.
        const auto controls = tabs->widget(i)->findChildren<QWidget*>(QRegularExpression(QStringLiteral(".+")));
        QVERIFY2(!controls.isEmpty(), qPrintable(tabs->tabText(i)));
      }
      QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("Printing"));
      auto* bw = w->findChild<QCheckBox*>(QStringLiteral("ForcePrinterBW"));
      QVERIFY(bw);
      // Qt takes a single & in a button's text as a shortcut mark, so the text holds && to show
      // one.
      QCOMPARE(bw->text(), QStringLiteral("Force printer black && white"));
      bw->setChecked(true);
      QCOMPARE(w->windowTitle(), QStringLiteral("KARTOVEX/Pendraxis II Options"));
      // 20000 lies above the cap, and the record must hold 16000 after OK. The lookup by object
      // name searches the whole dialog, so it does not matter which tab is in front.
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

  // The sampling interval is a spin box of 1..15 followed by its caption,
  // the default map size reads "W by H" and follows its button, and each
  // disc has a folder picker beside the folder it shows.
  void samplingSizeAndDiscFolders() {
    tv::gui::QtSession session;
    tv::SessionServices* previous = tv::SetSession(&session);
    tv::Settings().DefaultMapWidth = 640;
    tv::Settings().DefaultMapHeight = 480;
    // The handlers store what they see in these locals, and the comparisons wait until the
    // previous session is back.
    QString sizeBefore, sizeAfter, spinText;
    int spinMin = 0, spinMax = 0;
    bool folderButtons = false;
    auto type = [](const char* text) {
      return [text](QWidget* w) {
        auto* box = qobject_cast<tv::gui::InputBox*>(w);
        QVERIFY(box);
        box->Edit()->setText(QString::fromUtf8(text));
        box->OkButton()->click();
      };
    };
    // One handler per modal window, in the order they come up. The click that ends the first
    // handler asks for the width and then the height, so 800 reaches DefaultMapWidth and 600
    // DefaultMapHeight. The last handler meets the options dialog again and reads the changed
    // label.
    tvtest::WhenModalSequence({
        [&](QWidget* w) {
          auto* spin = w->findChild<QSpinBox*>(QStringLiteral("SamplingInterval"));
          QVERIFY(spin);
          spinMin = spin->minimum();
          spinMax = spin->maximum();
          spin->setValue(7);
          // A spin box's text() includes its suffix, so the value 7 gives number and caption in
          // one string.
          spinText = spin->text();
          sizeBefore = w->findChild<QLabel*>(QStringLiteral("DefaultMapSize"))->text();
          folderButtons = w->findChild<QPushButton*>(QStringLiteral("Data CD-ROM folder")) &&
                          w->findChild<QPushButton*>(QStringLiteral("RPF CD-ROM folder"));
          w->findChild<QPushButton*>(QStringLiteral("Default size"))->click();
        },
        type("800"),
        type("600"),
        [&](QWidget* w) {
          sizeAfter = w->findChild<QLabel*>(QStringLiteral("DefaultMapSize"))->text();
          for (auto* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK")) b->click();
        },
    });
    QVERIFY(tv::OptionsDialog());
    tv::SetSession(previous);
    QCOMPARE(spinMin, 1);
    QCOMPARE(spinMax, 15);
    QCOMPARE(spinText, QStringLiteral("7 :  Statistical sampling interval"));
    QCOMPARE(sizeBefore, QStringLiteral("Default size: 640 by 480"));
    QCOMPARE(sizeAfter, QStringLiteral("Default size: 800 by 600"));
    QVERIFY(folderButtons);
    QCOMPARE(int(tv::Settings().SamplingInterval), 7);
    QCOMPARE(int(tv::Settings().DefaultMapWidth), 800);
    QCOMPARE(int(tv::Settings().DefaultMapHeight), 600);
  }

private:
  tvtest::FreshHome* home_ = nullptr;
};

QTEST_MAIN(OptionsFormTest)
#include "options_form_test.moc"
