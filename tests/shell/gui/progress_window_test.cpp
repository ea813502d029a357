// The progress window as the long loops see it through the session.
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "shell/flags.h"
#include "shell/gui/progress_window.h"
#include "shell/gui/qt_session.h"
#include "shell/session.h"
#include "support/scripted_session.h"

using tv::gui::ProgressWindow;

// The tests call the free progress functions of `tv`, as a long loop does, and inspect the window
// owned by the session that init installed.
class ProgressWindowTest : public QObject {
  Q_OBJECT
  tv::gui::QtSession* session_ = nullptr;
  tv::SessionServices* previous_ = nullptr;
  ProgressWindow* Window() { return session_->Progress(); }

private slots:
  void init() {
    session_ = new tv::gui::QtSession;
    previous_ = tv::SetSession(session_);
  }
  void cleanup() {
    // Runs while the session is still installed. Some tests stop with progress under way, and the
    // override cursor belongs to the whole application, so it would carry over into the next test.
    tv::EndProgress();
    tv::SetSession(previous_);
    delete session_;
  }

  void captionIsProgressUntilSet() {
    QCOMPARE(Window()->windowTitle(), QStringLiteral("Progress"));
    // Asking the session for its window must not show it; StartProgress does that.
    QVERIFY(!Window()->isVisible());
    tv::StartProgress("");
    QCOMPARE(Window()->windowTitle(), QStringLiteral("Progress"));
    tv::StartProgress("Reading DEM");
    QCOMPARE(Window()->windowTitle(), QStringLiteral("Reading DEM"));
  }

  void abortButtonOnlyWithAbort_data() {
    QTest::addColumn<bool>("withAbort");
    QTest::addColumn<int>("height");
    // The expected height grows from 93 to 135 when the abort button is there.
    QTest::newRow("plain") << false << 93;
    QTest::newRow("with abort") << true << 135;
  }
  void abortButtonOnlyWithAbort() {
    QFETCH(bool, withAbort);
    QFETCH(int, height);
    // Leaves an old abort request behind on purpose, so the first check below proves that starting
    // clears it.
    tv::Flags().abortRequested = true;
    if (withAbort)
      tv::StartProgressWithAbort("Filling holes");
    else
      tv::StartProgress("Filling holes");
    QVERIFY(!tv::AbortRequested());  // starting clears an old abort
    QVERIFY(Window()->isVisible());
    QCOMPARE(Window()->AbortButton()->isVisible(), withAbort);
    QCOMPARE(Window()->AbortButton()->text(), QStringLiteral("Abort Processing"));
    QCOMPARE(Window()->height(), height);
    QCOMPARE(Window()->Bar()->value(), 0);
    // Qt returns null when no override cursor is set, so the pointer is checked before its shape
    // is read.
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }

  void barFollowsFraction() {
    tv::StartProgress("Writing");
    // 0.426 is 42.6 percent and must show as 43: the bar rounds to the nearest percent and does
    // not cut down to 42.
    tv::SetProgress(0.426);
    QCOMPARE(Window()->Bar()->value(), 43);
    tv::SetProgress(1.0);
    QCOMPARE(Window()->Bar()->value(), 100);
  }

  void abortHidesWindowAndFlagStays() {
    tv::StartProgressWithAbort("Filling holes");
    tv::SetProgress(0.1);
    QVERIFY(Window()->isVisible());
    QTest::mouseClick(Window()->AbortButton(), Qt::LeftButton);
    QVERIFY(tv::AbortRequested());
    // The loop's next progress call after the click; from here on the window must be gone, while
    // the request stays set.
    tv::SetProgress(0.2);
    QVERIFY(!Window()->isVisible());
    QVERIFY(tv::AbortRequested());  // the loop sees it at its next test
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  void titleBarCannotCloseIt() {
    tv::StartProgress("Reading");
    // QWidget::close returns false when the widget refuses to close.
    QVERIFY(!Window()->close());
    QVERIFY(Window()->isVisible());
    QTest::keyClick(Window(), Qt::Key_Escape);
    QVERIFY(Window()->isVisible());
    QVERIFY(!(Window()->windowFlags() & Qt::WindowCloseButtonHint));
  }

  void endRestoresCursor() {
    tv::StartProgress("Reading");
    // Qt keeps override cursors on a stack. If both starts pushed one and the end popped one, a
    // wait cursor would remain here.
    tv::StartProgress("Reading again");  // one wait cursor however often it starts
    tv::EndProgress();
    QVERIFY(!Window()->isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }
};

QTEST_MAIN(ProgressWindowTest)
#include "progress_window_test.moc"
