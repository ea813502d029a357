/*
 * Reads a DEM index into a list of latitude/longitude boxes with file paths and finds the box
 * under a point. ReadDEMIndex refuses unreadable or oversized files first, then either hands a
 * one-degree tile table to ReadTileTable or parses text lines itself; both ways fill the same
 * tIndexedDEM entries. Paths are resolved while reading, so an entry can be opened without knowing
 * the index's folder. IndexedDEMAt works on the finished list and reads no files.
 */
#include "map/dem_index.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "core/one_degree_tile_names.h"

#include "shell/atomic_file.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv {

namespace {

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The file's name with its own folder's name ("W078/N38.DT0"): cells of a
// DTED disc share their names and differ by folder.
std::string ShortNameOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  // A bare name comes back whole. With the only slash in front, as in "/N38.DT0", slash is 0 and
  // just that character is dropped.
  if (slash == std::string::npos || slash == 0) return path.substr(slash == 0 ? 1 : 0);
  // For "/dted/W078/N38.DT0" this finds the slash before W078, so the result is "W078/N38.DT0";
  // "W078/N38.DT0" has no earlier slash and is kept from its start.
  const auto before = path.find_last_of("/\\", slash - 1);
  return path.substr(before == std::string::npos ? 0 : before + 1);
}

// The folder below the index's own that holds the tiles of a one-degree
// table: the builder writes the table beside the base folder it searched,
// whose name the table does not keep. The first folder holding the first
// marked tile is taken, else the folder the tile conversion writes to.
std::string TileBaseFolder(const std::string& indexFolder, bool globe, const tTileCorner& first) {
  const std::string tile = OneDegreeTileFolder(first.lonDeg) + "/" +
                           OneDegreeTileName(globe, first.latDeg, first.lonDeg);
  std::vector<std::string> folders;
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened gives no entries instead of an
  // exception, and the fallback folder is used.
  for (const auto& entry : std::filesystem::directory_iterator(indexFolder, error))
    if (entry.is_directory(error)) folders.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes the choice repeatable when several folders hold
  // the tile.
  std::sort(folders.begin(), folders.end());
  for (const std::string& f : folders)
    if (FileExists(indexFolder + f + "/" + tile)) return indexFolder + f + "/";
  return indexFolder + (globe ? "globe/" : "gtopo30/");
}

// The entries of a one-degree tile table: one box per marked degree.
bool ReadTileTable(const std::string& indexPath, const std::string& table,
                   std::vector<tIndexedDEM>& entries, std::string& reason) {
  const std::vector<tTileCorner> tiles = MarkedTiles(table);
  if (tiles.empty()) {
    reason = indexPath + " marks no one-degree tiles";
    return false;
  }
  const PathParts parts = SplitPathKeepCase(indexPath);
  const bool globe = NamesGlobeIndex(parts.name + parts.ext);
  const std::string base = TileBaseFolder(parts.dir, globe, tiles.front());
  entries.reserve(tiles.size());
  for (const tTileCorner& t : tiles) {
    tIndexedDEM e;
    // The corner is the tile's south-west one: a corner of 38, -78 gives the box 38 to 39 and -78
    // to -77.
    e.southDeg = t.latDeg;
    e.westDeg = t.lonDeg;
    e.northDeg = t.latDeg + 1;
    e.eastDeg = t.lonDeg + 1;
    const std::string relative =
        OneDegreeTileFolder(t.lonDeg) + "/" + OneDegreeTileName(globe, t.latDeg, t.lonDeg);
    e.path = base + relative;
    e.name = relative;
    entries.push_back(std::move(e));
  }
  return true;
}

}  // namespace

bool ReadDEMIndex(const std::string& indexPath, std::vector<tIndexedDEM>& entries,
                  std::string& reason) {
  entries.clear();
  const long long size = FileSize(indexPath);
  if (size < 0) {
    reason = "Cannot read " + indexPath;
    return false;
  }
  if (size > kMaxDEMIndexBytes) {
    reason = indexPath + " is too large for a DEM index";
    return false;
  }
  std::string text;
  if (!ReadWholeFile(indexPath, text)) {
    reason = "Cannot read " + indexPath;
    return false;
  }
  // Tested before the NUL check, which therefore applies to text indexes alone.
  if (IsOneDegreeTileTable(text)) return ReadTileTable(indexPath, text, entries, reason);
  if (text.find('\0') != std::string::npos) {
    reason = indexPath + " is not a DEM index of text lines";
    return false;
  }
  const std::string folder = SplitPathKeepCase(indexPath).dir;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty()) continue;
    std::istringstream fields(line);
    tIndexedDEM e;
    // The return value tells success, not the vector: entries from earlier lines are still in it
    // when a later line is refused.
    if (!(fields >> e.southDeg >> e.westDeg >> e.northDeg >> e.eastDeg)) {
      reason = "Line " + IntToText(number) + " of " + indexPath + " does not start with four corner numbers";
      return false;
    }
    std::string rest;
    // The rest of the line is the name, so a file name may contain spaces.
    std::getline(fields, rest);
    rest = Trim(rest);
    // Both spans must be positive, so a box across the 180° meridian has to be written with rising
    // longitudes, such as 179 to 181.
    const bool box = std::isfinite(e.southDeg) && std::isfinite(e.northDeg) && std::isfinite(e.westDeg) &&
                     std::isfinite(e.eastDeg) && e.southDeg >= -90 && e.northDeg <= 90 &&
                     e.southDeg < e.northDeg && e.westDeg < e.eastDeg && e.westDeg >= -360 &&
                     e.eastDeg <= 360;
    if (!box) {
      reason = "Line " + IntToText(number) + " of " + indexPath + " has no box on the globe";
      return false;
    }
    if (rest.empty()) {
      reason = "Line " + IntToText(number) + " of " + indexPath + " names no file";
      return false;
    }
    e.path = IsAbsolute(rest) ? rest : folder + rest;
    e.name = ShortNameOf(rest);
    entries.push_back(std::move(e));
  }
  if (entries.empty()) {
    reason = indexPath + " lists no DEM";
    return false;
  }
  return true;
}

int IndexedDEMAt(const std::vector<tIndexedDEM>& entries, double lat, double lon) {
  int best = -1;
  double bestArea = 0;
  for (int i = 0; i < int(entries.size()); ++i) {
    const tIndexedDEM& e = entries[i];
    // Edges count as inside, so a point on a shared edge matches both neighbours; the strict area
    // test below then keeps the earlier entry when the areas are equal.
    if (lat < e.southDeg || lat > e.northDeg || lon < e.westDeg || lon > e.eastDeg) continue;
    const double area = (e.northDeg - e.southDeg) * (e.eastDeg - e.westDeg);
    if (best < 0 || area < bestArea) {
      best = i;
      bestArea = area;
    }
  }
  return best;
}

}  // namespace tv
