// The list picker through PickFromList.
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "shell/gui/list_picker.h"
#include "shell/gui/qt_session.h"
#include "shell/session.h"
#include "shell/gui/modal_helper.h"

using tv::gui::ListPicker;

namespace {
// Four entries: list rows 0 to 3 stand for the indexes 1 to 4 that PickFromList takes and returns.
const std::vector<std::string> kItems{"Elevation", "Reflectance", "Contour", "Merge"};
}

class ListPickerTest : public QObject {
  Q_OBJECT
  tv::gui::QtSession* session_ = nullptr;
  tv::SessionServices* previous_ = nullptr;

private slots:
  void init() {
    session_ = new tv::gui::QtSession;
    previous_ = tv::SetSession(session_);
  }
  void cleanup() {
    // Put the old session back first; the one being deleted is still installed until then.
    tv::SetSession(previous_);
    delete session_;
  }

  void preselectsAndReturnsOneBasedIndex() {
    int index = 2;
    // Starts at a value that no expected row has, so an action that did not run fails the
    // comparison below.
    int preselected = -1;
    QString caption;
    tvtest::WhenModal([&](QWidget* w) {
      auto* picker = qobject_cast<ListPicker*>(w);
      QVERIFY(picker);
      caption = picker->windowTitle();
      preselected = picker->List()->currentRow();
      // Index 2 came in as row 1; choosing row 3 here must come back as index 4.
      picker->List()->setCurrentRow(3);
      QTest::mouseClick(picker->OkButton(), Qt::LeftButton);
    });
    QVERIFY(tv::PickFromList("Map type", index, kItems, true));
    QCOMPARE(caption, QStringLiteral("Map type"));
    QCOMPARE(preselected, 1);
    QCOMPARE(index, 4);
  }

  void cancelOnlyWhenAllowed_data() {
    QTest::addColumn<bool>("allowed");
    QTest::newRow("allowed") << true;
    QTest::newRow("not allowed") << false;
  }
  void cancelOnlyWhenAllowed() {
    QFETCH(bool, allowed);
    int index = 3;
    // Starts as the opposite of the expected state, so the check cannot pass unless the action has
    // read the button.
    bool cancelEnabled = !allowed;
    bool stillOpen = false;
    tvtest::WhenModal([&](QWidget* w) {
      auto* picker = qobject_cast<ListPicker*>(w);
      QVERIFY(picker);
      cancelEnabled = picker->CancelButton()->isEnabled();
      QTest::keyClick(picker, Qt::Key_Escape);
      stillOpen = picker->isVisible();
      // Where Escape was ignored, OK has to end the picker, or PickFromList would not return.
      if (stillOpen) QTest::mouseClick(picker->OkButton(), Qt::LeftButton);
    });
    bool picked = tv::PickFromList("Output format", index, kItems, allowed);
    QCOMPARE(cancelEnabled, allowed);
    QCOMPARE(stillOpen, !allowed);
    // With Cancel allowed, Escape closes the picker and the call returns false; otherwise the OK
    // click makes it true. The index is 3 either way.
    QCOMPARE(picked, !allowed);
    QCOMPARE(index, 3);  // unchanged on cancel, the preselection on OK
  }

  void doubleClickChooses() {
    int index = 1;
    tvtest::WhenModal([&](QWidget* w) {
      auto* picker = qobject_cast<ListPicker*>(w);
      QVERIFY(picker);
      QListWidgetItem* item = picker->List()->item(2);
      // Emitting the signal by hand does not move the current row as a real double click would, so
      // the row is set first. Row 2 then comes back as index 3.
      picker->List()->setCurrentItem(item);
      emit picker->List()->itemDoubleClicked(item);
    });
    QVERIFY(tv::PickFromList("Map type", index, kItems, false));
    QCOMPARE(index, 3);
  }
};

QTEST_MAIN(ListPickerTest)
#include "list_picker_test.moc"
