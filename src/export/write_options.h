// What a writer is told besides the DEM and the path: every choice the
// command layer makes (or asks the user about) before a writer runs. A
// writer only reads the fields of its own format; the defaults are the
// answers the dialogs preselect.
#pragma once

#include <cstdint>
#include <optional>

#include "core/dem_header.h"
#include "export/spherical_utm_frame.h"

namespace tv {

enum class tGeoTIFFSampleType { Int16StoredUnit, Float32Metres };

struct tWriteOptions {
  // BSQ: the 16-bit value written for a missing cell.
  std::int16_t bsqMissingValue = kMissingElev;
  // Point files: the elevation format, 0..3 (see ZFormatCaptions()).
  int pointZFormat = 0;
  // UTM outputs of a DEM on the spherical datum: the zone, hemisphere and
  // datum to write in. Unset, the writer takes DefaultUTMFrame(dem).
  std::optional<tUTMFrame> utmFrame;
  // GeoTIFF: the sample type of the heights.
  tGeoTIFFSampleType geoTIFFSampleType = tGeoTIFFSampleType::Int16StoredUnit;
  // DTED: the lattice intervals in tenths of an arc-second; 0 takes
  // ProposedDTEDInterval(dem).
  int dtedLatIntervalTenths = 0;
  int dtedLongIntervalTenths = 0;
  // Native files: a grid with no value at all is written only when set.
  bool writeAllMissing = false;
  // Native files: a grid with a projection of its own (which the file
  // cannot keep) is written only when set.
  bool writeWithoutProjection = false;
};

}  // namespace tv
