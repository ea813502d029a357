// Every registered dialog is opened on Qt's offscreen platform; each Help
// button it has must name a topic whose page is in the built manual, and the
// button and F1 must ask the desktop to open exactly that page.
#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <set>

#include "commands/gui/program_commands.h"
#include "commands/program_setup.h"
#include "geodesy/datum.h"
#include "shell/gui/dialog_registry.h"
#include "shell/gui/help_button.h"
#include "shell/gui/qt_session.h"
#include "shell/manual_folder.h"
#include "shell/settings.h"
#include "../../shell/gui/modal_helper.h"
#include "support/test_env.h"

// Takes the place of the desktop's browser: records the pages asked for.
class BrowserStandIn : public QObject {
  Q_OBJECT
public:
  // Pages in the order they were asked for. It is cleared before each click or key, so a
  // comparison with a one-element list also catches a page opened twice.
  QList<QUrl> opened;
public slots:
  // Qt calls this by its name, given as the string "open" in setUrlHandler, so a rename must be
  // made in both places and it has to stay a slot taking one QUrl.
  void open(const QUrl& url) { opened.push_back(url); }
};

class HelpButtonsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    // The fresh home comes first so that the settings are loaded from it and not from the user's
    // own.
    home_ = new tvtest::FreshHome;
    tv::LoadSettings();
    tv::InitDatumTables();
    tv::gui::RegisterAllDialogs();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser_, "open");
    // A failure in initTestCase keeps the test functions from running, so a missing manual is
    // reported once and not for each dialog.
    QVERIFY2(!tv::ManualFolder().empty(), "the manual was not built (target \"manual\")");
  }
  void cleanupTestCase() {
    // The handler points at a member of this object, so it is withdrawn before that member is
    // destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    delete home_;
  }

  void everyHelpButtonOpensItsPage() {
    tv::gui::QtSession session;
    tv::SessionServices* previous = tv::SetSession(&session);
    std::set<std::string> withHelp;
    for (const std::string& name : tv::gui::RegisteredDialogNames()) {
      bool shown = false;
      // Armed before the dialog is opened, because opening it blocks until it is closed. The
      // checks and the closing therefore run from a timer inside the dialog's own event loop.
      WhenShown([&](QWidget* w) {
        shown = true;
        CheckHelpButtons(name, w, withHelp);
        if (auto* d = qobject_cast<QDialog*>(w)) {
          d->reject();
          if (d->isVisible()) d->accept();  // a dialog that Escape cannot close
        } else
          w->close();
      });
      std::vector<tv::DialogField> fields;
      (*tv::gui::FindDialog(name))(nullptr, fields);
      QVERIFY2(shown, name.c_str());
    }
    tv::SetSession(previous);
    // The loop above checks only the buttons it finds, so a button that vanished would go
    // unnoticed without this list.
    for (const char* name : kDialogsWithHelp)
      QVERIFY2(withHelp.count(name), (std::string(name) + " lost its Help button").c_str());
  }

  void anUnknownTopicOpensNothing() {
    tv::gui::QtSession session;
    tv::SessionServices* previous = tv::SetSession(&session);
    browser_.opened.clear();
    // A topic that does not exist, one that climbs out of the manual's folder, and an empty one
    // must all be refused in the same way.
    for (const char* topic : {"no-such-topic", "../index", ""}) {
      QString message;
      WhenShown([&message](QWidget* w) {  // the "not installed" message
        if (auto* box = qobject_cast<QMessageBox*>(w)) message = box->text();
        w->close();
      });
      QVERIFY(!tv::gui::OpenHelpTopic(topic));
      QVERIFY2(message.contains(QStringLiteral("not installed")), topic);
    }
    QVERIFY(browser_.opened.isEmpty());
    tv::SetSession(previous);
  }

private:
  // Runs `act` on the next modal window (or popup) that appears.
  static void WhenShown(std::function<void(QWidget*)> act) {
    // Polls every 10 ms. The timer stops before `act` runs, as `act` may process events and
    // another tick would run it twice. It frees itself with deleteLater because an immediate
    // delete would destroy the lambda that is still executing.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) w = QApplication::activePopupWidget();
      if (!w || !w->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      act(w);
    });
    timer->start();
  }

  // A failed QVERIFY here returns from this function only: the failure is recorded, and the caller
  // still closes the dialog and goes on to the next one.
  void CheckHelpButtons(const std::string& name, QWidget* w, std::set<std::string>& withHelp) {
    for (auto* b : w->findChildren<QAbstractButton*>()) {
      auto* box = qobject_cast<QDialogButtonBox*>(b->parentWidget());
      // text() returns a copy, so stripping the mnemonic ("&Help" becomes "Help") leaves the
      // button's caption alone. Buttons with another caption still count if their button box gives
      // them the help role.
      const bool isHelp = b->text().remove(QLatin1Char('&')) == QStringLiteral("Help") ||
                          (box && box->buttonRole(b) == QDialogButtonBox::HelpRole);
      if (!isHelp) continue;
      // Noted before the checks, so a button with a bad topic is not reported as lost as well.
      withHelp.insert(name);
      const std::string topic = b->property(tv::gui::kHelpTopicProperty).toString().toStdString();
      const std::string page = tv::ManualPage(topic);
      QVERIFY2(!page.empty(), (name + ": no manual page for topic \"" + topic + "\"").c_str());
      QFile html(QString::fromStdString(page));
      QVERIFY(html.open(QIODevice::ReadOnly));
      QVERIFY2(html.readAll().contains("<h1>"), page.c_str());
      QVERIFY2(b->isEnabled(), (name + ": the Help button is disabled").c_str());

      const QUrl expected = QUrl::fromLocalFile(QString::fromStdString(page));
      browser_.opened.clear();
      b->click();
      QCOMPARE(browser_.opened, QList<QUrl>{expected});
      browser_.opened.clear();
      // The key goes to the window itself and not to the button, so F1 has to work wherever the
      // dialog handles it.
      QTest::keyClick(w, Qt::Key_F1);
      QCOMPARE(browser_.opened, QList<QUrl>{expected});
    }
  }

  static constexpr const char* kDialogsWithHelp[] = {
      "Latitude/Longitude",          "Select Map Projection Parameters",
      "Options for very large DEM",  "Edit DEM Header",
      "KARTOVEX/Pendraxis II Options", "Elevation map options",
      "IHS DEM/Image Merge"};

  tvtest::FreshHome* home_ = nullptr;
  BrowserStandIn browser_;
};

QTEST_MAIN(HelpButtonsTest)
#include "help_buttons_test.moc"
