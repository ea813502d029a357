/*
 * Exports a DEM as a bare raster of 16-bit values, with small text files beside it that tell GIS
 * programs where it lies. WriteBSQ drives the work: it streams the rows into an AtomicFile,
 * commits that, and only then writes the companions and gathers the lines describing the result. A
 * failed raster ends the export as Failed, while a companion that cannot be written only adds a
 * line. The same missing value goes to the raster and to the ESRI header, which must agree.
 */
#include "export/bsq_writer.h"

#include <algorithm>
#include <cmath>

#include "core/dem_dataset.h"
#include "export/esri_raster_header.h"
#include "export/geotiff_georef.h"
#include "geodesy/coord_text.h"
#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {
// Rows are gathered a block at a time: the grid is stored by columns, and
// reading a block of each column at once keeps the reads sequential.
constexpr int kBlockRows = 64;
}  // namespace

// Row 0 is the southernmost, so the blocks walk down from the last row. With 100 rows the first
// block holds rows 99 to 36 and the second the other 36, rows 35 to 0. An empty grid succeeds
// without calling the sink.
bool WriteBSQRows(const tDEMDataSet& dem, std::int16_t missingValue,
                  const std::function<bool(const char*, std::size_t)>& sink) {
  const int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount;
  if (cols <= 0 || rows <= 0) return true;
  std::vector<char> block(std::size_t(cols) * kBlockRows * 2);
  int done = 0;
  for (int top = rows - 1; top >= 0; top -= kBlockRows) {
    const int count = std::min(kBlockRows, top + 1);  // rows top, top-1, ... top-count+1
    for (int c = 0; c < cols; ++c) {
      const std::int16_t* column = dem.Columns[std::size_t(c)].data();
      for (int k = 0; k < count; ++k) {
        std::int16_t v = column[top - k];
        if (v == kMissingElev) v = missingValue;
        // k counts rows within the block and c the cells along a row, so reading down one column
        // writes to places a full row apart. With 100 columns, k = 2 and c = 5 land at byte 410.
        bytes::PutI16LE(reinterpret_cast<std::uint8_t*>(block.data()) + (std::size_t(k) * cols + c) * 2, v);
      }
    }
    // The last block may be partly filled; only its count rows are passed on, not what an earlier
    // block left behind them.
    if (!sink(block.data(), std::size_t(count) * cols * 2)) return false;
    const int before = done;
    done += count;
    if (done / 10 != before / 10) SetProgress(double(done) / rows);
  }
  return true;
}

std::vector<std::string> BSQDetails(const tDEMDataSet& dem, const std::string& fileName) {
  const tDEMHeader& h = dem.DEMHeader;
  const std::string& code = Settings().PrimaryDatumCode;
  // The max keeps the row at 0 for a grid without rows, instead of -1.
  const tGridPoint nw{0, double(std::max(h.RowCount - 1, 0))};
  const auto [e, n] = dem.GridToProjected(nw);
  const auto [lat, lon] = dem.GridToLatLong(nw);
  return {
      "16 bit BSQ file " + fileName,
      IntToText(h.ColCount) + " cols & " + IntToText(h.RowCount) + " rows",
      "NW corner UTM (" + code + "):  x=" + IntToText(std::llround(e)) + "  & y=" + IntToText(std::llround(n)),
      "NW corner (" + code + "): " + LatLongText(0, lat, lon),
      "x spacing =" + IntToText(h.SpacingX) + "     & y spacing = " + IntToText(h.SpacingY) + " " +
          Trim(XYUnitName(h.XYUnits)),
  };
}

std::vector<std::string> WriteBSQCompanions(const tDEMDataSet& dem, const std::string& fileName,
                                            std::int16_t missingValue) {
  tGeoTIFFPlacement place;
  std::string why;
  // Without a placement none of the companions is written, and the reason becomes the only line.
  if (!GeoTIFFPlacementOf(dem, place, why)) return {"No ESRI header: " + why};
  // A companion is never written over the DEM's own files.
  auto ownFile = [&](const std::string& path) {
    return SameFile(path, dem.DEMFileName) || SameFile(path, CompanionFileName(dem.DEMFileName, ".hdr")) ||
           SameFile(path, CompanionFileName(dem.DEMFileName, ".HDR"));
  };
  std::vector<std::string> lines;
  const std::string header = CompanionFileName(fileName, ".hdr");
  std::string text;
  for (const std::string& line : ESRIHeaderLines(dem, place, missingValue)) text += line + "\n";
  if (ownFile(header))
    lines.push_back("No ESRI header: " + header + " is the source DEM's own file");
  else if (!WriteFileAtomically(header, text))
    lines.push_back("Could not write the ESRI header " + header);
  else
    lines.push_back("ESRI header " + header + " (" + place.systemName + ")");
  // The unit of the stored heights, where GDAL looks for it.
  const std::string aux = fileName + ".aux.xml";
  // This file is skipped without a line when it would fall on one of the DEM's own.
  if (!ownFile(aux) && !WriteFileAtomically(aux, HeightUnitAuxText(dem.DEMHeader.ZUnits)))
    lines.push_back("Could not write " + aux);
  const std::string wkt = ESRIProjectionText(place);
  // No projection text means no .prj; the lines gathered so far are still returned.
  if (wkt.empty()) return lines;
  const std::string prj = CompanionFileName(fileName, ".prj");
  if (ownFile(prj) || !WriteFileAtomically(prj, wkt + "\n"))
    lines.push_back("Could not write the projection file " + prj);
  else
    lines.push_back("Projection file " + prj);
  return lines;
}

tWriteOutcome WriteBSQ(const tDEMDataSet& dem, const std::string& fileName, const tWriteOptions& options,
                       std::vector<std::string>* detailsOut) {
  if (!dem.HasGrid()) {
    ShowInfo("No DEM to export");
    return tWriteOutcome::Failed;
  }
  const std::int16_t missing = options.bsqMissingValue;
  AtomicFile file(fileName);
  if (!file.IsOpen()) {
    ShowInfo("Cannot create " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  tProgressScope progress("Writing DEM...");
  const bool ok = WriteBSQRows(dem, missing, [&](const char* p, std::size_t n) { return file.Write(p, n); });
  progress.End();
  // Commit is not tried after a failed row, so a partial raster is never committed.
  if (!ok || !file.Commit()) {
    ShowInfo("Could not write " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  std::vector<std::string> details = BSQDetails(dem, fileName);
  const std::vector<std::string> placed = WriteBSQCompanions(dem, fileName, missing);
  details.insert(details.end(), placed.begin(), placed.end());
  if (detailsOut) {
    *detailsOut = std::move(details);
  } else {
    // The message list keeps them (the batch tool prints it).
    for (const std::string& line : details) AddMessage(line);
  }
  return tWriteOutcome::Written;
}

void RegisterBSQWriter() {
  tDEMWriterInfo w;
  w.item = 10;
  w.caption = "16 bit BSQ";
  w.memoText = " saved in BSQ format.";
  w.cliName = "bsq";
  // This call has no place for the details, so they go to the message list.
  w.write = [](const tDEMDataSet& dem, const std::string& path, const tWriteOptions& options) {
    return WriteBSQ(dem, path, options);
  };
  RegisterDEMWriter(std::move(w));
}

}  // namespace tv
