#include "import/hgt_reader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/dem_dataset.h"
#include "core/partial_read.h"
#include "import/geographic_grid.h"
#include "import/grid_file_support.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr std::int16_t kHGTVoid = -32768;
constexpr int kBandRows = 64;  // rows read and placed at once

struct tHGTLayout {
  int posts;        // per side
  int spacingSec;   // arc-seconds between posts
};
constexpr tHGTLayout kThreeSecondTile{1201, 3};
constexpr tHGTLayout kOneSecondTile{3601, 1};

long long TileBytes(const tHGTLayout& t) { return (long long)t.posts * t.posts * 2; }

// Reads the digits of `text` from `at`; false unless there are 2 or 3 of
// them (as the hemisphere letter wants) and the value is in range.
bool TileDegrees(const std::string& text, std::size_t at, std::size_t digits, int limit, int& value) {
  if (at + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= limit;
}

}  // namespace

bool ParseHGTTileName(const std::string& path, int& southDeg, int& westDeg) {
  std::string name = UpperCase(SplitPathKeepCase(path).name);
  const auto dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.size() != 7) return false;
  const char ns = name[0], ew = name[3];
  if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return false;
  int lat = 0, lon = 0;
  if (!TileDegrees(name, 1, 2, 90, lat) || !TileDegrees(name, 4, 3, 180, lon)) return false;
  southDeg = ns == 'S' ? -lat : lat;
  westDeg = ew == 'W' ? -lon : lon;
  // The tile's northern edge and eastern edge stay on the globe.
  return southDeg < 90 && westDeg < 180;
}

tReadResult ReadHGTFile(tDEMDataSet& dem, const std::string& path) {
  int southDeg = 0, westDeg = 0;
  if (!ParseHGTTileName(path, southDeg, westDeg))
    return RefuseGrid("SRTM tile " + DisplayName(path) +
                      ": the name does not give its corner (as N46E007.hgt does)");
  const long long size = FileSize(path);
  // A file shorter than a tile is the smaller tile that ended early, unless
  // it holds more than that one could.
  tHGTLayout tile = size > TileBytes(kThreeSecondTile) ? kOneSecondTile : kThreeSecondTile;
  if (size > TileBytes(kOneSecondTile) || size < 0)
    return RefuseGrid("SRTM tile " + DisplayName(path) + " holds " + IntToText(size) + " bytes, more than the " +
                      IntToText(TileBytes(kOneSecondTile)) + " of a 3601 by 3601 tile");
  const int rowsInFile = int(size / (2LL * tile.posts));
  if (rowsInFile < 1)
    return RefuseGrid("SRTM tile " + DisplayName(path) + " holds " + IntToText(size) +
                      " bytes, not one row of heights");

  tDEMHeader& h = dem.DEMHeader;
  h.GridKind = kLatLongBasedGrid;
  h.XYUnits = kXYArcSeconds;
  h.SpacingX = h.SpacingY = std::uint8_t(tile.spacingSec);
  h.SWCornerX = westDeg * 3600;
  h.SWCornerY = southDeg * 3600;
  h.Hemisphere = southDeg < 0 ? 'S' : 'N';
  h.DatumIndex = kDatumWGS84;
  h.SetDatumCode("WGS84");
  dem.GridStepX = dem.GridStepY = float(tile.spacingSec);
  dem.SWLat = southDeg;
  dem.SWLong = westDeg;
  dem.DEMFileName = path;
  dem.DEMName = SplitPath(path).name;
  if (tReadResult ready = PrepareGrid(dem, tile.posts, tile.posts); !ready.IsLoaded()) return ready;
  SetGeographicGrid(dem);
  if (!WantGrid()) return tReadResult::Loaded();

  if (rowsInFile < tile.posts || size != TileBytes(tile)) {
    const tShortFile shortFile{DisplayName(path), rowsInFile, tile.posts, "rows",
                               (long long)(tile.posts - rowsInFile) * tile.posts};
    if (!KeepPartialDEM(shortFile)) {
      dem.Free();
      return tReadResult::Failed(ShortFileText(shortFile));
    }
  }
  tInputFile f(path);
  if (!f) return RefuseGrid("Can't open: " + path);
  // A band of rows at a time, placed column by column: each column's
  // cells of the band are written in one run instead of one cell per row.
  std::vector<std::uint8_t> band(std::size_t(kBandRows) * tile.posts * 2);
  tProgressScope progress("Reading");
  for (int first = 0; first < rowsInFile; first += kBandRows) {
    SetProgress(double(first) / rowsInFile);
    const int count = std::min(kBandRows, rowsInFile - first);
    if (!f.Read(band.data(), std::size_t(count) * tile.posts * 2)) {
      progress.End();
      dem.Free();
      return RefuseGrid("SRTM tile " + DisplayName(path) + " could not be read");
    }
    for (int c = 0; c < tile.posts; ++c) {
      std::int16_t* column = dem.Columns[std::size_t(c)].data();
      const std::uint8_t* p = &band[std::size_t(c) * 2];
      for (int k = 0; k < count; ++k, p += std::size_t(tile.posts) * 2) {
        const std::int16_t v = bytes::I16BE(p);
        // The file starts at the north. Heights at or above the missing
        // threshold cannot be told from it.
        column[tile.posts - 1 - (first + k)] = v == kHGTVoid || v >= kMissingThreshold ? kMissingElev : v;
      }
    }
  }
  progress.End();
  // Rows the file did not reach stay missing.
  for (int i = rowsInFile; i < tile.posts; ++i)
    for (int c = 0; c < tile.posts; ++c) dem.Columns[std::size_t(c)][std::size_t(tile.posts - 1 - i)] = kMissingElev;
  dem.ComputeElevExtremes();
  return tReadResult::Loaded();
}

void RegisterHGTReader() {
  RegisterExtensionReader("SRTM height tile", {".HGT"}, ReadHGTFile);
}

}  // namespace tv
