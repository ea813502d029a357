// Every registered dialog, and the number box and list picker, opens on
// Qt's offscreen platform at least as wide as its title needs, so that the
// title bar shows the title whole.
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTimer>
#include <QtTest>

#include "commands/gui/program_commands.h"
#include "geodesy/datum.h"
#include "shell/gui/dialog_registry.h"
#include "shell/gui/qt_session.h"
#include "shell/gui/title_width.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "support/test_env.h"

// Opens each dialog for real and compares the width it got with what TitleFitWidth asks for its
// title. Since a modal window holds up the code that opened it, WhenShown first starts a timer
// that fires inside the window's own event loop, notes title and width in a Seen record and closes
// the window. Control then returns to the test, which passes the records to Check. WhenShown
// therefore has to be called before every window that is opened.
class DialogTitleWidthTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    home_ = new tvtest::FreshHome;
    tv::LoadSettings();
    tv::InitDatumTables();
    tv::gui::RegisterAllDialogs();
  }
  void cleanupTestCase() { delete home_; }

  void theFitWidthHoldsTheTitleText() {
    const QString title = QStringLiteral("ASCII Arc Grid import options");
    const int text = QFontMetrics(QApplication::font()).horizontalAdvance(title);
    QVERIFY(tv::gui::TitleFitWidth(title) > text);
    QVERIFY(tv::gui::TitleFitWidth(title + title) > tv::gui::TitleFitWidth(title));
    // An empty title needs no width, so a window without a title passes Check at any size.
    QCOMPARE(tv::gui::TitleFitWidth(QString()), 0);
  }

  void everyRegisteredDialogFitsItsTitle() {
    tv::gui::QtSession session;
    tv::SessionServices* previous = tv::SetSession(&session);
    for (const std::string& name : tv::gui::RegisteredDialogNames()) {
      std::vector<Seen> seen;
      WhenShown(seen);
      std::vector<tv::DialogField> fields;
      (*tv::gui::FindDialog(name))(nullptr, fields);
      QVERIFY2(!seen.empty(), name.c_str());
      for (const Seen& s : seen) Check(name, s);
    }
    tv::SetSession(previous);
  }

  void theNumberBoxAndTheListPickerFitTheirTitles() {
    tv::gui::QtSession session;
    tv::SessionServices* previous = tv::SetSession(&session);
    std::vector<Seen> seen;
    WhenShown(seen);
    std::int32_t value = 3;
    (void)tv::AskInt32("Rows", value);
    // The first watcher removed itself after the number box, so the list picker needs its own.
    // Both add to the same vector, hence the two entries expected below.
    WhenShown(seen);
    int index = 1;
    tv::PickFromList("A list caption long enough to be cut in a narrow picker window", index,
                     {"one", "two"});
    tv::SetSession(previous);
    QCOMPARE(seen.size(), std::size_t(2));
    for (const Seen& s : seen) Check("session box", s);
  }

private:
  struct Seen {
    QString title;
    int width = 0;
  };

  // A failed QVERIFY2 returns from this function only, so the caller's loop still goes on to the
  // remaining windows.
  static void Check(const std::string& name, const Seen& s) {
    const int wanted = tv::gui::TitleFitWidth(s.title);
    QVERIFY2(s.width >= wanted, (name + " \"" + s.title.toStdString() + "\": " +
                                 std::to_string(s.width) + " px wide, its title needs " +
                                 std::to_string(wanted))
                                    .c_str());
  }

  // Records each modal window that appears (a dialog, and any message it
  // raises when it is closed) and closes it; stops when a run shows none.
  static void WhenShown(std::vector<Seen>& seen) {
    // The timer callback holds seen by reference, so the vector must stay alive until the window
    // has been recorded.
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto* last = new QPointer<QWidget>;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, last] {
      QWidget* w = QApplication::activeModalWidget();
      // Waits for the next tick while no modal window is up, or while the one found is not yet
      // visible or was already recorded.
      if (!w || !w->isVisible() || w == last->data()) return;
      *last = w;
      seen.push_back({w->windowTitle(), w->width()});
      if (auto* d = qobject_cast<QDialog*>(w)) {
        d->reject();
        if (d->isVisible()) d->accept();  // a dialog that Escape cannot close
      } else {
        w->close();
      }
      timer->stop();
      // The callback is still running inside this timer's signal, so the timer is deleted later
      // from the event loop and not on the spot.
      timer->deleteLater();
      delete last;
    });
    timer->start();
  }

  tvtest::FreshHome* home_ = nullptr;
};

QTEST_MAIN(DialogTitleWidthTest)
#include "dialog_title_width_test.moc"
