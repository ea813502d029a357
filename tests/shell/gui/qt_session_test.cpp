// The Qt session's messages, file dialogs, custom dialogs and sinks.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "shell/gui/dialog_registry.h"
#include "shell/gui/modal_helper.h"
#include "shell/gui/qt_session.h"
#include "shell/gui/qt_text.h"
#include "shell/prompts.h"
#include "shell/session.h"

class QtSessionTest : public QObject {
  Q_OBJECT
  tv::gui::QtSession* session_ = nullptr;
  // The session that was installed before the test, kept so that cleanup can put it back.
  tv::SessionServices* previous_ = nullptr;

  // The temporary stream closes at the end of the statement, so the one-byte file is on disk
  // before a dialog lists the folder.
  static void Touch(const QString& path) { std::ofstream(tv::gui::PathFromQt(path)) << "x"; }

  // Types the name as a user would. (QFileDialog::selectFile leaves the name
  // box alone while it has the focus, which makes it racy here.)
  static void TypeFileName(QFileDialog* d, const QString& path) {
    // This is the object name of the line edit inside Qt's own file dialog; a native platform
    // dialog would have no such child. A failed check here returns from this helper only, not from
    // the action that called it.
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(path);
  }

private slots:
  // The tv:: prompt functions called by the tests reach the session installed here.
  void init() {
    session_ = new tv::gui::QtSession;
    previous_ = tv::SetSession(session_);
  }
  void cleanup() {
    // Restored before the delete, so that no call can reach a session already destroyed.
    tv::SetSession(previous_);
    delete session_;
  }

  // The filter text alternates label and patterns, split by "|", with ";" between patterns. Each
  // pattern with capitals gains a lower-case twin, so *.DEM also finds *.dem where file names are
  // case-sensitive. One already in lower case is not doubled, *.* becomes *, and an empty filter
  // still offers all files.
  void filtersBecomeQtNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("pairs") << "DEM|*.DEM|All files|*.*"
                           << QStringList{"DEM (*.DEM *.dem)", "All files (*)"};
    QTest::newRow("several patterns") << "DEM Index|*.DIX;*.DIN;ONC.DIR"
                                      << QStringList{"DEM Index (*.DIX *.dix *.DIN *.din ONC.DIR onc.dir)"};
    QTest::newRow("lower case already") << "Arc grid|*.asc"
                                        << QStringList{"Arc grid (*.asc)"};
    QTest::newRow("empty") << "" << QStringList{"All files (*)"};
  }
  void filtersBecomeQtNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(tv::gui::QtNameFilters(tv::gui::FromQt(filter)), expected);
  }

  void latin1RoundTrip() {
    // Program text holds one byte per character: F6 is ö and B0 is the degree sign in Latin-1. The
    // h after F6 is no hex digit, so the escape ends there.
    const std::string text = "H\xF6he \xB0";
    QCOMPARE(tv::gui::ToQt(text), QString::fromUtf8("Höhe °"));
    QCOMPARE(tv::gui::FromQt(tv::gui::ToQt(text)), text);
  }

  void questionAddsQuestionMark_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
  }
  void questionAddsQuestionMark() {
    QFETCH(bool, yes);
    QString shown;
    // The action has to be armed first, since AskYesNo blocks until the box closes. It may use the
    // locals by reference because it runs while that call is still on the stack.
    tvtest::WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box);
      shown = box->text();
      box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    QCOMPARE(tv::AskYesNo("Close N40W112"), yes);
    QCOMPARE(shown, QStringLiteral("Close N40W112?"));
  }

  // Enter presses the question's default button; Escape answers No.
  void enterGivesTheDefaultEscapeNo_data() {
    QTest::addColumn<bool>("defaultAnswer");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("expected");
    QTest::newRow("Enter, default No") << false << int(Qt::Key_Return) << false;
    QTest::newRow("Enter, default Yes") << true << int(Qt::Key_Return) << true;
    // The default is Yes in this row, so the expected No can come only from Escape and not from
    // the default button.
    QTest::newRow("Escape, default Yes") << true << int(Qt::Key_Escape) << false;
  }
  void enterGivesTheDefaultEscapeNo() {
    QFETCH(bool, defaultAnswer);
    QFETCH(int, key);
    QFETCH(bool, expected);
    QString focused;
    tvtest::WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box);
      QVERIFY(box->defaultButton());
      // Button text can carry an & that marks the shortcut letter; it is removed so that the plain
      // word compares equal.
      focused = box->defaultButton()->text().remove(QLatin1Char('&'));
      QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(tv::AskYesNo(tv::kPromptOverwriteFile, defaultAnswer), expected);
    QCOMPARE(focused, defaultAnswer ? QStringLiteral("Yes") : QStringLiteral("No"));
  }

  void informationHasOk() {
    QString shown;
    bool hasOk = false;
    tvtest::WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box);
      shown = box->text();
      hasOk = box->button(QMessageBox::Ok) != nullptr;
      box->button(QMessageBox::Ok)->click();
    });
    tv::ShowInfo("Click to close new DEM");
    QCOMPARE(shown, QStringLiteral("Click to close new DEM"));
    QVERIFY(hasOk);
  }

  void openDialogTitleFilterAndLowerCaseFile() {
    QTemporaryDir dir;
    Touch(dir.filePath("upper.DEM"));
    Touch(dir.filePath("lower.dem"));
    QString title, folder;
    QStringList filters;
    tvtest::WhenModal([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      QVERIFY(d);
      title = d->windowTitle();
      filters = d->nameFilters();
      folder = d->directory().absolutePath();
      // The second filter is picked so that the returned index has to change. List position 1
      // comes back as filterIndex 2, because the index counts from 1.
      d->selectNameFilter(filters[1]);
      TypeFileName(d, dir.filePath("lower.dem"));
      // QFileDialog makes accept() protected, so it is called through QDialog, where it is public.
      // The call is virtual and still runs the file dialog's own version.
      static_cast<QDialog*>(d)->accept();
    });
    // A path that ends in a slash and has no file name sets the folder the dialog starts in.
    std::string path = tv::gui::PathFromQt(dir.path() + "/");
    int filterIndex = 1;
    QVERIFY(tv::OpenFileDialog("DEM to export", "DEM|*.DEM|All files|*.*", path, filterIndex));
    QCOMPARE(title, QStringLiteral("Open DEM to export"));
    QCOMPARE(filters, (QStringList{"DEM (*.DEM *.dem)", "All files (*)"}));
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(tv::gui::PathToQt(path), dir.filePath("lower.dem"));
    QCOMPARE(filterIndex, 2);
  }

  void openDialogCancel() {
    tvtest::WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    std::string path = "/nowhere/x.DEM";
    int filterIndex = 1;
    QVERIFY(!tv::OpenFileDialog("DEM to export", "DEM|*.DEM", path, filterIndex));
    // Cancel leaves the caller's path as it was.
    QCOMPARE(path, std::string("/nowhere/x.DEM"));
  }

  void saveDialogAddsDefaultExtension() {
    QTemporaryDir dir;
    QString title, suffix;
    tvtest::WhenModal([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      QVERIFY(d);
      title = d->windowTitle();
      suffix = d->defaultSuffix();
      // The name is typed without an extension. The default suffix DEM, matching the pattern
      // *.DEM, turns "out" into "out.DEM".
      TypeFileName(d, dir.filePath("out"));
      static_cast<QDialog*>(d)->accept();
    });
    std::string path = tv::gui::PathFromQt(dir.path() + "/");
    QVERIFY(tv::SaveFileDialog("Save imported DEM as", "DEM|*.DEM", path));
    QCOMPARE(title, QStringLiteral("Save imported DEM as"));
    QCOMPARE(suffix, QStringLiteral("DEM"));
    QCOMPARE(tv::gui::PathToQt(path), dir.filePath("out.DEM"));
  }

  void runDialogFindsRegisteredRunner() {
    // The runner edits the caller's fields in place. Adding "0" to the "12" it was given yields
    // "120", which proves that values travel both in and out.
    tv::gui::RegisterDialog("TestDialog", [](QWidget*, std::vector<tv::DialogField>& fields) {
      tv::SetFieldValue(fields, "Rows", tv::FieldValue(fields, "Rows") + "0");
      return true;
    });
    std::vector<tv::DialogField> fields{{"Rows", "12"}};
    QVERIFY(tv::RunDialog("TestDialog", fields));
    QCOMPARE(tv::FieldValue(fields, "Rows"), std::string("120"));
  }

  void runDialogUnknownNamesIt() {
    QString shown;
    // An unregistered name brings up a message box, which must be dismissed before RunDialog can
    // return false.
    tvtest::WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box);
      shown = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    std::vector<tv::DialogField> fields;
    QVERIFY(!tv::RunDialog("NoSuchDialog", fields));
    QVERIFY(shown.contains(QStringLiteral("NoSuchDialog")));
  }

  void messagesAndPanelsGoToTheSinks() {
    std::vector<std::string> lines;
    // Panel -1 is a starting value that the call below does not use, so reading 2 proves that the
    // sink ran.
    std::pair<int, std::string> panel{-1, ""};
    // Both sinks hold references to this function's locals, so nothing may be sent through them
    // once it returns; cleanup then deletes the session.
    session_->SetMessageSink([&](const std::string& l) { lines.push_back(l); });
    session_->SetStatusSink([&](int p, const std::string& t) { panel = {p, t}; });
    tv::AddMessage("Loaded DEM N40W112 for export.");
    tv::SetStatusPanel(2, "Elev 1200 m");
    QCOMPARE(lines, std::vector<std::string>{"Loaded DEM N40W112 for export."});
    QCOMPARE(panel.first, 2);
    QCOMPARE(panel.second, std::string("Elev 1200 m"));
  }
};

QTEST_MAIN(QtSessionTest)
#include "qt_session_test.moc"
