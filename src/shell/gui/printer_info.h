// The printer line of the system description in both logs.
#pragma once

#include <string>

namespace tv::gui {

// "Default printer: <name>, <dpi> dpi", or "No default printer".
std::string PrinterDescription();

}  // namespace tv::gui
