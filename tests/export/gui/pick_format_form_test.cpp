// The "DEM output Format" dialog, and Export "DEM" run through it from the
// open dialog to the memo line.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "commands/import_export_flows.h"
#include "commands/program_setup.h"
#include "core/open_dems.h"
#include "commands/export_dispatcher.h"
#include "export/gui/export_dialogs.h"
#include "export/writer_registry.h"
#include "geodesy/datum.h"
#include "shell/gui/dialog_registry.h"
#include "shell/gui/qt_text.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Scripted file dialogs, but the format dialog is the real window.
class RealFormatDialogSession : public tv::ScriptedSession {
public:
  // Looks the name up in the dialog registry, so the real window opens only after
  // RegisterExportDialogs has run. A name without a runner falls back to the scripted answer.
  bool RunDialog(const std::string& name, std::vector<tv::DialogField>& fields) override {
    const tv::gui::DialogRunner* runner = tv::gui::FindDialog(name);
    if (!runner) return ScriptedSession::RunDialog(name, fields);
    return (*runner)(nullptr, fields);
  }
};

// Once the format dialog is up, picks `item` and presses OK.
void PickWhenShown(int item, QString* captionSeen) {
  // The timer is set before the export starts and fires inside the dialog's own event loop, while
  // the export is blocked there. If the form is not up yet, the function sets itself again for
  // another 50 ms.
  QTimer::singleShot(50, [item, captionSeen] {
    auto* form = qobject_cast<tv::gui::TPickFormatForm*>(QApplication::activeModalWidget());
    if (!form) {
      PickWhenShown(item, captionSeen);
      return;
    }
    // Read before OK closes the form. The string belongs to the caller and must outlive the
    // export.
    if (captionSeen) *captionSeen = form->windowTitle();
    form->Buttons()->button(item)->click();
    form->OkButton()->click();
  });
}

}  // namespace

// Tries the form alone, then whole exports run through it. Each exporting slot takes a fresh home,
// a temporary directory and reset settings, so that it does not lean on the slot before it.
class PickFormatFormTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    tv::PrepareProgram();  // datum tables, readers and writers, as at start-up
    tv::gui::RegisterExportDialogs();
  }

  void itemsInOrderOnlyWrittenOnesEnabled() {
    tv::gui::TPickFormatForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("DEM output Format"));
    const auto buttons = form.Buttons()->buttons();
    QCOMPARE(buttons.size(), 14);
    const auto& captions = tv::ExportFormatCaptions();
    for (int i = 0; i < 14; ++i) {
      QAbstractButton* b = form.Buttons()->button(i);
      QCOMPARE(b->text(), tv::gui::ToQt(captions[std::size_t(i)]));
      // The button id, the caption index and the writer's item number are one and the same number,
      // and a button is enabled exactly when a writer is registered for it.
      QCOMPARE(b->isEnabled(), tv::FindWriterByItem(i) != nullptr);
    }
    QVERIFY(form.Buttons()->button(0)->isChecked());
    QCOMPARE(form.findChildren<QPushButton*>().size(), 2);  // OK and Cancel
    form.SetItem(1);
    QCOMPARE(form.Item(), 1);
    // Item 1 is selected at this point, so reading 0 afterwards shows that a refused preselection
    // falls back to the first item instead of keeping the old one. With a writer for item 12 the
    // check does not apply.
    if (!tv::FindWriterByItem(12)) {
      form.SetItem(12);  // a disabled item cannot be preselected
      QCOMPARE(form.Item(), 0);
    }
    // Saves a picture only when the variable names a directory. Item 1 is set again because the
    // check above may have left item 0 selected, and the grab waits until the window is exposed.
    const QByteArray shots = qgetenv("TOLVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
      form.SetItem(1);
      form.adjustSize();
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      QVERIFY(form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/pick_format_form.png")));
    }
  }

  // Escape and Cancel leave the dialog; the export then writes nothing and
  // closes the DEM it loaded.
  void escapeOrCancelStopTheExport_data() {
    // Qt Test calls the slot ending in _data first and runs the test once per row. The column name
    // has to match the variable in QFETCH.
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Cancel") << false;
  }
  void escapeOrCancelStopTheExport() {
    QFETCH(bool, escape);
    tvtest::FreshHome home;
    tvtest::TempDir dir;
    tv::ResetSettings(false);
    const std::string source = dir.File("ridge.dem");
    // The export works on a copy, so the directory starts with exactly one file and anything
    // written beside it shows in the count below.
    tvtest::WriteFile(source, tvtest::ReadFile(std::string(TOLVANE_SOURCE_DIR) +
                                               "/samples/synthetic_ridge.dem"));
    const std::string before = tvtest::ReadFile(source);
    RealFormatDialogSession s;
    s.ExpectOpenFile("Open DEM to export", source);
    // Queued before the export, which does not return while the modal form is up.
    QTimer::singleShot(50, [escape] {
      auto* form = qobject_cast<tv::gui::TPickFormatForm*>(QApplication::activeModalWidget());
      QVERIFY(form);
      if (escape)
        QTest::keyClick(form, Qt::Key_Escape);
      else
        form->CancelButton()->click();
      // Still open means the key was ignored: close it so the test ends.
      if (form->isVisible()) form->accept();
    });
    {
      tv::ScopedSession scoped(s);
      tv::ExportDEMCommand();
    }
    QVERIFY2(s.Done(), s.Remaining().c_str());
    QCOMPARE(s.messages.size(), std::size_t(1));  // only "Loaded DEM ... for export."
    // The one file is the copied source.
    QCOMPARE(QDir(QString::fromStdString(dir.File(""))).entryList(QDir::Files).size(), 1);
    QVERIFY(tvtest::ReadFile(source) == before);
    QCOMPARE(tv::OpenDEMCount(), 0);
  }

  void exportFromOpenDialogToMemoLine() {
    tvtest::FreshHome home;
    tvtest::TempDir dir;
    tv::ResetSettings(false);
    const std::string sample = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";
    // Same file name as the sample but in the temporary directory, so the sample itself is not
    // overwritten.
    const std::string out = dir.File("ridge.dem");
    RealFormatDialogSession s;
    s.ExpectOpenFile("Open DEM to export", sample);
    s.ExpectSaveFile("USGS ASCII format DEM", out);
    QString caption;
    // Item 1 ties the later checks together: the USGS ASCII save dialog, the closing message and
    // the remembered format 1.
    PickWhenShown(1, &caption);
    {
      tv::ScopedSession scoped(s);
      tv::ExportDEMCommand();
    }
    QCOMPARE(caption, QStringLiteral("DEM output Format"));
    QVERIFY2(s.Done(), s.Remaining().c_str());
    QCOMPARE(s.messages.size(), std::size_t(3));
    // The third message is the memo line. Its two spaces before "format" are part of the expected
    // text.
    QCOMPARE(QString::fromStdString(s.messages[2]), QStringLiteral("SYNTHETIC_RIDGE saved in USGS ASCII  format."));
    QVERIFY(QFile::exists(QString::fromStdString(out)));
    QCOMPARE(tv::OpenDEMCount(), 0);
    QCOMPARE(tv::LastExportFormat(), 1);
  }
};

QTEST_MAIN(PickFormatFormTest)
#include "pick_format_form_test.moc"
