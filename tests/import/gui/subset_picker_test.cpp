// The subset picker and the large-cell dialog on screen: a drag from the
// north-west corner to the south-east closes the picker with the rectangle,
// and the thinning factor is only editable while "Thin" is chosen.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "import/dted_large_cell.h"
#include "import/gui/import_dialogs.h"
#include "import/gui/subset_dem_form.h"
#include "import/gui/too_big_dem_form.h"
#include "shell/gui/modal_helper.h"
#include "shell/gui/qt_session.h"
#include "shell/session.h"
#include "support/test_env.h"

// Qt Test runs the private slots: initTestCase and cleanupTestCase once around the whole run, init
// and cleanup around each test function.
class SubsetPickerTest : public QObject {
  Q_OBJECT
  tvtest::FreshHome* home_ = nullptr;
  tv::gui::QtSession* session_ = nullptr;
  tv::SessionServices* previous_ = nullptr;

private slots:
  void initTestCase() {
    home_ = new tvtest::FreshHome;
    tv::gui::RegisterImportDialogs();
  }
  void cleanupTestCase() { delete home_; }
  void init() {
    session_ = new tv::gui::QtSession;
    // SetSession hands back the session that was installed, and cleanup puts it back.
    previous_ = tv::SetSession(session_);
  }
  void cleanup() {
    // The order matters: the grids are closed while this test's session is still installed, and
    // the session is replaced before it is deleted, so the installed pointer never refers to freed
    // memory.
    tv::CloseAllDEMs();
    tv::SetSession(previous_);
    delete session_;
  }

  void dragPicksTheRectangle() {
    // A 40 x 30 preview with rising ground to the east.
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    // The counts are set before AllocateGrid, which takes no size of its own and has to find them
    // in the header.
    dem.DEMHeader.ColCount = 40;
    dem.DEMHeader.RowCount = 30;
    QVERIFY(dem.AllocateGrid());
    for (int c = 0; c < 40; ++c)
      for (int r = 0; r < 30; ++r) dem.SetZ(c, r, std::int16_t(c * 10 + r));
    // Runs once the cells are filled, since the extremes come from them: 0 in the south-west to 39
    // x 10 + 29 = 419 in the north-east.
    dem.ComputeElevExtremes();

    QString title, statusWhileDragging;
    QSize previewSize;
    // Registered before PickSubset, which does not return until the dialog closes. The values are
    // copied out here and compared afterwards, because a failed check inside the lambda leaves the
    // lambda and not the test.
    tvtest::WhenModal([&](QWidget* w) {
      auto* form = qobject_cast<tv::gui::TSubsetDEMForm*>(w);
      QVERIFY(form);
      title = form->windowTitle();
      QWidget* preview = form->Preview();
      previewSize = preview->size();
      QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(5, 4));
      statusWhileDragging = form->Status()->text();
      QTest::mouseMove(preview, QPoint(12, 9));
      QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(17, 22));
    });
    tv::tPixelRect r;
    QVERIFY(tv::PickSubset(slot, "DEM: N38W077", 10, 40, 30, r));
    QCOMPARE(title, QStringLiteral("DEM: N38W077"));
    // One pixel per preview cell, so the mouse positions are cell columns and rows counted from
    // the top left.
    QCOMPARE(previewSize, QSize(40, 30));
    QCOMPARE(statusWhileDragging, QStringLiteral("Drag to SE corner"));
    QCOMPARE(r.left, 5);
    QCOMPARE(r.right, 17);
    QCOMPARE(r.top, 4);
    QCOMPARE(r.bottom, 22);
    const tv::tCellWindow cells = tv::SubsetFromPreview(r, 10, 30);
    // Pixels are multiplied by the thinning of 10: 5 x 10 = 50. Rows are also turned over, since
    // the preview counts from the north: (30 - 1 - 4) x 10 = 250 for the top edge.
    QCOMPARE(cells.firstCol, 50);
    QCOMPARE(cells.lastRow, 250);
  }

  void factorOnlyForThin() {
    std::vector<tv::DialogField> fields = {{tv::kLargeDEMChoiceField, "Subset"},
                                           {tv::kLargeDEMFactorField, "6"},
                                           {tv::kLargeDEMSaveField, "no"}};
    tv::gui::TTooBigDEMForm form(fields);
    QCOMPARE(form.windowTitle(), QStringLiteral("Options for very large DEM"));
    QVERIFY(form.Choice(2)->isChecked());
    QVERIFY(!form.Factor()->isEnabled());
    // The number is padded to two places, hence two spaces before 6 and one before 12.
    QCOMPARE(form.FactorLabel()->text(), QStringLiteral("Thinning factor:  6"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Clicked near the left edge, on the button's indicator. A radio button stretched wider than
    // its text may not react to a click at its middle.
    QTest::mouseClick(form.Choice(3), Qt::LeftButton, {}, QPoint(8, form.Choice(3)->height() / 2));
    QVERIFY(form.Factor()->isEnabled());
    form.Factor()->setValue(12);
    QCOMPARE(form.FactorLabel()->text(), QStringLiteral("Thinning factor: 12"));
    form.SaveSubset()->setChecked(true);
    // Overwrites the starting values "Subset", "6" and "no" in place, so the three comparisons
    // below cannot pass on what was there before.
    form.WriteFields(fields);
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, tv::kLargeDEMChoiceField)),
             QStringLiteral("Thin"));
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, tv::kLargeDEMFactorField)),
             QStringLiteral("12"));
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, tv::kLargeDEMSaveField)),
             QStringLiteral("yes"));
  }
};

QTEST_MAIN(SubsetPickerTest)
#include "subset_picker_test.moc"
