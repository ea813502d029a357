// What the file dialogs remember between uses: the DEMs opened lately (for
// File > Open recent) and the last folder of each dialog, keyed by what the
// dialog is for (its caption). Kept in memory; the windowed program loads
// and saves them ("recent.txt" in the program folder) so that the batch
// tool, which reads only, leaves no trace.
#pragma once

#include <string>
#include <vector>

namespace tv {

constexpr std::size_t kMaxRecentFiles = 8;

// Newest first, at most kMaxRecentFiles, no repeats.
const std::vector<std::string>& RecentFiles();
void AddRecentFile(const std::string& path);
void ClearRecentFiles();

// The folder the dialog for `purpose` last ended in ("" when none; always
// ending in '/').
std::string RememberedFolder(const std::string& purpose);
void RememberFolderOf(const std::string& purpose, const std::string& chosenPath);

std::string RecentFilesName();  // program folder + "recent.txt"
void LoadRecentFiles();
bool SaveRecentFiles();

}  // namespace tv
