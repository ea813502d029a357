// Reads any input through the loader (the first byte picks the name it is
// given, and so the readers that are tried), writes the DEM in every output
// format into a folder of the run's own, then reads the native output back:
// it must hold the grid and header that were read, else the run aborts. No
// DEM a reader accepts may make a writer crash, loop or write past a buffer.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "export/dted_writer.h"
#include "export/writer_registry.h"
#include "fuzz_support.h"
#include "shell/flags.h"
#include "shell/paths.h"
#include "shell/settings.h"

namespace {

// The names an input is given: one per reader family the loader picks by
// ending or by content.
constexpr const char* kInputNames[] = {"FUZZ.DEM", "fuzz.tif", "fuzz.bt",  "N27E086.hgt",
                                       "N38.DT1",  "fuzz.g03", "fuzz.bin", "FUZZ.GZ"};

// The native writer labels a corner the set-up moved into the working datum
// with that datum; any other corner keeps its own label.
bool SameDatumLabel(const tv::tDEMDataSet& read, int writtenIndex) {
  const int own = read.DEMHeader.DatumIndex;
  if (writtenIndex == own) return true;
  return read.CornerInWorkingDatum && own != tv::kDatumSphere &&
         writtenIndex == tv::DatumIndexOfCode(tv::Settings().PrimaryDatumCode);
}

// Whether the native file read back says what the written DEM said.
bool SameDEM(const tv::tDEMDataSet& a, const tv::tDEMDataSet& b) {
  const tv::tDEMHeader &x = a.DEMHeader, &y = b.DEMHeader;
  return x.ColCount == y.ColCount && x.RowCount == y.RowCount && x.XYUnits == y.XYUnits &&
         x.ZUnits == y.ZUnits && x.SpacingX == y.SpacingX && x.SpacingY == y.SpacingY &&
         x.SWCornerX == y.SWCornerX && x.SWCornerY == y.SWCornerY && x.UTMZone == y.UTMZone &&
         x.Hemisphere == y.Hemisphere && SameDatumLabel(a, y.DatumIndex) &&
         x.CornerUnits == y.CornerUnits && a.Columns == b.Columns;
}

// A second of latitude is about this long.
constexpr double kMetresPerArcSecond = 30.87;

// The DTED lattice a run writes on: the writer's own proposal, or for a
// projected DEM coarser than it, about the DEM's own spacing. On the proposed
// three seconds a coarse projected grid is resampled onto many times its
// cells, each post through the inverse projection, which took nearly all of
// a run's time; the writer's code is the same on either lattice.
int DTEDIntervalTenths(const tv::tDEMDataSet& dem) {
  const int proposed = tv::ProposedDTEDInterval(dem);
  if (dem.DEMHeader.IsLatLongBased()) return proposed;
  const double tenths = std::max(dem.XSpacingM, dem.YSpacingM) / kMetresPerArcSecond * 10;
  if (!(tenths > proposed)) return proposed;
  return int(std::min(tenths, double(tv::kDTEDMaxFieldValue)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  if (size < 1) return 0;
  const char* name = kInputNames[data[0] % std::size(kInputNames)];
  int slot = 0;
  if (!tvfuzz::LoadLikeInfo(tvfuzz::WriteInput(name, data + 1, size - 1), &slot)) return 0;
  const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  const std::string folder = tv::TempFolder() + "fuzz-outputs/";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  tv::tWriteOptions options;
  options.dtedLatIntervalTenths = options.dtedLongIntervalTenths = DTEDIntervalTenths(dem);
  for (const tv::tDEMWriterInfo& w : tv::RegisteredWriters()) {
    const std::string path =
        folder + "out-" + w.cliName + (w.extensions.empty() ? ".out" : w.extensions.front());
    const tv::tWriteOutcome outcome = w.write(dem, path, options);
    if (w.cliName != "native" || outcome != tv::tWriteOutcome::Written) continue;
    tv::tDEMDataSet back;
    back.DEMName = dem.DEMName;
    const tv::tReadResult readBack = tv::ReadDEMFile(back, path);
    if (readBack != tv::tReadOutcome::Loaded || !SameDEM(dem, back)) {
      std::fprintf(stderr, "read back: outcome %d, %s\n", int(readBack.outcome), readBack.reason.c_str());
      const tv::tDEMHeader &x = dem.DEMHeader, &y = back.DEMHeader;
      std::fprintf(stderr,
                   "the native file written does not read back as the DEM read:\n"
                   "  read    %d x %d, units %d/%d, spacing %d/%d, corner %d/%d, zone %d%c, "
                   "datum %d, corner units %d\n"
                   "  written %d x %d, units %d/%d, spacing %d/%d, corner %d/%d, zone %d%c, "
                   "datum %d, corner units %d; cells %s\n",
                   x.ColCount, x.RowCount, x.XYUnits, x.ZUnits, x.SpacingX, x.SpacingY,
                   x.SWCornerX, x.SWCornerY, x.UTMZone, x.Hemisphere, x.DatumIndex, x.CornerUnits,
                   y.ColCount, y.RowCount, y.XYUnits, y.ZUnits, y.SpacingX, y.SpacingY,
                   y.SWCornerX, y.SWCornerY, y.UTMZone, y.Hemisphere, y.DatumIndex, y.CornerUnits,
                   dem.Columns == back.Columns ? "equal" : "differ");
      const std::span<const std::int16_t> was = dem.Columns.Cells(), now = back.Columns.Cells();
      std::fprintf(stderr, "  grids %zu x %zu read, %zu x %zu written (grids read: %d)\n",
                   dem.Columns.size(), dem.Columns.Rows(), back.Columns.size(), back.Columns.Rows(),
                   int(tv::Flags().readGrid));
      for (std::size_t i = 0; i < std::min(was.size(), now.size()); ++i)
        if (was[i] != now[i]) {
          std::fprintf(stderr, "  first cell that differs: %zu, read %d, written %d\n", i, was[i], now[i]);
          break;
        }
      std::abort();
    }
  }
  std::filesystem::remove_all(folder, ec);
  tvfuzz::CloseAll();
  return 0;
}
