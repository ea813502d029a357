// Where a GeoTIFF export places a DEM: the pixel scale, the tie point of the
// north-west cell's outer corner and the GeoKeys naming its coordinate
// system. The DEM's posts become the centres of area pixels, so the file's
// cells hold the posts' heights at the posts' positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class tDEMDataSet;

// GeoKey numbers and values the export writes.
namespace geokey {
constexpr std::uint16_t kModelType = 1024, kRasterType = 1025, kCitation = 1026,
                        kGeographicType = 2048, kGeogAngularUnits = 2054, kProjectedCSType = 3072,
                        kProjection = 3074, kProjLinearUnits = 3076;
constexpr std::uint16_t kModelProjected = 1, kModelGeographic = 2, kRasterPixelIsArea = 1,
                        kUserDefined = 32767, kUnitMetre = 9001, kUnitDegree = 9102;
// EPSG codes of the UTM zone projections (zone added): north and south.
constexpr std::uint16_t kUTMNorthProjectionBase = 16000, kUTMSouthProjectionBase = 16100;
}  // namespace geokey

struct tGeoTIFFPlacement {
  double scaleX = 0, scaleY = 0;  // pixel size: metres or degrees
  double tieX = 0, tieY = 0;      // outer north-west corner of pixel (0, 0)
  // The directory's keys as (id, location, count, value) quadruples, header
  // first; location 0 holds the value, kGeoAsciiParams an offset into `ascii`.
  std::vector<std::uint16_t> keys;
  std::string ascii;       // GeoAsciiParams, each text ended by '|'
  std::string systemName;  // for messages and the details, e.g. "EPSG:32632"
  // What the system is made of: the EPSG code of its datum's
  // latitude/longitude system (0 for an attached projection), and for UTM
  // grids the zone (0 otherwise) and hemisphere.
  int geographicCode = 0;
  int utmZone = 0;
  bool south = false;
};

// The placement of a set-up dataset; false with `why` when its coordinate
// system has no GeoTIFF description (an unnamed datum, a projection without
// an EPSG code).
bool GeoTIFFPlacementOf(const tDEMDataSet& dem, tGeoTIFFPlacement& placement, std::string& why);

// The EPSG code of a UTM zone on a datum the USGS placement names (see
// export/usgs_placement.h), or 0 when EPSG has none; `geographic` the code
// of the datum's own latitude/longitude system (0 when unknown).
int UTMSystemCode(int usgsDatum, int zone, bool south);
int GeographicSystemCode(int usgsDatum);

}  // namespace tv
