// Helpers shared by the test programs.
#pragma once

#include <string>
#include <vector>

namespace tvtest {

// A fresh folder under the system temporary folder, removed on destruction.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }  // ends with '/'
  std::string File(const std::string& name) const { return path_ + name; }

private:
  std::string path_;
};

// Points HOME and XDG_CONFIG_HOME at a new empty folder and forgets cached
// paths, so each test that calls it starts like a first run.
class FreshHome {
public:
  FreshHome();
  ~FreshHome();
  const std::string& Home() const { return dir_.Path(); }
  std::string ProgramFolder() const;  // XDG_CONFIG_HOME/tolvane/

private:
  TempDir dir_;
  std::string oldHome_, oldXdg_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
std::vector<std::string> ReadLines(const std::string& path);  // CR, LF or CRLF

// The shared public samples folder; empty when absent (tests then skip and
// say so).
std::string TestDataDir();

// Runs a shell command, returns its exit code and standard output.
int RunCommand(const std::string& command, std::string* output = nullptr);
bool HaveCommand(const std::string& name);

// True when TOLVANE_STRICT_TESTS is set to anything but "" or "0": a missing
// reference tool then fails a test instead of skipping it (support/oracle.h).
bool StrictTests();

}  // namespace tvtest
