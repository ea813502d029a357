/*
 * Works out the folders the program uses and answers simple questions about files. The user's
 * program folder and the temporary folder are computed on first use and then remembered, while the
 * share folder is searched for on each call. FindDataFile ties them together: a file in the user's
 * folder hides the shared one of the same name. The file queries report errors through their
 * results, but HomeFolder throws when it finds no home, and that passes through ProgramFolder to
 * its callers.
 */
#include "shell/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tv {

namespace {

// Empty means not worked out yet; ResetPathCache brings that state back.
std::string g_programFolder;
std::string g_tempFolder;
// Guards g_tempFolder. It is not recursive, so code holding it must not call TempFolder or
// RemoveTempFolder.
std::mutex g_tempMutex;

// An unset variable and an empty one look the same to callers.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Creates every missing level of `path`.
void MakeFolders(const std::string& path) {
  std::error_code ec;
  // The error is dropped here; EnsureProgramFolder checks afterwards whether the folder exists.
  fs::create_directories(path, ec);
}

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return WithSlash(exe.parent_path().string());
}

}  // namespace

std::string WithSlash(std::string folder) {
  // An empty name stays empty: a slash would turn "no folder" into the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (home.empty()) {
    // A shared folder such as /tmp would let another user plant datum
    // tables or link the logs: the account's own home or nothing.
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A user without an entry gives 0 with `found` null, so both are tested. pw_dir points into
    // `buffer` and is copied while that is alive.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
      home = found->pw_dir;
  }
  if (home.empty())
    throw std::runtime_error(
        "no home folder: HOME is not set and the password database has none for this user");
  return WithSlash(home);
}

std::string ProgramFolder() {
  if (g_programFolder.empty()) {
    std::string base = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored. With HOME "/home/u" the result is then
    // "/home/u/.config/tolvane/".
    if (base.empty() || base.front() != '/') base = HomeFolder() + ".config";
    g_programFolder = WithSlash(WithSlash(base) + "tolvane");
  }
  return g_programFolder;
}

bool EnsureProgramFolder() {
  MakeFolders(ProgramFolder());
  return FolderExists(ProgramFolder());
}

std::string ShareFolder() {
  // Installed beside the program (bin/../share/tolvane), at the configured
  // prefix, or, for a program run from its build tree, the source tree's
  // data folder.
  std::string candidates[] = {
      ExecutableFolder().empty() ? "" : ExecutableFolder() + "../share/tolvane/",
#ifdef TOLVANE_SHARE_DIR
      WithSlash(TOLVANE_SHARE_DIR),
#endif
#if defined(TOLVANE_SOURCE_DIR) && defined(TOLVANE_BUILD_DIR)
      // Only a program still in its build tree may read the source tree.
      ExecutableFolder().rfind(WithSlash(TOLVANE_BUILD_DIR), 0) == 0
          ? WithSlash(std::string(TOLVANE_SOURCE_DIR) + "/data")
          : std::string(),
#endif
  };
  // The first pass prefers a folder that holds the datum table, even over an earlier one that
  // merely exists; the second settles for the first existing folder.
  for (const auto& c : candidates)
    if (!c.empty() && FileExists(c + "GT_datum.dat")) return c;
  for (const auto& c : candidates)
    if (!c.empty() && FolderExists(c)) return c;
  return "";
}

std::string FindDataFile(const std::string& name) {
  std::string user = ProgramFolder() + name;
  if (FileExists(user)) return user;
  std::string share = ShareFolder();
  if (!share.empty() && FileExists(share + name)) return share + name;
  return "";
}

std::string TempFolder() {
  std::lock_guard<std::mutex> lock(g_tempMutex);
  if (g_tempFolder.empty()) {
    std::string base = Env("TMPDIR");
    if (base.empty()) base = "/tmp";
    std::string templ = WithSlash(base) + "tolvane-XXXXXX";
    // mkdtemp replaces the six X in place, so `templ` then holds the name of the folder it made.
    if (!mkdtemp(templ.data())) {
      templ = ProgramFolder() + "tmp-XXXXXX";
      // The base folder is returned without being remembered, so the next call tries again and
      // RemoveTempFolder does not delete the base.
      if (!mkdtemp(templ.data())) return WithSlash(base);
    }
    chmod(templ.c_str(), 0700);
    g_tempFolder = WithSlash(templ);
    // Registered again if a folder is made after a removal; the extra run finds the name empty and
    // returns.
    std::atexit(RemoveTempFolder);
  }
  return g_tempFolder;
}

void RemoveTempFolder() {
  std::lock_guard<std::mutex> lock(g_tempMutex);
  if (g_tempFolder.empty()) return;
  std::error_code ec;
  fs::remove_all(g_tempFolder, ec);
  g_tempFolder.clear();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // A link is judged by its target, and a folder does not count as a file.
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // stat follows links. A file that cannot be examined matches nothing, not even the same spelling
  // of its own name.
  if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

long long FileSize(const std::string& path) {
  std::error_code ec;
  auto n = fs::file_size(path, ec);
  // -1 keeps a failure apart from an empty file's 0.
  return ec ? -1 : static_cast<long long>(n);
}

bool MakeFolder(const std::string& path) {
  std::error_code ec;
  // Makes one level only. Success is judged by the folder being there afterwards, so one that
  // already existed counts too.
  fs::create_directory(path, ec);
  return FolderExists(path);
}

// Makes the next ProgramFolder call read the environment again; the temporary folder is not
// affected.
void ResetPathCache() { g_programFolder.clear(); }

}  // namespace tv
