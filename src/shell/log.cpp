#include "shell/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "shell/session.h"

namespace tv {

namespace {
std::string g_logFile;
bool g_reportedFailure = false;

// The logs live in the user's folder; a link planted under a log's name
// must not send the program's lines (or a truncation) to another file, so
// the last path element is never followed.
std::FILE* OpenLog(const std::string& path, bool truncate) {
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND),
                        0600);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, truncate ? "wb" : "ab");
  if (!f) ::close(fd);
  return f;
}
}  // namespace

void SetSessionLogFile(const std::string& path) {
  g_logFile = path;
  g_reportedFailure = false;
}


std::string PreviousLogName(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".1";
  return path.substr(0, dot) + ".1" + path.substr(dot);
}

bool StartSessionLog(const std::string& path) {
  // The log of the run before is kept, one generation deep: it is what a
  // user looks at after something went wrong and the program was restarted.
  if (!path.empty() && std::rename(path.c_str(), PreviousLogName(path).c_str()) != 0 &&
      errno != ENOENT)
    AddMessage("Cannot keep the previous log as " + PreviousLogName(path));
  SetSessionLogFile(path);
  std::FILE* f = OpenLog(path, true);
  if (!f) {
    g_reportedFailure = true;
    AddMessage("Cannot write the log file " + path);
    return false;
  }
  std::fclose(f);
  return true;
}

bool SessionLogActive() { return !g_logFile.empty(); }

void LogLine(const std::string& text, bool emptyLineFirst) {
  if (g_logFile.empty()) return;
  // Opened and closed for every line so the log survives a crash.
  std::FILE* f = OpenLog(g_logFile, false);
  if (!f) {
    if (!g_reportedFailure) {
      g_reportedFailure = true;
      AddMessage("Cannot write the log file " + g_logFile);
    }
    return;
  }
  if (emptyLineFirst) std::fputs("\n", f);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fputs("\n", f);
  std::fclose(f);
}

}  // namespace tv
