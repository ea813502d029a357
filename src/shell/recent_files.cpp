/*
 * Keeps the recent paths and one folder per dialog purpose in memory, and copies them to and from
 * a tab-separated text file. Nothing reaches the disk until SaveRecentFiles is called. Adding a
 * path or folder refuses tabs and line breaks, because these separate the fields and lines of that
 * file.
 */
#include "shell/recent_files.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "shell/atomic_file.h"
#include "shell/paths.h"

namespace tv {

namespace {

std::vector<std::string>& Recent() {
  static std::vector<std::string> files;
  return files;
}

std::map<std::string, std::string>& Folders() {
  static std::map<std::string, std::string> folders;
  return folders;
}

// Lines of the file: "recent<TAB>path" and "folder<TAB>purpose<TAB>path".
constexpr char kTab = '\t';
constexpr std::size_t kMaxLineLength = 4096;
constexpr std::size_t kMaxFolders = 200;

}  // namespace

const std::vector<std::string>& RecentFiles() { return Recent(); }

void AddRecentFile(const std::string& path) {
  if (path.empty() || path.find_first_of("\t\n\r") != std::string::npos) return;
  auto& files = Recent();
  // The older copy goes first, so reopening a file moves it to the front: A, B, C with C added
  // becomes C, A, B.
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  if (files.size() > kMaxRecentFiles) files.resize(kMaxRecentFiles);
}

void ClearRecentFiles() {
  Recent().clear();
  Folders().clear();
}

std::string RememberedFolder(const std::string& purpose) {
  auto it = Folders().find(purpose);
  return it == Folders().end() ? std::string() : it->second;
}

void RememberFolderOf(const std::string& purpose, const std::string& chosenPath) {
  if (purpose.empty() || chosenPath.empty()) return;
  if (chosenPath.find_first_of("\t\n\r") != std::string::npos) return;
  if (purpose.find_first_of("\t\n\r") != std::string::npos) return;
  std::string folder = chosenPath;
  // A path that is not a folder is cut after its last slash: "/d/a.dem" gives "/d/". A bare file
  // name has no folder to remember.
  if (folder.back() != '/' && !FolderExists(folder)) {
    const auto slash = folder.rfind('/');
    if (slash == std::string::npos) return;
    folder.resize(slash + 1);
  }
  // A full table refuses new purposes but still updates known ones.
  if (Folders().size() >= kMaxFolders && !Folders().count(purpose)) return;
  Folders()[purpose] = WithSlash(folder);
}

std::string RecentFilesName() { return ProgramFolder() + "recent.txt"; }

void LoadRecentFiles() {
  std::ifstream in(RecentFilesName());
  if (!in) return;
  std::vector<std::string> files;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > kMaxLineLength) continue;
    const auto tab = line.find(kTab);
    if (tab == std::string::npos) continue;
    const std::string kind = line.substr(0, tab), rest = line.substr(tab + 1);
    if (kind == "recent" && files.size() < kMaxRecentFiles) {
      files.push_back(rest);
    } else if (kind == "folder") {
      const auto tab2 = rest.find(kTab);
      // The added slash marks the text as a folder even if it no longer exists; without it the
      // last level would be cut off as a file name.
      if (tab2 != std::string::npos) RememberFolderOf(rest.substr(0, tab2), WithSlash(rest.substr(tab2 + 1)));
    }
  }
  // The recent list is replaced as a whole, while loaded folders are merged into those already
  // held.
  Recent() = files;
}

bool SaveRecentFiles() {
  if (!EnsureProgramFolder()) return false;
  std::string text;
  for (const auto& f : Recent()) text += "recent" + std::string(1, kTab) + f + "\n";
  for (const auto& [purpose, folder] : Folders())
    text += "folder" + std::string(1, kTab) + purpose + kTab + folder + "\n";
  AtomicFile out(RecentFilesName());
  // Commit runs only after the whole text was written.
  return out.IsOpen() && out.Write(text) && out.Commit();
}

}  // namespace tv
