// The fuzz targets' way from a file to the fields `tolvane-cli info` prints:
// the same archive input, loader and set-up, then every value the fields
// are made from, so that a header the loader accepts but the geometry or
// the names cannot describe is found too.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cli/archive_input.h"
#include "commands/program_setup.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "fuzz_support.h"
#include "shell/input_files.h"

namespace tvfuzz {

InputSession& SessionFor(const std::uint8_t* data, std::size_t size) {
  static InputSession session;
  InstallOnce(session);
  static const bool prepared = (tv::PrepareProgram(), true);
  (void)prepared;
  session.Reset(data, size);
  AlternatePartialPolicy(size);
  return session;
}

namespace {

// Every input a field is made of; a value that is not finite is printed as
// null, so only the reading of each matters.
void DescribeFields(const tv::tDEMDataSet& dem) {
  const tv::tDEMHeader& h = dem.DEMHeader;
  const auto cells = dem.Columns.Cells();
  const long long missing = std::count_if(cells.begin(), cells.end(),
                                          [](std::int16_t v) { return v >= tv::kMissingThreshold; });
  std::size_t text = dem.DEMName.size() + dem.DEMFileName.size() + h.Comment.size();
  text += tv::XYUnitEditorName(h.XYUnits).size() + tv::ZUnitEditorName(h.ZUnits).size();
  text += tv::DatumName(h.DatumIndex).size() + h.DatumCode().size();
  volatile double sink = dem.XSpacingM + dem.YSpacingM + dem.SWLat + dem.SWLong + dem.LatExtent +
                         dem.LongExtent + double(missing) + double(text);
  (void)sink;
  if (dem.HasGrid() && h.ColCount > 0 && h.RowCount > 0) {
    double z;
    dem.ElevAtPosition(h.ColCount / 2.0, h.RowCount / 3.0, z);
  }
}

}  // namespace

bool LoadLikeInfo(const std::string& path, int* keptSlot) {
  if (path.empty()) return false;
  int slot = 0;
  bool loaded = false;
  {
    tv::tArchiveInput input;
    std::string loadPath;
    if (input.Open(path)) {
      loadPath = input.LoadPath();
      loaded = tv::LoadDEM(slot, "DEM for information", loadPath, 0, 255);
    }
    if (loaded) DescribeFields(*tv::OpenDEMs(slot));
  }
  if (keptSlot && loaded)
    *keptSlot = slot;
  else
    CloseAll();
  return loaded;
}

void CloseAll() {
  tv::CloseAllDEMs(true);
  // The next run starts with no files registered as inputs.
  tv::ClearInputFiles();
}

}  // namespace tvfuzz
