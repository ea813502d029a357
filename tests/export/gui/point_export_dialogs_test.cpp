// "ASCII export options" and the "BSQ file details" window, alone and in an
// export through the format dialog.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "commands/export_dispatcher.h"
#include "export/gui/export_dialogs.h"
#include "export/point_writer.h"
#include "export/writer_registry.h"
#include "geodesy/datum.h"
#include "shell/gui/dialog_registry.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Tests the ASCII options and BSQ details windows first by themselves, built straight from dialog
// fields, and then the options window within an export. For the export this session opens the
// registered windows and leaves file dialogs to the script, while timers queued beforehand press
// the buttons from inside each modal loop. The grid is made in memory with two posts, so the
// written file can be compared whole.
class RealDialogSession : public tv::ScriptedSession {
public:
  bool RunDialog(const std::string& name, std::vector<tv::DialogField>& fields) override {
    // Noted before the lookup, so a dialog answered by the script is listed too.
    dialogsShown.push_back(name);
    const tv::gui::DialogRunner* runner = tv::gui::FindDialog(name);
    if (!runner) return ScriptedSession::RunDialog(name, fields);
    return (*runner)(nullptr, fields);
  }
  std::vector<std::string> dialogsShown;
};

// When a modal window of type T is up, lets `act` work on it.
template <class T>
void WhenShown(std::function<void(T*)> act) {
  // The timer keeps its own copy of act, so the action outlives this call and each further try.
  QTimer::singleShot(50, [act] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w) {
      WhenShown<T>(act);
      return;
    }
    act(w);
  });
}

}  // namespace

class PointExportDialogsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    tv::InitDatumTables();
    tv::RegisterExportWriters();
    tv::gui::RegisterExportDialogs();
  }

  void zFormatChoices() {
    // "Z format" carries the selected button's number as text, and "Default caption" supplies the
    // text of button 0.
    std::vector<tv::DialogField> fields = {{"Z format", "0"}, {"Default caption", "Integer default meters"}};
    tv::gui::TPointExportOptions dlg(fields);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("ASCII export options"));
    QCOMPARE(dlg.findChild<QGroupBox*>()->title(), QStringLiteral("Z format"));
    const QStringList expected = {QStringLiteral("Integer default meters"), QStringLiteral("Meters (integer)"),
                                  QStringLiteral("Meters (float)"), QStringLiteral("Decimeters (integer)")};
    for (int i = 0; i < 4; ++i) QCOMPARE(dlg.Buttons()->button(i)->text(), expected[i]);
    QVERIFY(dlg.Buttons()->button(0)->isChecked());
    QCOMPARE(dlg.findChildren<QPushButton*>().size(), 2);  // OK and Cancel
    auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn"));
    QVERIFY(cancel);
    dlg.show();
    cancel->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    dlg.Buttons()->button(3)->click();
    // WriteFields takes whichever button is checked now: button 3 was clicked after Cancel, and
    // "3" replaces the "0" passed in.
    dlg.WriteFields(fields);
    QCOMPARE(QString::fromStdString(tv::FieldValue(fields, "Z format")), QStringLiteral("3"));
  }

  void detailsWindowShowsTheLines() {
    // The ampersand has to come back unchanged, though Qt labels and buttons can read one as a
    // shortcut mark.
    std::vector<tv::DialogField> fields = {{"Text", "16 bit BSQ file /x.dem\n2 cols & 2 rows"}};
    tv::gui::TTextWindow w(fields);
    QCOMPARE(w.windowTitle(), QStringLiteral("BSQ file details"));
    QCOMPARE(w.Text(), QStringLiteral("16 bit BSQ file /x.dem\n2 cols & 2 rows"));
  }

  void exportThroughTheWindows() {
    tvtest::FreshHome home;
    tvtest::TempDir dir;
    tv::ResetSettings(false);
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    dem.DEMName = "TWO";
    auto& h = dem.DEMHeader;
    // One column of two posts 30 m apart. The counts are set before AllocateGrid, and the heights
    // before ComputeElevExtremes, which works from them.
    h.ColCount = 1;
    h.RowCount = 2;
    h.SpacingX = h.SpacingY = 30;
    h.SWCornerX = 500000;
    h.SWCornerY = 4500000;
    h.UTMZone = 17;
    h.DatumIndex = tv::kDatumWGS84;
    QVERIFY(dem.AllocateGrid());
    dem.Columns[0] = {100, 250};
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
    const std::string out = dir.File("two.xyz");
    RealDialogSession s;
    s.ExpectSaveFile("extracted XYZ triples", out);
    WhenShown<tv::gui::TPickFormatForm>([](tv::gui::TPickFormatForm* f) {
      f->Buttons()->button(2)->click();
      f->OkButton()->click();
      // Queued from within the first action, because the options window opens only once the format
      // form has closed. Until then the helper keeps trying.
      WhenShown<tv::gui::TPointExportOptions>([](tv::gui::TPointExportOptions* o) {
        o->Buttons()->button(2)->click();
        // Without a name findChild returns the first push button it meets, which has to be OK for
        // the file to be written.
        o->findChild<QPushButton*>()->click();
      });
    });
    {
      tv::ScopedSession scoped(s);
      tv::ExportDEMDispatcher(slot);
    }
    QVERIFY2(s.Done(), s.Remaining().c_str());
    // Both windows must have come up, the format choice before its options.
    QCOMPARE(s.dialogsShown, (std::vector<std::string>{"DEM output Format", "ASCII export options"}));
    QCOMPARE(QString::fromStdString(s.messages.back()), QStringLiteral("TWO saved in ASCII UTM format."));
    // Heights run from south to north: 100 lies at the corner northing 4500000 and 250 one spacing
    // further, at 4500030. The float choice gives the two decimals, and lines end in CR LF.
    QCOMPARE(QString::fromStdString(tvtest::ReadFile(out)),
             QStringLiteral("500000.0 4500000.0    100.00\r\n500000.0 4500030.0    250.00\r\n"));
    // The export has closed the slot opened above, so dem is not used after it.
    QCOMPARE(tv::OpenDEMCount(), 0);
  }
};

// Supplies main with the QApplication that the widgets and activeModalWidget need.
QTEST_MAIN(PointExportDialogsTest)
#include "point_export_dialogs_test.moc"
