/*
 * Cuts a latitude and longitude window out of a 16-bit global elevation tile into a DEM the caller
 * supplies. The corners become file cells, which are checked against the tile, the DEM limits and
 * the data file's size before the DEM is written to. Rows are then copied from the mapped file,
 * turned from north-first to south-first. The outcome travels in the returned tReadResult.
 */
#include "import/global_tile_extract.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/dem_dataset.h"
#include "geodesy/datum.h"
#include "import/grid_fit.h"
#include "import/grid_units.h"
#include "shell/bytes.h"
#include "shell/checked_integer.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/mapped_file.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

// hdr must already have passed its range checks, since the spacings are divisors here. A failure
// before the name is set leaves dem as it came.
tReadResult ExtractGlobalTile(tDEMDataSet& dem, const std::string& dataFile,
                              const tGlobalGridHeader& hdr, const tGlobalTileWindow& window) {
  // The window in file cells, rows counted from the north. A header's tiny
  // cell size can put the window further off than a long counts: such a
  // window lies outside the file.
  const std::optional<long> westCol = CheckedInteger<long>(std::round((window.nwLong - hdr.ulx) / hdr.xdim));
  const std::optional<long> eastCol = CheckedInteger<long>(std::round((window.seLong - hdr.ulx) / hdr.xdim));
  const std::optional<long> northRow = CheckedInteger<long>(std::round((hdr.uly - window.nwLat) / hdr.ydim));
  const std::optional<long> southRow = CheckedInteger<long>(std::round((hdr.uly - window.seLat) / hdr.ydim));
  // With a spacing of 1e-30, a corner 10 degrees off lies 1e31 cells away. This test must come
  // before the optionals are read.
  if (!westCol || !eastCol || !northRow || !southRow) return tReadResult::Failed("Corner outside this data file");
  const long firstCol = std::max(0L, *westCol);
  const long lastCol = std::min(long(hdr.cols) - 1, *eastCol);
  const long firstRow = std::max(0L, *northRow);
  const long lastRow = std::min(long(hdr.rows) - 1, *southRow);
  // For a 100-column file, a window to the east has firstCol at 100 or more and one to the west
  // has lastCol below 0; the one-sided clamps leave both visible.
  if (firstCol >= hdr.cols || firstRow >= hdr.rows || lastCol < 0 || lastRow < 0 ||
      firstCol > lastCol || firstRow > lastRow)
    return tReadResult::Failed("Corner outside this data file");
  const long cols = lastCol - firstCol + 1, rows = lastRow - firstRow + 1;
  if (cols < 2 || rows < 2) return tReadResult::Failed("Window of fewer than two rows or columns");
  if (cols > kMaxDEMColumns || rows > kMaxDEMRows)
    return tReadResult::Failed("Window larger than " + IntToText(kMaxDEMColumns) + " x " +
                               IntToText(kMaxDEMRows) + " cells");
  // The data file must hold every row before anything is read.
  tMappedFile data;
  if (!data.Open(dataFile)) return tReadResult::Failed("Cannot open the data file " + dataFile);
  std::string fitReason;
  if (!GridFitsFile({hdr.cols, hdr.rows, 2, 0}, (long long)data.Size(), tGridFitRule::AtLeast,
                    tGridFitWording::HoldsOf, "The data file", fitReason))
    return tReadResult::Failed(fitReason);
  tGridUnitChoice units;
  std::string why;
  // Units are chosen from the centre of the south-west cell cut, which can differ from the
  // requested corner by rounding or clamping.
  if (!ChooseGeographicUnits(hdr.xdim, hdr.ydim, firstCol * hdr.xdim + hdr.ulx,
                             hdr.uly - lastRow * hdr.ydim, units, why))
    return tReadResult::Failed("The " + why);

  dem.DEMName = window.demName;
  dem.DEMHeader.DatumIndex = kDatumSphere;
  ApplyGridUnits(dem, units, int(cols), int(rows), true);
  dem.DEMHeader.ZUnits = kZMetres;
  if (!dem.AllocateGrid()) return tReadResult::Failed("Insufficient memory");
  LogLine("DEM memory allocated OK");

  // One file row per grid row, from the north.
  const bool progress = Flags().fileProgress;
  // The scope is made even with progress off, as kind None, so End can be called below without a
  // test.
  tProgressScope progressBox("Import Lat" + IntToText(std::lround(window.nwLat), 4) + "  Long" +
                                 IntToText(std::lround(window.nwLong), 5),
                             progress ? tProgressKind::Plain : tProgressKind::None);
  LogLine("Ready to read");
  const std::int16_t missing = hdr.haveMissing && std::fabs(hdr.missing) <= 32767
                                   ? std::int16_t(std::lround(hdr.missing))
                                   : std::int16_t(-9999);
  const bool checkMissing = !hdr.haveMissing || std::fabs(hdr.missing) <= 32767;
  bool anyData = false;
  for (long k = 0; k < rows; ++k) {
    if (progress && k % 50 == 0) SetProgress(double(k) / double(rows));
    const int y = int(rows - 1 - k);
    // The stride is the file's full row, so the window's first sample in row k lies firstCol
    // samples into file row firstRow + k.
    const std::uint8_t* p =
        data.Data() + 2 * (std::uint64_t(firstRow + k) * std::uint64_t(hdr.cols) + std::uint64_t(firstCol));
    for (long j = 0; j < cols; ++j, p += 2) {
      const std::int16_t v = hdr.bigEndian ? bytes::I16BE(p) : bytes::I16LE(p);
      if (checkMissing && v == missing) {
        dem.Columns[std::size_t(j)][std::size_t(y)] = kMissingElev;
      } else {
        dem.Columns[std::size_t(j)][std::size_t(y)] = v;
        if (v < kMissingThreshold) anyData = true;
      }
    }
  }
  progressBox.End();
  LogLine("Ready OK");
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  LogLine("Finished");
  if (!anyData) {
    // The DEM object belongs to the caller, so its grid is released here but no slot is closed.
    dem.Free();
    return tReadResult::Failed("All water region");
  }
  return tReadResult::Loaded();
}

}  // namespace tv
