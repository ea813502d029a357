#include "shell/gui/printer_info.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "shell/gui/qt_text.h"

namespace tv::gui {

namespace {

std::string AskPrintSystem() {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return "No default printer";
  QPrinter printer(info, QPrinter::HighResolution);
  return "Default printer: " + FromQt(info.printerName()) + ", " +
         std::to_string(printer.resolution()) + " dpi";
}

}  // namespace

std::string PrinterDescription() {
  // Asked once: both logs describe the same machine, and asking the print
  // system can take a moment.
  static const std::string line = AskPrintSystem();
  return line;
}

}  // namespace tv::gui
