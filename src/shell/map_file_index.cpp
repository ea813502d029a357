/*
 * Loads a text file as lines and resolves names against its folder; a file that cannot be opened
 * gives no lines.
 */
#include "shell/map_file_index.h"

#include <fstream>

namespace tv {

tMapFileIndex::tMapFileIndex(const std::string& fileName) {
  auto slash = fileName.find_last_of('/');
  // "maps/a.txt" gives "maps/"; a bare "a.txt" gives an empty folder, so names stay relative to
  // the current directory.
  folder_ = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
}

std::string tMapFileIndex::Resolve(const std::string& name) const {
  if (!name.empty() && name.front() == '/') return name;
  return folder_ + name;
}

}  // namespace tv
