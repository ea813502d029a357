/*
 * Stores a DEM in the program's own format: a missing grid or an unwanted loss of projection is
 * refused first, then the cells are scanned for their extremes, and a copied header carrying these
 * goes to the file writer beside the unchanged dataset.
 */
#include "export/native_writer.h"

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "shell/log.h"

namespace tv {

tDEMHeader HeaderWithExtremes(const tDEMDataSet& dem) {
  tDEMHeader h = dem.DEMHeader;
  // Both start at the no-value marks, so a grid with no valid cell leaves them in place for
  // HoldsNoValue to find.
  std::int16_t hi = kNoElevMax, lo = kNoElevMin;
  for (const std::int16_t v : dem.Columns.Cells()) {
    if (v == kMissingElev) continue;
    hi = v > hi ? v : hi;
    lo = v < lo ? v : lo;
  }
  h.ElevMax = hi;
  h.ElevMin = lo;
  return h;
}

bool HoldsNoValue(const tDEMHeader& header) {
  return header.ElevMax == kNoElevMax && header.ElevMin == kNoElevMin;
}

tWriteOutcome WriteNativeExport(const tDEMDataSet& dem, const std::string& path, const tWriteOptions& options) {
  if (!dem.HasGrid()) {
    // A dataset whose grid was refused or never read has nothing to store.
    LogLine("No grid to write for " + dem.DEMName);
    return tWriteOutcome::Failed;
  }
  // Tested before the scan, so a refusal costs no pass over the cells.
  if (dem.DEMProjection && !options.writeWithoutProjection) {
    LogLine("Not written: " + path + " (a native DEM file keeps no projection; GeoTIFF keeps it)");
    return tWriteOutcome::Failed;
  }
  const tDEMHeader header = HeaderWithExtremes(dem);
  // With writeAllMissing set, the header is written with both marks still in it.
  if (HoldsNoValue(header) && !options.writeAllMissing) {
    LogLine("DEM is all missing data, not written: " + path);
    return tWriteOutcome::Failed;
  }
  // WriteDEMFileWithHeader reports its own errors.
  return WriteDEMFileWithHeader(dem, header, path) ? tWriteOutcome::Written : tWriteOutcome::Failed;
}

void RegisterNativeWriter() {
  tDEMWriterInfo w;
  w.item = 0;
  w.caption = "KARTOVEX format";
  w.memoText = " saved in KARTOVEX format in  ";
  w.cliName = "native";
  w.extensions = {".DEM"};
  w.write = WriteNativeExport;
  RegisterDEMWriter(std::move(w));
}

}  // namespace tv
