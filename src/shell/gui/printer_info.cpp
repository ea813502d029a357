#include "shell/gui/printer_info.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "shell/gui/qt_text.h"

namespace tv::gui {

std::string PrinterDescription() {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return "No default printer";
  QPrinter printer(info, QPrinter::HighResolution);
  return "Default printer: " + FromQt(info.printerName()) + ", " +
         std::to_string(printer.resolution()) + " dpi";
}

}  // namespace tv::gui
