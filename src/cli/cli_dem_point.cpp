/*
 * A caller creates the loader, checks its DEM pointer and then turns LAT,LON options into columns
 * and rows on that DEM. The slot number also records ownership, as the destructor closes a slot
 * only when it is above zero. Reasons for failure are written here, so the caller need only stop.
 */
#include "cli/cli_dem_point.h"

#include <cmath>
#include <ostream>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "shell/text.h"

namespace tv::cli {

tLoadedDEM::tLoadedDEM(Context& ctx, const char* command) {
  const auto& pos = ctx.args.Positionals();
  if (pos.size() != 1) {
    ctx.err << "tolvane-cli " << command << ": wants one DEM (see " << command << " -h)\n";
    return;
  }
  std::string fileName = pos[0];
  if (!LoadDEM(slot_, "DEM to measure", fileName)) {
    ctx.err << "tolvane-cli " << command << ": could not read a DEM from " << pos[0] << "\n";
    // Zero keeps the destructor from closing a slot after a failed load.
    slot_ = 0;
    return;
  }
  dem_ = OpenDEMs(slot_);
}

tLoadedDEM::~tLoadedDEM() {
  if (slot_ > 0) CloseDEM(slot_);
}

bool GridPositionOption(Context& ctx, const char* command, const char* option,
                        const tDEMDataSet& dem, double& lat, double& lon, double& col, double& row) {
  if (!ctx.args.Has(option)) {
    ctx.err << "tolvane-cli " << command << ": " << option << " LAT,LON is needed\n";
    return false;
  }
  const std::string text = ctx.args.Value(option);
  const auto comma = text.find(',');
  // "47.5,8.25" splits at its first comma into 47.5 and 8.25. The finite tests are needed because
  // NaN would pass both range comparisons. lat and lon may already be changed when this fails.
  if (comma == std::string::npos || !TextToReal(text.substr(0, comma), lat) ||
      !TextToReal(text.substr(comma + 1), lon) || !std::isfinite(lat) || !std::isfinite(lon) ||
      std::fabs(lat) > 90 || std::fabs(lon) > 360) {
    ctx.err << "tolvane-cli " << command << ": " << option
            << " wants LAT,LON in decimal degrees, not \"" << text << "\"\n";
    return false;
  }
  const tGridPoint p = dem.LatLongToGrid({lat, lon});
  col = p.column;
  row = p.row;
  if (!dem.InsideGrid(col, row)) {
    ctx.err << "tolvane-cli " << command << ": " << option << " " << text
            << " is outside the DEM\n";
    return false;
  }
  return true;
}

}  // namespace tv::cli
