/*
 * Carries a print choice through the session as text fields. ChoosePrinter fills the fields with
 * defaults and runs the dialog by name; the runner registered here copies them into a scratch
 * QPrinter, shows the system dialog and writes the result back. ChoosePrinter then applies the
 * fields to the caller's printer, so it treats answers from any session alike.
 */
#include "shell/gui/printer_choice.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdint>

#include "shell/dialog_fields.h"
#include "shell/gui/dialog_registry.h"
#include "shell/gui/qt_text.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv::gui {

namespace pf = printer_field;

bool PrintersAvailable() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

void RegisterPrinterDialog(const std::string& dialogName) {
  RegisterDialog(dialogName, [dialogName](QWidget* parent, std::vector<DialogField>& f) {
    QPrinter printer(QPrinter::HighResolution);
    const std::string name = FieldValue(f, pf::Printer);
    // An empty name leaves QPrinter's own initial choice in place.
    if (!name.empty()) printer.setPrinterName(ToQt(name));
    printer.setPageOrientation(FieldFlag(f, pf::Landscape) ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(ToQt(dialogName));
    if (dialog.exec() != QDialog::Accepted) return false;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    // Printer and output file exclude each other: the one not chosen is blanked, so the default
    // printer's name does not linger beside a PDF path.
    SetFieldValue(f, pf::Printer, toFile ? "" : FromQt(printer.printerName()));
    SetFieldValue(f, pf::OutputFile, toFile ? PathFromQt(printer.outputFileName()) : "");
    SetFieldValue(f, pf::Copies, std::to_string(std::max(1, printer.copyCount())));
    SetFieldFlag(f, pf::Landscape, printer.pageLayout().orientation() == QPageLayout::Landscape);
    return true;
  });
}

bool ChoosePrinter(const std::string& dialogName, QPrinter& printer, bool landscape) {
  std::vector<DialogField> f = {
      {pf::Printer, FromQt(QPrinterInfo::defaultPrinterName())},
      {pf::OutputFile, ""},
      {pf::Copies, "1"},
      FlagField(pf::Landscape, landscape),
  };
  if (!RunDialog(dialogName, f)) return false;
  const std::string file = FieldValue(f, pf::OutputFile);
  // The file is tested first, so it wins even when the printer field still holds the default name.
  if (!file.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathToQt(file));
  } else {
    const QString name = ToQt(FieldValue(f, pf::Printer));
    // The name may come from a script, so it is checked before use; on this return, as on Cancel,
    // `printer` is still unchanged.
    if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name)) {
      ShowInfo("No printer named \"" + FromQt(name) + "\"");
      return false;
    }
    printer.setPrinterName(name);
  }
  std::int32_t copies = 1;
  // Text that is no number leaves the printer's own count; numbers are brought into range, so "0"
  // gives 1 and "250" gives 99.
  if (TextToInt32(FieldValue(f, pf::Copies, "1"), copies)) printer.setCopyCount(std::clamp(copies, 1, 99));
  printer.setPageOrientation(FieldFlag(f, pf::Landscape) ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
  return true;
}

}  // namespace tv::gui
