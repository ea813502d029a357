// Choosing where to print through the session: a scripted choice of a PDF
// file sets the printer up for it, Cancel and an unknown printer print
// nothing.
#include <QPrinter>
#include <QtTest>

#include "shell/gui/printer_choice.h"
#include "shell/session.h"
#include "support/scripted_session.h"

class PrinterChoiceTest : public QObject {
  Q_OBJECT
private slots:
  void choicesFromTheScript() {
    tv::ScriptedSession script;
    tv::SessionServices* previous = tv::SetSession(&script);
    namespace pf = tv::gui::printer_field;

    QPrinter toFile;
    script.ExpectDialog("Print map", {{pf::OutputFile, "/tmp/a map.pdf"}, {pf::Copies, "3"}});
    QVERIFY(tv::gui::ChoosePrinter("Print map", toFile, true));
    QCOMPARE(toFile.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(toFile.outputFileName(), QStringLiteral("/tmp/a map.pdf"));
    QCOMPARE(toFile.copyCount(), 3);
    QCOMPARE(toFile.pageLayout().orientation(), QPageLayout::Landscape);

    QPrinter unknown;
    script.ExpectDialog("Print map", {{pf::Printer, "No Such Printer 42"}, {pf::OutputFile, ""}})
        .ExpectInfo("No printer named \"No Such Printer 42\"");
    QVERIFY(!tv::gui::ChoosePrinter("Print map", unknown, false));

    QPrinter cancelled;
    script.ExpectDialog("Print map", {}, false);
    QVERIFY(!tv::gui::ChoosePrinter("Print map", cancelled, false));
    QVERIFY2(script.Done(), script.Remaining().c_str());
    tv::SetSession(previous);
  }
};

QTEST_MAIN(PrinterChoiceTest)
#include "printer_choice_test.moc"
