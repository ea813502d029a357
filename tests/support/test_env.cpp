/*
 * Gives tests disposable folders, a redirected home, whole-file reads and writes, and shell
 * commands with captured output. FreshHome builds on TempDir: it points the environment into a new
 * folder and then resets the path cache, and its destructor does the same with the saved values
 * before the folder is deleted.
 */
#include "support/test_env.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shell/paths.h"

namespace fs = std::filesystem;

namespace tvtest {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/tolvane-test-XXXXXX";
  // mkdtemp overwrites the X's in place, so templ holds the real folder name afterwards.
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = templ + "/";
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

namespace {
std::string GetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
}  // namespace

FreshHome::FreshHome() : oldHome_(GetEnv("HOME")), oldXdg_(GetEnv("XDG_CONFIG_HOME")) {
  setenv("HOME", dir_.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir_.Path() + ".config").c_str(), 1);
  tv::ResetPathCache();
}

FreshHome::~FreshHome() {
  setenv("HOME", oldHome_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
  tv::ResetPathCache();
}

std::string FreshHome::ProgramFolder() const { return dir_.Path() + ".config/tolvane/"; }

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::string all = ReadFile(path);
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < all.size(); ++i) {
    char c = all[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      // Skips the LF of a CRLF pair, so "a\r\nb" gives "a", "b" and not an empty line between
      // them.
      if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  // Keeps an unterminated last line; a final line break adds no extra empty entry.
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

std::string TestDataDir() {
  std::string dir = TOLVANE_TESTDATA_DIR;
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return fs::canonical(dir, ec).string() + "/";
  return "";
}

int RunCommand(const std::string& command, std::string* output) {
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  if (output) *output = out;
  // A command ended by a signal has no exit code and yields -1, like a failed popen.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveCommand(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1") == 0;
}

bool StrictTests() {
  const std::string v = GetEnv("TOLVANE_STRICT_TESTS");
  return !v.empty() && v != "0";
}

}  // namespace tvtest
