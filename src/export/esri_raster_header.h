// The ESRI header (".hdr") and projection file (".prj") that place a raw
// raster written by the BSQ export, so GIS programs open it where it lies:
// the layout, the centre of the north-west cell, the cell size and the
// no-data value, and the coordinate system in ESRI's WKT.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class tDEMDataSet;
struct tGeoTIFFPlacement;

// The lines of the ".hdr" for a BSQ raster of `dem` (16-bit signed,
// little-endian, the northern row first).
std::vector<std::string> ESRIHeaderLines(const tDEMDataSet& dem, const tGeoTIFFPlacement& place,
                                         std::int16_t missingValue);

// ESRI WKT of a latitude/longitude or UTM system on WGS 84, WGS 72, NAD27 or
// NAD83; empty for any other (no ".prj" is written then).
std::string ESRIProjectionText(const tGeoTIFFPlacement& place);

// The GDAL auxiliary file (".aux.xml" after the raster's name) that gives
// the stored heights' unit: metres, with the metres per stored unit as the
// band's scale when the DEM stores another length.
std::string HeightUnitAuxText(std::uint8_t zUnits);

// The companion beside `rasterPath` with `ext` in place of its extension
// (".hdr", ".prj"), in the raster name's case.
std::string CompanionFileName(const std::string& rasterPath, const std::string& ext);

}  // namespace tv
