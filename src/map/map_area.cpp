/*
 * Saves a map's view as a binary record of fixed layout with a BMP of the picture beside it, and
 * puts such a view back on a map. ForEachReal gives the encoder and the decoder one shared order
 * of the doubles, so the two cannot drift apart. Restoring checks the file size, the DEM name and
 * the grid limits on a local copy, and the map changes only once all have passed.
 */
#include "map/map_area.h"

#include <cmath>

#include "core/dem_dataset.h"
#include "map/image_files.h"
#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr std::size_t kNameCapacity = 12;

// The order of this list is the file layout: entry i is stored at byte 21 + 8 * i, so GridColMax
// (3) is at 45 and RowsPerPixel (16) fills 149 to 156. Reordering or inserting fields would make
// existing files decode wrongly.
template <class View, class F>
void ForEachReal(View& v, F f) {
  double* fields[] = {&v.GridColMin, &v.GridRowMin, &v.GridRowMax, &v.GridColMax, &v.NWCornerX,
                      &v.SECornerX,  &v.NWCornerY,  &v.SECornerY,  &v.NominalScale, &v.PixelsPerCol,
                      &v.PixelsPerRow, &v.SELat,    &v.NWLong,     &v.NWLat,     &v.SELong,
                      &v.ColsPerPixel, &v.RowsPerPixel};
  for (std::size_t i = 0; i < 17; ++i) f(i, *fields[i]);
}

}  // namespace

std::array<std::uint8_t, kMapAreaSize> EncodeMapArea(const std::string& demName, const tMapView& view) {
  std::array<std::uint8_t, kMapAreaSize> out{};
  std::uint8_t* p = out.data();
  bytes::PutCountedString(p, kNameCapacity, demName.substr(0, kNameCapacity));
  bytes::PutI32LE(p + 13, view.LeftMargin);
  bytes::PutI32LE(p + 17, view.BottomMargin);
  // The walker takes plain double pointers, so it needs a copy that is not const.
  tMapView v = view;
  ForEachReal(v, [p](std::size_t i, double& d) { bytes::PutF64LE(p + 21 + 8 * i, d); });
  return out;
}

// Does no length check: p must point to a whole record.
void DecodeMapArea(const std::uint8_t* p, std::string& demName, tMapView& v) {
  demName = bytes::CountedString(p, kNameCapacity);
  v.LeftMargin = bytes::I32LE(p + 13);
  v.BottomMargin = bytes::I32LE(p + 17);
  ForEachReal(v, [p](std::size_t i, double& d) { d = bytes::F64LE(p + 21 + 8 * i); });
}

bool SaveMapArea(const std::string& path, const tMapDraw& map, const tRGBImage& picture) {
  const tDEMDataSet* dem = map.DEM();
  if (!dem) return false;
  auto record = EncodeMapArea(dem->DEMName, map.View());
  // The record is written before the picture, so false can also mean that only the BMP failed.
  if (!WriteFileAtomically(path, std::string(record.begin(), record.end()))) return false;
  PathParts parts = SplitPathKeepCase(path);
  return WriteBMP(parts.dir + parts.name + ".BMP", picture);
}

tRestoreOutcome RestoreMapArea(const std::string& path, tMapDraw& map) {
  std::string why;
  return RestoreMapArea(path, map, why);
}

tRestoreOutcome RestoreMapArea(const std::string& path, tMapDraw& map, std::string& why) {
  const tDEMDataSet* dem = map.DEM();
  std::string data;
  if (!dem) {
    why = "The map shows no DEM to restore an area of";
    return tRestoreOutcome::Unreadable;
  }
  // A map area file is one record; anything much longer is not one.
  const long long size = FileSize(path);
  if (size < 0 || size > 1 << 20 || !ReadWholeFile(path, data)) {
    why = "Cannot read the map area file " + path;
    return tRestoreOutcome::Unreadable;
  }
  if (data.size() < kMapAreaSize) {
    why = "The map area file " + path + " holds " + std::to_string(data.size()) +
          " bytes; a map area record has " + std::to_string(kMapAreaSize);
    return tRestoreOutcome::Unreadable;
  }
  std::string name;
  tMapView v;
  DecodeMapArea(reinterpret_cast<const std::uint8_t*>(data.data()), name, v);
  // Only the first twelve characters were stored, so the DEM's name is cut the same way before
  // comparing. On a mismatch the user is told directly and why stays untouched.
  if (UpperCase(name) != UpperCase(dem->DEMName.substr(0, kNameCapacity))) {
    ShowInfo("Map area goes with DEM " + name);
    return tRestoreOutcome::WrongDEM;
  }
  // A record from an earlier, larger DEM of the same name (or a damaged
  // file) must not put the window off the grid.
  const double lastCol = dem->DEMHeader.ColCount - 1, lastRow = dem->DEMHeader.RowCount - 1;
  bool finite = true;
  // NaN would slip through the plain comparisons below, and the corner and scale fields are not
  // compared at all.
  ForEachReal(v, [&finite](std::size_t, double& d) { finite = finite && std::isfinite(d); });
  if (!finite || v.GridColMin < 0 || v.GridRowMin < 0 || v.GridColMax > lastCol ||
      v.GridRowMax > lastRow || !(v.GridColMax > v.GridColMin) || !(v.GridRowMax > v.GridRowMin) ||
      v.LeftMargin < 0 || v.BottomMargin < 0 || v.LeftMargin > kMaxBitmapSide ||
      v.BottomMargin > kMaxBitmapSide) {
    why = "The map area in " + path + " does not lie on the grid of DEM " + dem->DEMName +
          " (columns 0 to " + std::to_string(int(lastCol)) + ", rows 0 to " + std::to_string(int(lastRow)) +
          "); the map is unchanged";
    return tRestoreOutcome::OffGrid;
  }
  map.View() = v;
  map.MapDrawValid = false;
  map.SetMapSize(0, 0);
  return tRestoreOutcome::Restored;
}

}  // namespace tv
