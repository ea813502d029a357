// The GeoTIFF export (dialog item 13, "geotiff"): one band in 256 by 256
// tiles, each Deflate-compressed, placed by the GeoKeys of
// export/geotiff_georef.h, with its no-data value. Heights are written as
// Int16 in the unit the DEM stores (the scale to metres recorded beside
// them) or as Float32 in metres.
//
// Written with the program's own code and zlib, not libtiff and
// libgeotiff: one layout (little-endian classic TIFF, one band, square
// tiles) needs about twenty directory entries and a handful of GeoKeys,
// smaller and easier to check than setting up two libraries for it, and no
// new dependency. The tag numbers are listed here because the GeoTIFF
// reader's table lives in the import layer, which this one does not see.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/writer_registry.h"

namespace tv {

class tDEMDataSet;

// The question asked before the export: which sample type to write, a
// list of GeoTIFFSampleTypeItems() (the first preselected).
constexpr const char* kGeoTIFFHeightsQuestion = "GeoTIFF heights";
// Short names of the sample types, in the list's order.
constexpr const char* kGeoTIFFInt16 = "int16";
constexpr const char* kGeoTIFFFloat32 = "float32";

// The list's items: "Int16, heights in the stored unit", "Float32, heights
// in metres".
const std::vector<std::string>& GeoTIFFSampleTypeItems();

// "int16" / "float32" to a type; false for anything else.
bool ParseGeoTIFFSampleType(const std::string& text, tGeoTIFFSampleType& type);

// No-data values of the two sample types.
constexpr std::int16_t kGeoTIFFInt16NoData = 32767;
constexpr float kGeoTIFFFloat32NoData = -99999.0f;

// Writes the whole file into `file` (open for writing, positioned at its
// start, seekable); false with `why` on failure.
bool WriteGeoTIFF(const tDEMDataSet& dem, tGeoTIFFSampleType type, std::FILE* file, std::string& why);

// Writes `dem` to `fileName` with options.geoTIFFSampleType heights.
tWriteOutcome WriteGeoTIFFExport(const tDEMDataSet& dem, const std::string& fileName, const tWriteOptions& options);

void RegisterGeoTIFFWriter();

}  // namespace tv
