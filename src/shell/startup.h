// What runs before the main window exists: the program and temporary
// folders, the start-up log with its system description, the flags and the
// settings.
#pragma once

#include <string>
#include <vector>

namespace tv {

constexpr const char* kProgramName = "Tolvane";
constexpr const char* kProgramVersion = "1.23";
constexpr const char* kProgramDate = "5 Dec 2001";

// "2026-12-15" and "05:53:58" of the current local time.
std::string TodayText();
std::string NowText();

// Distribution and kernel, physical memory and the printer line, one text
// per line.
std::vector<std::string> SystemDescription(const std::string& printerLine);

// Start-up steps: folders, flags, "tolvane debug.txt" with its first lines
// and the system description, then the settings. `printerLine` is the
// default printer's resolution ("Default printer: 600 dpi") or
// "No default printer".
void StartUp(const std::string& printerLine);

// Creates "Tolvane.txt" as the main window does when it is created and makes
// it the session log for the rest of the run.
void StartSessionLogFile(const std::string& printerLine);

}  // namespace tv
