// The session log: appended line by line (opened, written, closed for every
// line) so that it survives a crash up to the last line written.
#pragma once

#include <string>

namespace tv {

// Empty name: no log. Setting a name does not create the file.
void SetSessionLogFile(const std::string& path);
// Makes the file the session log, starting it empty; an existing log is
// first renamed to PreviousLogName(path), replacing the one kept before.
bool StartSessionLog(const std::string& path);
// "Tolvane.txt" -> "Tolvane.1.txt".
std::string PreviousLogName(const std::string& path);

// Whether a session log is being written (readers make lines only for it
// when nothing else asks for them).
bool SessionLogActive();

// Writes `text` as one line, after an empty line when asked. A log that
// cannot be opened is reported once in the message list; commands go on.
void LogLine(const std::string& text, bool emptyLineFirst = false);

}  // namespace tv
