/*
 * Builds the text of the small files that let GIS programs place a raw raster, and the names those
 * files get. The header lines and the projection text both draw on a tGeoTIFFPlacement, so
 * GeoTIFFPlacementOf has to have succeeded on it first. The functions only return strings; writing
 * them to disk is left to the caller.
 */
#include "export/esri_raster_header.h"

#include "core/dem_dataset.h"
#include "export/geotiff_georef.h"
#include "shell/text.h"

namespace tv {

namespace {

struct tESRIDatum {
  int geographicCode;
  const char* gcs;       // GEOGCS name
  const char* datum;     // DATUM name
  const char* spheroid;  // SPHEROID name
  double semiMajorM, inverseFlattening;
  const char* utmPrefix;  // PROJCS name before "_UTM_Zone_"
};

// Looked up by the codes GeographicSystemCode hands out. Its Puerto Rico code, 4139, has no row
// here, so that datum gets an empty projection text.
constexpr tESRIDatum kESRIDatums[] = {
    {4326, "GCS_WGS_1984", "D_WGS_1984", "WGS_1984", 6378137.0, 298.257223563, "WGS_1984"},
    {4322, "GCS_WGS_1972", "D_WGS_1972", "WGS_1972", 6378135.0, 298.26, "WGS_1972"},
    {4267, "GCS_North_American_1927", "D_North_American_1927", "Clarke_1866", 6378206.4, 294.9786982,
     "NAD_1927"},
    {4269, "GCS_North_American_1983", "D_North_American_1983", "GRS_1980", 6378137.0, 298.257222101,
     "NAD_1983"},
};

std::string Real(double v, int decimals) { return Trim(RealToText(v, 0, decimals, false)); }

}  // namespace

std::vector<std::string> ESRIHeaderLines(const tDEMDataSet& dem, const tGeoTIFFPlacement& place,
                                         std::int16_t missingValue) {
  const tDEMHeader& h = dem.DEMHeader;
  // Degrees need far more decimals than metres: a step in the fourth decimal of a degree is about
  // 11 m on the ground.
  const int decimals = h.IsLatLongBased() ? 15 : 4;
  // tieX and tieY are the outer corner of the north-west cell, while ULXMAP and ULYMAP want its
  // centre, hence half a cell east and south.
  return {
      "BYTEORDER I",
      "LAYOUT BSQ",
      "NROWS " + IntToText(h.RowCount),
      "NCOLS " + IntToText(h.ColCount),
      "NBANDS 1",
      "NBITS 16",
      "PIXELTYPE SIGNEDINT",
      "ULXMAP " + Real(place.tieX + place.scaleX / 2, decimals),
      "ULYMAP " + Real(place.tieY - place.scaleY / 2, decimals),
      "XDIM " + Real(place.scaleX, decimals),
      "YDIM " + Real(place.scaleY, decimals),
      "NODATA " + IntToText(missingValue),
  };
}

std::string ESRIProjectionText(const tGeoTIFFPlacement& place) {
  const tESRIDatum* d = nullptr;
  for (const tESRIDatum& candidate : kESRIDatums)
    if (candidate.geographicCode == place.geographicCode) d = &candidate;
  if (!d) return "";
  const std::string gcs = std::string("GEOGCS[\"") + d->gcs + "\",DATUM[\"" + d->datum + "\",SPHEROID[\"" +
                          d->spheroid + "\"," + Real(d->semiMajorM, 3) + "," + Real(d->inverseFlattening, 9) +
                          "]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
  if (place.utmZone == 0) return gcs;
  // Zones are 6 degrees wide, counted from 180 W: zone 1 gives -177, zone 31 gives 3.
  const int centralMeridianDeg = place.utmZone * 6 - 183;
  return std::string("PROJCS[\"") + d->utmPrefix + "_UTM_Zone_" + IntToText(place.utmZone) +
         (place.south ? "S" : "N") + "\"," + gcs + ",PROJECTION[\"Transverse_Mercator\"]," +
         "PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\"," +
         (place.south ? "10000000.0" : "0.0") + "],PARAMETER[\"Central_Meridian\"," +
         IntToText(centralMeridianDeg) + ".0],PARAMETER[\"Scale_Factor\",0.9996]," +
         "PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]";
}

std::string HeightUnitAuxText(std::uint8_t zUnits) {
  std::string band = "  <PAMRasterBand band=\"1\">\n";
  if (ZUnitIsLength(zUnits)) {
    band += "    <UnitType>m</UnitType>\n";
    // With a factor of 1 the stored heights are metres already and need no scale.
    if (ZUnitFactor(zUnits) != 1)
      band += "    <Offset>0</Offset>\n    <Scale>" + Real(ZUnitFactor(zUnits), 6) + "</Scale>\n";
  }
  return "<PAMDataset>\n" + band + "  </PAMRasterBand>\n</PAMDataset>\n";
}

std::string CompanionFileName(const std::string& rasterPath, const std::string& ext) {
  const std::size_t slash = rasterPath.find_last_of('/');
  const std::size_t dot = rasterPath.find_last_of('.');
  // A dot counts only after the last slash: "/a.b/dem" has no extension and becomes
  // "/a.b/dem.hdr".
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? rasterPath.substr(0, dot) : rasterPath) + ext;
}

}  // namespace tv
