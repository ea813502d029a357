// Temporary files that a signal must not leave behind. Writers register the
// temporary name they create and forget it once it was renamed into place or
// removed; on SIGINT, SIGTERM or SIGHUP every registered file is removed and
// the process ends with 128 + the signal's number (130, 143, 129), so the
// target of an interrupted write stays as it was.
#pragma once

#include <string>

namespace tv {

// Remembers `path` until ForgetTempFile. Paths longer than the registry's
// slots, or more files at once than it holds, are not remembered (a signal
// then leaves them, as before).
void RememberTempFile(const std::string& path);
void ForgetTempFile(const std::string& path);

// Child processes that a signal to this one also ends: the handler passes
// the signal on and waits for them before ending.
void RememberChildProcess(int pid);
void ForgetChildProcess(int pid);

// Installs the handlers once per process; later calls do nothing.
void RemoveTempFilesOnSignals();

// Removes every registered file now (async-signal-safe).
void RemoveRememberedTempFiles();

// A temporary name beside `target`: its file name plus `suffix` (which
// should end in "XXXXXX" for mkstemp), shortened so that it stays within the
// folder's limit on the length of a name.
std::string TempNameBeside(const std::string& target, const std::string& suffix);

}  // namespace tv
