/*
 * Starts the program's logs and loads its settings. StartUp prepares the folders and flags, opens
 * a log, writes the time and the system description, and loads the settings last.
 * StartSessionLogFile writes a similar heading to a second log. Both pass the caller's printer
 * line to SystemDescription, so the two logs describe the machine alike.
 */
#include "shell/startup.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

std::string FormatNow(const char* format) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

std::string DistributionName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 matches only at the start of the line, and 12 is the
    // length of the key with its equals sign.
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string v = line.substr(12);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return v;
    }
  }
  return "Linux";
}

}  // namespace

std::string TodayText() { return FormatNow("%Y-%m-%d"); }
std::string NowText() { return FormatNow("%H:%M:%S"); }

std::vector<std::string> SystemDescription(const std::string& printerLine) {
  std::vector<std::string> lines;
  struct utsname u {};
  std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release + " " + u.machine
                                      : "Linux";
  lines.push_back(DistributionName() + ", kernel " + kernel);
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for an unknown value, which becomes 0 Mb here. The product is widened first:
  // 4194304 pages of 4096 bytes give 16384 Mb.
  long long mb = pages > 0 && pageSize > 0 ? (long long)pages * pageSize / (1024 * 1024) : 0;
  lines.push_back("Physical Memory: " + IntToText(mb) + " Mb");
  lines.push_back(printerLine.empty() ? "No default printer" : printerLine);
  return lines;
}

void StartUp(const std::string& printerLine) {
  EnsureProgramFolder();
  TempFolder();
  Flags().abortRequested = false;
  Flags().readGrid = true;
  Flags().fileProgress = true;
  Flags().recomputeExtremes = true;
  // The log lies in the program folder, so EnsureProgramFolder has to run first.
  StartSessionLog(ProgramFolder() + "tolvane debug.txt");
  LogLine("Log from: " + TodayText() + "   " + NowText());
  LogLine("", false);
  for (const auto& l : SystemDescription(printerLine)) LogLine(l);
  LogLine("", false);
  LoadSettings();
}

void StartSessionLogFile(const std::string& printerLine) {
  StartSessionLog(ProgramFolder() + "Tolvane.txt");
  LogLine(std::string(kProgramName) + " ver " + kProgramVersion + "   " + kProgramDate);
  LogLine("Log from:  " + TodayText());
  LogLine("");
  for (const auto& l : SystemDescription(printerLine)) LogLine(l);
  LogLine("");
}

}  // namespace tv
