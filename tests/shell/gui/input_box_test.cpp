// The number input boxes: shown again, saying why, until the text is a
// valid number; Cancel and Escape leave them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "shell/gui/input_box.h"
#include "shell/gui/qt_session.h"
#include "shell/session.h"
#include "shell/gui/modal_helper.h"

using tv::gui::InputBox;

namespace {

// What one box displayed before it was answered; refusal stays empty when the box gave no reason.
struct Seen {
  QString caption, prompt, shown, refusal;
};

// Types `text` into the next box and presses OK, noting what the box showed.
std::function<void(QWidget*)> Type(const QString& text, std::vector<Seen>& seen) {
  // The text is captured by value because the action runs later, inside the box's event loop. The
  // list is captured by reference, so it must outlive the prompt that opens the box.
  return [text, &seen](QWidget* w) {
    auto* box = qobject_cast<InputBox*>(w);
    if (!box) return;
    Seen s;
    s.caption = box->windowTitle();
    s.prompt = box->findChild<QLabel*>(QStringLiteral("PromptLabel"))->text();
    s.shown = box->Edit()->text();
    // The label's text counts only while the label is shown, so hidden text is not taken for a
    // refusal.
    if (box->RefusalLabel()->isVisibleTo(box)) s.refusal = box->RefusalLabel()->text();
    seen.push_back(s);
    // The box opens with a value already in it, so it is emptied first; otherwise the typed
    // characters would join the old ones.
    box->Edit()->clear();
    QTest::keyClicks(box->Edit(), text);
    QTest::mouseClick(box->OkButton(), Qt::LeftButton);
  };
}

}  // namespace

class InputBoxTest : public QObject {
  Q_OBJECT
  tv::gui::QtSession* session_ = nullptr;
  tv::SessionServices* previous_ = nullptr;

private slots:
  // Qt Test runs init and cleanup around each test function and each data row, so every run gets a
  // session of its own.
  void init() {
    session_ = new tv::gui::QtSession;
    previous_ = tv::SetSession(session_);
  }
  void cleanup() {
    // The earlier session goes back before the delete, so the installed session never points at a
    // destroyed object.
    tv::SetSession(previous_);
    delete session_;
  }

  void int16RepeatsUntilValid() {
    std::vector<Seen> seen;
    std::int16_t value = 5;
    // The answers are queued before the prompt is called, because AskInt16 does not return until
    // its box is closed. "12a" is refused and " 1 2 " is read as 12, its spaces ignored.
    tvtest::WhenModalSequence({Type("12a", seen), Type(" 1 2 ", seen)});
    QVERIFY(tv::AskInt16("Contour interval", value));
    QCOMPARE(value, std::int16_t(12));
    QCOMPARE(seen.size(), size_t(2));
    QCOMPARE(seen[0].caption, QStringLiteral("Input integer (-32768 to 32767)"));
    QCOMPARE(seen[0].prompt, QStringLiteral("Contour interval"));
    QCOMPARE(seen[0].shown, QStringLiteral("5"));
    QVERIFY(seen[0].refusal.isEmpty());
    QCOMPARE(seen[1].shown, QStringLiteral("12a"));  // the refused text comes back
    QVERIFY(seen[1].refusal.contains(QStringLiteral("\"12a\" is not a valid integer")));
  }

  // Escape, Cancel and the close button all cancel: the value stays.
  void cancelLeavesTheValue_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Escape") << 0;
    QTest::newRow("Cancel") << 1;
    QTest::newRow("close") << 2;
  }
  void cancelLeavesTheValue() {
    QFETCH(int, how);
    std::int16_t value = 5;
    bool closed = false;
    tvtest::WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<InputBox*>(w);
      QVERIFY(box);
      // 77 would be a valid answer, so a value still at 5 afterwards shows that the typed text was
      // dropped.
      box->Edit()->setText(QStringLiteral("77"));
      if (how == 0) QTest::keyClick(box, Qt::Key_Escape);
      if (how == 1) QTest::mouseClick(box->CancelButton(), Qt::LeftButton);
      if (how == 2) box->close();
      // The result is noted before the fallback below. If the key, button or close left the box
      // open, accept() ends it so that the test fails instead of hanging.
      closed = !box->isVisible();
      if (!closed) box->accept();
    });
    QVERIFY(!tv::AskInt16("Contour interval", value));
    QVERIFY(closed);
    QCOMPARE(value, std::int16_t(5));
  }

  void byteRefusesOutOfRange() {
    std::vector<Seen> seen;
    std::uint8_t value = 7;
    // 300 lies above the range and -1 below it; 255 is the largest byte and ends the loop, which
    // makes three boxes.
    tvtest::WhenModalSequence({Type("300", seen), Type("-1", seen), Type("255", seen)});
    (void)tv::AskByte("Sea level colour", value);
    QCOMPARE(int(value), 255);
    QCOMPARE(seen.size(), size_t(3));
    QCOMPARE(seen[0].caption, QStringLiteral("Input byte (0-255)"));
  }

  // One sequence serves two prompts, one answer each. Both -40000 and 70000 lie outside the 16-bit
  // range, so the integer must pass through at full width.
  void captionsOfTheOtherBoxes() {
    std::vector<Seen> seen;
    std::int32_t i32 = -40000;
    double real = 2.5;
    tvtest::WhenModalSequence({Type("70000", seen), Type("0.125", seen)});
    (void)tv::AskInt32("Rows", i32);
    (void)tv::AskReal("Vertical exaggeration", real);
    QCOMPARE(i32, 70000);
    QCOMPARE(real, 0.125);
    QCOMPARE(seen.size(), size_t(2));
    QCOMPARE(seen[0].caption, QStringLiteral("Input Integer"));
    QCOMPARE(seen[0].shown, QStringLiteral("-40000"));
    QCOMPARE(seen[1].caption, QStringLiteral("Input Real Number"));
    QCOMPARE(seen[1].shown, QStringLiteral("2.5"));
  }
};

QTEST_MAIN(InputBoxTest)
#include "input_box_test.moc"
