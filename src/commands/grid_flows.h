// The main window's grid-operation commands: Merge "&DEMs" and "Bathymetry
// into DEM", the Subset "&DEM rectangle" items, Thin "&DEM", and the subset
// export request that follows a graphical subset.
#pragma once

#include <string>

namespace tv {

// "Grid coordinates": the rectangle typed as grid columns and rows.
void SubsetByGridCoordinates();
// "&Keyboard corners": the whole grid, its corners set while verifying.
void SubsetByKeyboardCorners();
// "&Graphical ": loads the DEM and opens its map with the toolbar; the
// rest happens in the map window. Returns the DEM's slot (0 when nothing
// was loaded); the caller puts the map into its graphical-subset mode.
int StartGraphicalSubset();
// The subset export request: the last subset file goes to the export
// dispatcher; every DEM is closed afterwards.
void ExportLastSubset();
// Thin "&DEM": thin, then export the thinned DEM.
void ThinAndExport();
// Merge "&DEMs": merge, then export the merged DEM.
void MergeAndExport();
// Merge "Bathymetry into DEM".
void BathymetryIntoDEMCommand();

}  // namespace tv
