// COARDS/CF elevation grids in netCDF (classic, 64-bit offset and netCDF-4),
// read through libnetcdf: a two-dimensional variable (z, elevation, or the
// first one on two coordinate axes) over x/y or lon/lat axes that run in
// either direction, with scale_factor/add_offset, _FillValue, missing_value
// and NaN holes, heights in metres, kilometres or feet, placed geographic or
// on a UTM transverse Mercator grid mapping. The axis values are cell
// centres whatever the registration (GMT's node_offset).
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

tReadResult ReadNetCDFGrid(tDEMDataSet& dem, const std::string& path);
void RegisterNetCDFReader();

}  // namespace tv
