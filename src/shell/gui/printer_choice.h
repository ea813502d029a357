// Choosing where to print, through the session: the system's print dialog
// under a name the caller gives, its choice handed back as fields, so that
// a script (or a test) can choose a PDF file in place of a printer.
#pragma once

#include <string>

class QPrinter;

namespace tv::gui {

namespace printer_field {
constexpr const char* Printer = "Printer";          // a printer's name
constexpr const char* OutputFile = "Output file";   // a PDF file instead of a printer
constexpr const char* Copies = "Copies";            // 1..99
constexpr const char* Landscape = "Landscape";      // "0"/"1"
}  // namespace printer_field

// True when the system knows at least one printer.
bool PrintersAvailable();

// Registers the print dialog under `dialogName`.
void RegisterPrinterDialog(const std::string& dialogName);

// Runs the named dialog, starting from the default printer, one copy and
// the given orientation, and sets `printer` up from the answer. False on
// Cancel, or with a message when the chosen printer does not exist.
bool ChoosePrinter(const std::string& dialogName, QPrinter& printer, bool landscape);

}  // namespace tv::gui
