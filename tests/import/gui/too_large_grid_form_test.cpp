// "DEM too large to load" on screen: the proposed answer is shown, the
// window fields are editable only while "Read a part" is chosen, and the
// choice made comes back in the fields.
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "core/read_window.h"
#include "import/gui/too_large_grid_form.h"
#include "shell/session.h"
#include "support/test_env.h"

// Drives the real widgets and goes through the same list of named fields both ways: the
// constructor fills the form from it, and WriteFields puts the state back.
class TooLargeGridFormTest : public QObject {
  Q_OBJECT

private slots:
  void choiceAndFieldsComeBack() {
    std::vector<tv::DialogField> fields = {{tv::kTooLargeChoiceField, tv::kTooLargeChoiceThin},
                                           {tv::kTooLargeLeftField, "0"},
                                           {tv::kTooLargeTopField, "0"},
                                           {tv::kTooLargeColsField, "8401"},
                                           {tv::kTooLargeRowsField, "8401"},
                                           {tv::kTooLargeFactorField, "2"}};
    tv::gui::TTooLargeGridForm form(fields);
    QCOMPARE(form.windowTitle(), QStringLiteral("DEM too large to load"));
    // The widgets are found by object name, which is the field or choice constant itself, so
    // renaming one in the form makes the QVERIFY below fail.
    auto* part = form.findChild<QRadioButton*>(tv::kTooLargeChoicePart);
    auto* factor = form.findChild<QSpinBox*>(tv::kTooLargeFactorField);
    auto* left = form.findChild<QSpinBox*>(tv::kTooLargeLeftField);
    QVERIFY(part && factor && left);
    QVERIFY(!part->isChecked());
    QCOMPARE(factor->value(), 2);
    QVERIFY(factor->isEnabled());
    QVERIFY(!left->isEnabled());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Clicks near the left edge, on the round indicator: a radio button wider than its label does
    // not react to a click in the empty part.
    QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(8, part->height() / 2));
    QVERIFY(left->isEnabled());
    QVERIFY(!factor->isEnabled());
    left->setValue(1200);
    // Until this call the list still holds the proposed answer.
    form.WriteFields(fields);
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, tv::kTooLargeChoiceField)), QStringLiteral("Part"));
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, tv::kTooLargeLeftField)), QStringLiteral("1200"));
    // A field the user left alone must return unchanged.
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, tv::kTooLargeColsField)), QStringLiteral("8401"));
  }
};

// Supplies main() with a QApplication, which widgets need before they are created.
QTEST_MAIN(TooLargeGridFormTest)
#include "too_large_grid_form_test.moc"
