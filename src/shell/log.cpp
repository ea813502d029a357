#include "shell/log.h"

#include <cstdio>

#include "shell/session.h"

namespace tv {

namespace {
std::string g_logFile;
bool g_reportedFailure = false;
}  // namespace

void SetSessionLogFile(const std::string& path) {
  g_logFile = path;
  g_reportedFailure = false;
}

const std::string& SessionLogFile() { return g_logFile; }

bool StartSessionLog(const std::string& path) {
  SetSessionLogFile(path);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    g_reportedFailure = true;
    AddMessage("Cannot write the log file " + path);
    return false;
  }
  std::fclose(f);
  return true;
}

void LogLine(const std::string& text, bool emptyLineFirst) {
  if (g_logFile.empty()) return;
  // Opened and closed for every line so the log survives a crash.
  std::FILE* f = std::fopen(g_logFile.c_str(), "ab");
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
