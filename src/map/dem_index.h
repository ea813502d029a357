// A DEM index file: one line per DEM, "south west north east   file", the
// corners in degrees and the file named absolutely or relative to the
// index's own folder (the form the DTED disc list conversion writes). The
// one-degree tile tables of the GTOPO30 and GLOBE tile index builder read as
// one entry per marked degree, the tiles found below the index's folder.
#pragma once

#include <string>
#include <vector>

namespace tv {

struct tIndexedDEM {
  double southDeg = 0, westDeg = 0, northDeg = 0, eastDeg = 0;
  std::string path;  // resolved against the index's folder
  std::string name;  // the file name after the name of its folder
};

// Index files larger than this are refused before they are read.
constexpr long long kMaxDEMIndexBytes = 16LL * 1024 * 1024;

// Reads the index at `indexPath`. Blank lines are skipped; any other line
// that is not four numbers and a name, or whose box is not a box on the
// globe (south below north, latitudes within ±90°, longitudes within
// ±360°), refuses the file with `reason` naming the line.
bool ReadDEMIndex(const std::string& indexPath, std::vector<tIndexedDEM>& entries,
                  std::string& reason);

// The entry whose box holds (lat, lon), the smallest when boxes overlap;
// -1 when none does.
int IndexedDEMAt(const std::vector<tIndexedDEM>& entries, double latDeg, double lonDeg);

}  // namespace tv
