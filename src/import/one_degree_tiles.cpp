/*
 * Builds a table of the one-degree tiles present on disk. It first collects the longitude folders,
 * then scans each for DEM files, taking the longitude from the folder's name and the latitude from
 * the file's. Names that do not parse are passed over.
 */
#include "import/one_degree_tiles.h"

#include <dirent.h>

#include <cctype>
#include <cstdlib>

#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

int BuildOneDegreeIndex(const std::string& baseFolder, bool globe, std::vector<std::uint8_t>& table) {
  // The table is cleared first, so a base folder that cannot be opened gives a blank index and a
  // count of 0.
  table.assign(kTileIndexSize, 0);
  int cells = 0;
  std::string base = baseFolder;
  if (!base.empty() && base.back() != '/') base += '/';
  DIR* dir = opendir(base.c_str());
  if (!dir) return 0;
  std::vector<std::string> longDirs;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (!name.empty() && std::string("EWew").find(name[0]) != std::string::npos &&
        FolderExists(base + name))
      longDirs.push_back(name);
  }
  closedir(dir);
  AddMessage(std::string(globe ? "GLOBE" : "GTOPO30") + " long dirs: " + IntToText(long(longDirs.size())));
  // GT30-N38W077.DEM: the sign at character 6 and the latitude at 7-8;
  // GLOBE-N38W077.DEM one character later.
  const std::size_t signAt = globe ? 6 : 5;
  for (const std::string& folder : longDirs) {
    std::int32_t lon = 0;
    if (folder.size() < 4 || !TextToInt32(folder.substr(1, 3), lon)) continue;
    // "W077" becomes -77, in either letter case.
    if (std::toupper(static_cast<unsigned char>(folder[0])) == 'W') lon = -lon;
    DIR* d = opendir((base + folder).c_str());
    if (!d) continue;
    while (dirent* e = readdir(d)) {
      const std::string name = UpperCase(e->d_name);
      if (name.size() < signAt + 3 || name[0] != 'G' || SplitPath(name).ext != ".DEM") continue;
      std::int32_t lat = 0;
      if (!TextToInt32(name.substr(signAt + 1, 2), lat)) continue;
      if (name[signAt] == 'S') lat = -lat;
      // Shifts both to start at 0: N38 in folder W077 is row 128, column 103.
      const long row = long(lat) + 90, col = long(lon) + 180;
      if (row < 0 || row >= kTileIndexRows || col < 0 || col >= kTileIndexCols) continue;
      std::uint8_t& cell = table[std::size_t(row) * kTileIndexCols + std::size_t(col)];
      // Two files for the same cell count once.
      if (!cell) {
        cell = 1;
        ++cells;
        SetStatusPanel(0, "Cells: " + IntToText(cells));
      }
    }
    closedir(d);
  }
  return cells;
}

}  // namespace tv
