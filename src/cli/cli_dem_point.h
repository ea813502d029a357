// Shared by the batch tool's point commands (measure, horizon): a DEM
// loaded into a slot for the command's lifetime and positions typed as
// "LAT,LON" turned into its grid positions.
#pragma once

#include <string>

#include "cli/cli.h"

namespace tv {
class tDEMDataSet;
}

namespace tv::cli {

// Loads the one positional DEM; closes it when destroyed. dem() is null
// (and the reason written to standard error) when it could not be read.
class tLoadedDEM {
public:
  tLoadedDEM(Context& ctx, const char* command);
  ~tLoadedDEM();
  tLoadedDEM(const tLoadedDEM&) = delete;
  tLoadedDEM& operator=(const tLoadedDEM&) = delete;
  tDEMDataSet* dem() const { return dem_; }

private:
  int slot_ = 0;
  tDEMDataSet* dem_ = nullptr;
};

// "LAT,LON" (decimal degrees, in the DEM's working datum) to a grid
// position on the DEM; false with the reason on standard error when the
// text does not read or the point is off the grid.
bool GridPositionOption(Context& ctx, const char* command, const char* option,
                        const tDEMDataSet& dem, double& lat, double& lon, double& col, double& row);

}  // namespace tv::cli
