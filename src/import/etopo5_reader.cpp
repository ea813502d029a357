/*
 * Copies a headerless world grid of fixed size from a mapped file into a DEM, turning its rows
 * from north-first to south-first. A separate step can then move the west edge from the prime
 * meridian to the date line.
 */
#include "import/etopo5_reader.h"

#include "core/dem_dataset.h"
#include "geodesy/datum.h"
#include "import/grid_units.h"
#include "shell/bytes.h"
#include "shell/mapped_file.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr int kETOPO5Cols = 4320, kETOPO5Rows = 2160;
// The south-west grid point, in the grid's arc minutes: 89 55' S.
constexpr std::int32_t kETOPO5SouthMinutes = -5395;
constexpr std::int32_t kDateLineArcMinutes = 10800;

// Works on the unsigned value so that the right shift brings in zeros, not copies of the sign bit.
std::int16_t Swap16(std::int16_t v) {
  const std::uint16_t u = std::uint16_t(v);
  return std::int16_t(std::uint16_t((u >> 8) | (u << 8)));
}

}  // namespace

tReadResult ReadETOPO5(tDEMDataSet& dem, const std::string& path, const tETOPO5Options& options) {
  tMappedFile data;
  if (!data.Open(path)) return tReadResult::Failed("Cannot open " + path);
  const std::uint64_t needed = std::uint64_t(kETOPO5Cols) * kETOPO5Rows * 2;
  // The grid takes 4320 x 2160 x 2 = 18662400 bytes; a longer file is accepted and its tail
  // ignored.
  if (data.Size() < needed)
    return tReadResult::Failed("The ETOPO5 file holds " + IntToText((long long)data.Size()) + " of " +
                               IntToText((long long)needed) + " bytes");
  dem.DEMName = "ETOPO5";
  tDEMHeader& h = dem.DEMHeader;
  tGridUnitChoice u;
  u.xyUnits = kXYArcMinutes;
  u.spacingX = u.spacingY = 5;
  u.cornerX = 0;
  u.cornerY = kETOPO5SouthMinutes;
  h.DatumIndex = kDatumSphere;
  ApplyGridUnits(dem, u, kETOPO5Cols, kETOPO5Rows, true);
  h.ZUnits = kZMetres;
  h.ElevMin = -11000;
  h.ElevMax = 8000;
  if (!dem.AllocateGrid()) return tReadResult::Failed("Insufficient memory");
  tProgressScope progress("Reading ETOPO5");
  for (int k = 0; k < kETOPO5Rows; ++k) {
    if (k % 25 == 0) SetProgress(double(k) / kETOPO5Rows);
    const std::uint8_t* row = data.Data() + std::size_t(k) * kETOPO5Cols * 2;
    // Row 0 of the file goes to y = 2159, at -5395 + 2159 * 5 = 5400 minutes, which is 90 N.
    const int y = kETOPO5Rows - 1 - k;
    for (int x = 0; x < kETOPO5Cols; ++x) {
      std::int16_t v = bytes::I16LE(row + 2 * x);
      if (options.byteSwap) v = Swap16(v);
      dem.Columns[std::size_t(x)][std::size_t(y)] = v;
    }
  }
  return tReadResult::Loaded();
}

void StartETOPO5AtDateLine(tDEMDataSet& dem) {
  // Half the columns is 2160 x 5 = 10800 minutes. Call this once per load: a second call would
  // turn the columns back while the corner stayed put.
  if (dem.Columns.size() == std::size_t(kETOPO5Cols))
    dem.Columns.RotateColumns(kETOPO5Cols / 2);
  dem.DEMHeader.SWCornerX = kDateLineArcMinutes;
}

}  // namespace tv
