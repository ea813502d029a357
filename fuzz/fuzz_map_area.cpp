// Feeds arbitrary bytes to the map-area reader on a map of a small DEM: the
// record's DEM name is given to the DEM for inputs with an odd first byte,
// so that the stored view is checked against the grid too. No record may
// put the map's window off the grid or crash the reader.
#include <algorithm>
#include <string>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "fuzz_support.h"
#include "map/map_area.h"
#include "map/map_draw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  if (size < 1) return 0;
  const std::string path = tvfuzz::WriteInput("FUZZ.MAR", data, size);
  if (path.empty()) return 0;
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  tv::tDEMHeader& h = dem.DEMHeader;
  h.ColCount = 9;
  h.RowCount = 7;
  h.XYUnits = tv::kXYArcSeconds;
  h.SpacingX = h.SpacingY = 3;
  h.SWCornerX = -77 * 3600;
  h.SWCornerY = 38 * 3600;
  dem.DEMName = "FUZZ";
  if (data[0] & 1 && size >= tv::kMapAreaSize) {
    tv::tMapView v;
    tv::DecodeMapArea(data, dem.DEMName, v);
  }
  if (dem.AllocateGrid(true)) {
    dem.SetUpGeometry();
    tv::tMapDraw map;
    map.SetDEMOnMap(slot, 0);
    std::string why;
    tv::RestoreMapArea(path, map, why);
  }
  tvfuzz::CloseAll();
  return 0;
}
