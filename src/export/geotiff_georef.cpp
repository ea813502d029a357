/*
 * Works out where a DEM's raster lies and which coordinate system it is in, as GeoTIFF tie point,
 * cell size and geokeys. GeoTIFFPlacementOf takes the south-west post and datum, turns them into
 * the north-west corner of the raster, then picks EPSG codes through the two lookup functions,
 * where 0 means no code. Keys are appended in whatever order the branches need and sorted at the
 * end.
 */
#include "export/geotiff_georef.h"

#include <algorithm>
#include <array>

#include "core/dem_dataset.h"
#include "export/usgs_placement.h"
#include "shell/text.h"

namespace tv {

namespace {

// A key is four shorts: id, 0 for a value held in the entry itself, a count of 1, and the value.
void AddKey(tGeoTIFFPlacement& p, std::uint16_t id, std::uint16_t value) {
  p.keys.insert(p.keys.end(), {id, 0, 1, value});
}

void AddCitation(tGeoTIFFPlacement& p, const std::string& text) {
  constexpr std::uint16_t kGeoAsciiParamsTag = 34737;
  const std::string entry = text + "|";
  // The entry must be added before the text, because p.ascii.size() is the offset where the text
  // will start. For "UTM zone 24N on EPSG:4267" in an empty string that is offset 0 and length 26,
  // the closing "|" included.
  p.keys.insert(p.keys.end(), {geokey::kCitation, kGeoAsciiParamsTag, std::uint16_t(entry.size()),
                               std::uint16_t(p.ascii.size())});
  p.ascii += entry;
}

}  // namespace

int GeographicSystemCode(int usgsDatum) {
  switch (tUSGSDatum(usgsDatum)) {
    case tUSGSDatum::NAD27: return 4267;
    case tUSGSDatum::WGS72: return 4322;
    case tUSGSDatum::WGS84: return 4326;
    case tUSGSDatum::NAD83: return 4269;
    case tUSGSDatum::PuertoRico: return 4139;
    default: return 0;
  }
}

// WGS84 zone 33 south gives 32700 + 33 = 32733. NAD27 and NAD83 have codes only for some northern
// zones, so 0 can also mean a valid zone that the caller must describe by its projection.
int UTMSystemCode(int usgsDatum, int zone, bool south) {
  if (zone < 1 || zone > 60) return 0;
  switch (tUSGSDatum(usgsDatum)) {
    case tUSGSDatum::WGS84: return (south ? 32700 : 32600) + zone;
    case tUSGSDatum::WGS72: return (south ? 32300 : 32200) + zone;
    case tUSGSDatum::NAD27: return !south && zone >= 3 && zone <= 22 ? 26700 + zone : 0;
    case tUSGSDatum::NAD83: return !south && zone >= 1 && zone <= 23 ? 26900 + zone : 0;
    default: return 0;
  }
}

// On false, `why` holds the reason and `p` may be partly filled, so it must not be used.
bool GeoTIFFPlacementOf(const tDEMDataSet& dem, tGeoTIFFPlacement& p, std::string& why) {
  const tDEMHeader& h = dem.DEMHeader;
  tUSGSPlacement where = USGSPlacementOf(dem);
  // A geographic grid whose corner the set-up moved into the working datum
  // is written where and in the datum the file had it, when the header as
  // read still describes the same grid: its posts then stay on the file's
  // own lattice and its label names the file's system.
  const tDEMHeader& asRead = dem.HeaderAsRead;
  if (h.IsLatLongBased() && SameGridLayout(h, asRead) &&
      GeographicSystemCode(int(USGSDatumOfIndex(asRead.DatumIndex))) != 0 && XYUnitsPerDegree(asRead.XYUnits) > 0) {
    // `where` holds arc-seconds for a geographic grid: a file in degrees is multiplied by 3600,
    // one in arc-seconds by 1.
    const double secondsPerUnit = 3600.0 / XYUnitsPerDegree(asRead.XYUnits);
    where.swX = asRead.SWCornerX * secondsPerUnit;
    where.swY = asRead.SWCornerY * secondsPerUnit;
    where.datum = USGSDatumOfIndex(asRead.DatumIndex);
  }
  const int geographic = GeographicSystemCode(int(where.datum));
  const int rows = h.RowCount;
  p = tGeoTIFFPlacement{};
  p.keys = {1, 1, 0, 0};  // directory version 1, revision 1.0, count set below
  AddKey(p, geokey::kRasterType, geokey::kRasterPixelIsArea);
  if (h.IsLatLongBased()) {
    const double perDegree = XYUnitsPerDegree(h.XYUnits);
    if (!(perDegree > 0)) {
      why = "the grid's spacing unit is not an angle";
      return false;
    }
    if (geographic == 0) {
      why = "the DEM's datum (" + DatumName(h.DatumIndex) + ") has no GeoTIFF code";
      return false;
    }
    p.scaleX = h.SpacingX / perDegree;
    p.scaleY = h.SpacingY / perDegree;
    const double westDeg = where.swX / 3600.0, southDeg = where.swY / 3600.0;
    p.tieX = westDeg - p.scaleX / 2;
    // Posts are cell centres, so the corner lies half a cell beyond the northern post. With 1201
    // rows 3 arc-seconds apart from 45 N, the last post is at 45 + 1200/1200 = 46 and the corner
    // 1/2400 degree above it.
    p.tieY = southDeg + (rows - 1) * p.scaleY + p.scaleY / 2;
    AddKey(p, geokey::kModelType, geokey::kModelGeographic);
    AddKey(p, geokey::kGeographicType, std::uint16_t(geographic));
    AddKey(p, geokey::kGeogAngularUnits, geokey::kUnitDegree);
    p.systemName = "EPSG:" + IntToText(geographic);
    p.geographicCode = geographic;
  } else {
    const double metres = XYUnitMetreFactor(h.XYUnits);
    p.scaleX = h.SpacingX * metres;
    p.scaleY = h.SpacingY * metres;
    // Only the spacing is converted here; swX and swY are added as they are and so have to be in
    // metres already.
    p.tieX = where.swX - p.scaleX / 2;
    p.tieY = where.swY + (rows - 1) * p.scaleY + p.scaleY / 2;
    AddKey(p, geokey::kModelType, geokey::kModelProjected);
    if (dem.DEMProjection) {
      const int code = dem.DEMProjection->EPSGCode();
      // kUserDefined is a marker, not a system, so a real code has to stay below it.
      if (code <= 0 || code >= geokey::kUserDefined) {
        why = "the DEM's projection has no EPSG code";
        return false;
      }
      AddKey(p, geokey::kProjectedCSType, std::uint16_t(code));
      p.systemName = "EPSG:" + IntToText(code);
    } else {
      const bool south = h.Hemisphere == 'S';
      const int zone = h.UTMZone;
      if (zone < 1 || zone > 60) {
        why = "UTM zone " + IntToText(zone) + " is not 1 to 60";
        return false;
      }
      if (geographic == 0) {
        why = "the DEM's datum (" + DatumName(h.DatumIndex) + ") has no GeoTIFF code";
        return false;
      }
      // Set before the EPSG lookup because ESRIProjectionText works from these three fields, and
      // so can describe a zone that has no combined code.
      p.geographicCode = geographic;
      p.utmZone = zone;
      p.south = south;
      const int code = UTMSystemCode(int(where.datum), zone, south);
      if (code != 0) {
        AddKey(p, geokey::kProjectedCSType, std::uint16_t(code));
        p.systemName = "EPSG:" + IntToText(code);
      } else {
        // A UTM zone EPSG has no combined code for: the datum's own system
        // with the zone's projection.
        AddKey(p, geokey::kGeographicType, std::uint16_t(geographic));
        AddKey(p, geokey::kProjectedCSType, geokey::kUserDefined);
        AddKey(p, geokey::kProjection,
               std::uint16_t((south ? geokey::kUTMSouthProjectionBase : geokey::kUTMNorthProjectionBase) + zone));
        p.systemName = "UTM zone " + IntToText(zone) + (south ? "S" : "N") + " on EPSG:" + IntToText(geographic);
        AddCitation(p, p.systemName);
      }
    }
    AddKey(p, geokey::kProjLinearUnits, geokey::kUnitMetre);
  }
  // Keys in ascending order, as the directory wants them.
  std::vector<std::array<std::uint16_t, 4>> entries;
  for (std::size_t i = 4; i + 3 < p.keys.size(); i += 4)
    entries.push_back({p.keys[i], p.keys[i + 1], p.keys[i + 2], p.keys[i + 3]});
  // Arrays compare by their first element, the key id. Sorting leaves p.ascii alone, so the
  // citation's offset stays right.
  std::sort(entries.begin(), entries.end());
  p.keys.resize(4);
  // The fourth short of the directory header is the number of keys; a geographic grid has 4,
  // making 20 shorts in all.
  p.keys[3] = std::uint16_t(entries.size());
  for (const auto& e : entries) p.keys.insert(p.keys.end(), e.begin(), e.end());
  return true;
}

}  // namespace tv
