// Where the program keeps its files on Linux.
//
// The per-user program folder ($XDG_CONFIG_HOME/tolvane/, else
// ~/.config/tolvane/) holds the settings file, the two logs and the project
// folder. Shipped tables live read-only in the share folder; a user's copy in
// the program folder takes precedence. Temporary files go to one private
// folder per run (mode 0700), removed at exit.
#pragma once

#include <string>

namespace tv {

// All folder names end with '/'.
// `folder` with a '/' added when it has none at its end. An empty name stays
// empty: it names no folder, and "/" would name the root.
std::string WithSlash(std::string folder);

// The program folder's name; nothing is created, so that commands that only
// read leave no trace on disk.
std::string ProgramFolder();
// Creates the program folder (every missing level) before something is
// written there; true when it exists afterwards.
bool EnsureProgramFolder();
std::string ShareFolder();       // installed tables (or the source tree's data/)
std::string TempFolder();        // private per-run folder, created on first use
void RemoveTempFolder();         // called at exit; safe to call twice
std::string HomeFolder();

// The user's copy in the program folder if present, else the shipped one;
// empty when neither exists.
std::string FindDataFile(const std::string& name);

bool FileExists(const std::string& path);
// Whether two paths name one existing file (by device and inode, so links
// and other spellings count too).
bool SameFile(const std::string& a, const std::string& b);
bool FolderExists(const std::string& path);
long long FileSize(const std::string& path);  // -1 when missing
bool MakeFolder(const std::string& path);     // one level; true if it exists after

// Forgets cached folders (tests change HOME and XDG_CONFIG_HOME).
void ResetPathCache();

}  // namespace tv
