// The registration half of tTIFFImage: the GeoKey directory with the model
// pixel scale and tie point, or else a world file, and the question asked
// when neither names a datum.
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>

#include "geodesy/coord_text.h"
#include "geodesy/datum.h"
#include "geodesy/projection_params.h"
#include "geodesy/state_plane.h"
#include "import/tiff_heights.h"
#include "import/tiff_image.h"
#include "import/tiff_names.h"
#include "import/tiff_projection.h"
#include "import/tiff_tags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

using namespace tiff;

namespace {

// The table datum that stands for the GRS80 systems the tables do not hold
// (ETRS89, GDA94, GDA2020): NAD83 has the same ellipsoid and no shift to
// WGS84 in the tables, as those systems have within about a metre.
constexpr const char* kGRS80StandIn = "NAR-C";

// An EPSG geographic system or geodetic datum the reader places a DEM on:
// the table datum it is labelled with and, when that is a stand-in, the
// system's own name for the message list.
struct tGeographicSystem {
  int crsCode, datumCode;
  const char* tableDatum;
  const char* standsInFor;  // "" when the table holds the datum itself
};
constexpr tGeographicSystem kGeographicSystems[] = {
    {4326, 6326, "WGS84", ""}, {4030, 6030, "WGS84", ""},
    {4267, 6267, "NAS-C", ""}, {4269, 6269, "NAR-C", ""},
    {4322, 6322, "WGS72", ""},
    {4230, 6230, "EUR-M", ""},  // ED50, the table's mean shift for Europe
    {4277, 6277, "OGB-M", ""},  // OSGB 1936
    {4301, 6301, "TOY-M", ""},  // Tokyo
    {4284, 6284, "PUK", ""},    // Pulkovo 1942
    {4258, 6258, kGRS80StandIn, "ETRS89"}, {4283, 6283, kGRS80StandIn, "GDA94"},
    {7844, 1168, kGRS80StandIn, "GDA2020"},
};

const tGeographicSystem* GeographicSystemOfCode(int code) {
  for (const tGeographicSystem& g : kGeographicSystems)
    if (code != 0 && (g.crsCode == code || g.datumCode == code)) return &g;
  return nullptr;
}

// A run of EPSG projected codes that are consecutive UTM zones of one
// geographic system.
struct tUTMSeries {
  int firstCode, lastCode, firstZone;
  char hemisphere;
  int geographicCode;
};
constexpr tUTMSeries kUTMSeries[] = {
    {32601, 32660, 1, 'N', 4326}, {32701, 32760, 1, 'S', 4326},
    {32201, 32260, 1, 'N', 4322}, {32301, 32360, 1, 'S', 4322},
    {26701, 26722, 1, 'N', 4267}, {26901, 26923, 1, 'N', 4269},
    {25828, 25838, 28, 'N', 4258}, {3040, 3051, 28, 'N', 4258},
    {28348, 28358, 48, 'S', 4283}, {7846, 7859, 46, 'S', 7844},
    {23028, 23038, 28, 'N', 4230},
};

// The geographic system, zone and hemisphere of an EPSG projected system,
// when it is a UTM zone of one the reader places DEMs on.
const tGeographicSystem* UTMOfProjectedCode(int code, int& zone, char& hemisphere) {
  for (const tUTMSeries& u : kUTMSeries)
    if (code >= u.firstCode && code <= u.lastCode) {
      zone = u.firstZone + (code - u.firstCode);
      hemisphere = u.hemisphere;
      return GeographicSystemOfCode(u.geographicCode);
    }
  return nullptr;
}

// The refusal for a system whose table datum is missing from the tables
// loaded (a user's datum file without the line): without the line the
// DEM could not be placed; empty when the line is there.
std::string MissingTableDatum(const tGeographicSystem& g) {
  if (!DatumNameOf(g.tableDatum).empty()) return "";
  return std::string("the datum ") + g.tableDatum + " is not in the datum tables";
}

// A NAD83 transverse Mercator system of the state-plane table, known by its
// EPSG code (the table's ZONE): its parameters on GRS80 and its name.
bool StatePlaneOfCode(int code, tTransverseMercatorParameters& p, std::string& name) {
  const std::string path = StatePlaneTablePath();
  std::vector<tStatePlaneZone> zones;
  std::string why;
  tStatePlaneZone z;
  if (code <= 0 || path.empty() || !LoadStatePlaneZones(path, zones, why) ||
      !FindStatePlaneZone(zones, IntToText(code), z) || Trim(z.zone) != IntToText(code))
    return false;
  p = {6378137.0, 298.257222101, z.lat0Deg, z.long0Deg, z.scale, z.falseEasting, z.falseNorthing};
  name = Trim(z.name);
  return true;
}

// The message for a system labelled with a stand-in datum.
std::string StandInNote(const tGeographicSystem& g) {
  return std::string("GeoTIFF: ") + g.standsInFor + " is not in the datum tables; the DEM is " +
         "labelled " + g.tableDatum + " (the same GRS80 ellipsoid, no shift to WGS84), which " +
         "differs from " + g.standsInFor + " by about a metre or less";
}

std::string Real(double v, int decimals = 8) { return ListingReal(v, decimals); }

// A citation out of the GeoKeys' ASCII parameters: `count` characters from
// `offset`, without the '|' that ends each and the blanks around it.
std::string CitationText(const std::string& ascii, int offset, int count) {
  if (offset < 0 || count <= 0 || std::size_t(offset) >= ascii.size()) return "";
  std::string text = ascii.substr(std::size_t(offset), std::size_t(count));
  while (!text.empty() && (text.back() == '|' || text.back() == '\0')) text.pop_back();
  std::string printable;
  for (char c : text)
    if (std::isprint(static_cast<unsigned char>(c))) printable += c;
  return Trim(printable);
}

// The EPSG codes of the British National Grid (OSGB 1936) and of the web
// maps' spherical Mercator.
constexpr int kBritishNationalGridCode = 27700, kWebMercatorCode = 3857;

// ProjectionGeoKey codes of the UTM zones: zone N north is
// kProjUTMNorthZone0 + N, south kProjUTMSouthZone0 + N.
constexpr int kProjUTMNorthZone0 = 16000, kProjUTMSouthZone0 = 16100;
// The values of ProjCoordTransGeoKey read.
constexpr int kCoordTransTransverseMercator = 1, kCoordTransLambertConic2SP = 8,
              kCoordTransLambertConic1SP = 9,
              kCoordTransAlbers = 11, kCoordTransPolarStereographic = 15, kCoordTransMercator = 7;
// EPSG:3395, WGS 84 / World Mercator.
constexpr int kWorldMercatorCode = 3395;

// EPSG ellipsoids: semi-major axis (m) and inverse flattening.
struct tEllipsoidCode {
  int code;
  double a, inverseFlattening;
};
constexpr tEllipsoidCode kEllipsoidCodes[] = {
    {7019, 6378137.0, 298.257222101},  // GRS 1980
    {7030, 6378137.0, 298.257223563},  // WGS 84
    {7001, 6377563.396, 299.3249646},  // Airy 1830
    {7008, 6378206.4, 294.978698214},  // Clarke 1866
    {7022, 6378388.0, 297.0},          // International 1924
    {7004, 6377397.155, 299.1528128},  // Bessel 1841
    {7024, 6378245.0, 298.3},          // Krassowsky 1940
};

// The ellipsoid of the geographic systems the reader knows by code.
int EllipsoidOfGeographicCode(int code) {
  switch (code) {
    case 4326: case 6326: return 7030;
    case 4269: case 6269: case 4258: case 6258: case 4283: case 6283: case 7844: case 1168:
      return 7019;
    case 4267: case 6267: return 7008;
    case 4230: case 6230: return 7022;
    case 4277: case 6277: return 7001;
    case 4301: case 6301: return 7004;
    case 4284: case 6284: return 7024;
    default: return 0;
  }
}

}  // namespace

void tTIFFImage::ParseGeoKeys() {
  tGeoTIFFRegistration g;
  List("");
  List("GEOTiff GeoKey Directory Tag");
  const std::vector<std::uint64_t> dir = Ints(kGeoKeyDirectory, 4 * 1024);
  const std::vector<double> doubles = Reals(kGeoDoubleParams, 4096);
  const std::string ascii = Text(kGeoAsciiParams);
  int projectedCode = 0, projectionCode = 0, geographicCode = 0, datumCode = 0;
  int coordTrans = 0, ellipsoidCode = 0;
  std::string systemName;  // the writer's name for the system, when it gives one
  std::map<int, double> realKeys;  // keys whose values are in the double parameters
  for (std::size_t i = 0; i + 3 < dir.size(); i += 4) {
    const int key = int(dir[i]), location = int(dir[i + 1]), count = int(dir[i + 2]);
    const int value = int(dir[i + 3]);
    if (listingWanted_)
      List(IntToText(key, 7) + IntToText(location, 7) + IntToText(count, 7) + IntToText(value, 8) +
           "  " + GeoKeyName(i == 0 ? kGeoKeyHeader : key));
    if (i == 0) {
      // The header's third value is the minor revision, its fourth the
      // number of keys that follow.
      g.keyRevisionMinor = count;
      continue;
    }
    if (location == kGeoDoubleParams && count >= 1 && value >= 0 && std::size_t(value) < doubles.size())
      realKeys[key] = doubles[std::size_t(value)];
    if (location == kGeoAsciiParams && (key == kGTCitationKey || key == kPCSCitationKey) &&
        (key == kPCSCitationKey || systemName.empty()))
      systemName = CitationText(ascii, value, count);
    if (location != 0) continue;  // other values kept elsewhere are not needed
    switch (key) {
      case kGTModelTypeKey:
        if (value == kModelTypeProjected || value == kModelTypeGeographic) {
          g.modelType = value;
        } else {
          ListFirst("Unsupported model type " + IntToText(value));
          g.refusal = "unsupported model type " + IntToText(value);
        }
        break;
      case kGTRasterTypeKey: g.rasterType = value; break;
      case kGeographicTypeKey: geographicCode = value; break;
      case kGeogGeodeticDatumKey: datumCode = value; break;
      case kProjectedCSTypeKey: projectedCode = value; break;
      case kProjectionKey: projectionCode = value; break;
      case kProjLinearUnitsKey: g.linearUnits = value; break;
      case kProjCoordTransKey: coordTrans = value; break;
      case kGeogEllipsoidKey: ellipsoidCode = value; break;
      case kVerticalCSTypeKey: g.verticalSystem = value; break;
      case kVerticalUnitsKey: g.verticalUnits = value; break;
      default: break;
    }
  }

  const tGeographicSystem* geographicSystem = GeographicSystemOfCode(geographicCode);
  if (!geographicSystem) geographicSystem = GeographicSystemOfCode(datumCode);
  const std::string geographicDatum = geographicSystem ? geographicSystem->tableDatum : "";
  if (geographicCode != kGeoKeyUndefined && geographicCode != kGeoKeyUserDefined && geographicDatum.empty())
    List("Unsupported Projection (datum) " + IntToText(geographicCode));
  if (projectedCode != kGeoKeyUndefined && projectedCode != kGeoKeyUserDefined) {
    int zone = 0;
    char hemisphere = 'N';
    tTransverseMercatorParameters tmOfCode;
    tConicParameters lccOfCode;
    std::string tmGeographic;
    tPolarStereographicParameters polarOfCode;
    g.projectionEPSGCode = projectedCode;
    if (projectedCode == kWorldMercatorCode) {
      g.mercator = tMercatorParameters{6378137.0, 298.257223563, 0, 1, 0, 0};
      g.datumCode = "WGS84";
      g.utmZone = 31;  // no zone is used: the attached projection places the grid
      List("World Mercator");
    } else if (PolarStereographicOfCode(projectedCode, polarOfCode)) {
      g.polarStereographic = polarOfCode;
      g.datumCode = "WGS84";
      g.utmZone = UTMZoneOfLongitude(polarOfCode.centralMeridianDeg);
      g.hemisphere = polarOfCode.trueScaleLatDeg < 0 ? 'S' : 'N';
      List("Polar stereographic EPSG:" + IntToText(projectedCode));
    } else if (projectedCode == kWebMercatorCode) {
      g.webMercator = true;
      g.datumCode = "WGS84";
      g.utmZone = 31;  // no zone is used: the attached projection places the grid
      List("Web Mercator");
    } else if (TransverseMercatorOfCode(projectedCode, tmOfCode, tmGeographic)) {
      g.transverseMercator = tmOfCode;
      g.datumCode = kGRS80StandIn;
      g.utmZone = UTMZoneOfLongitude(tmOfCode.centralMeridianDeg);
      g.datumNote = "GeoTIFF: " + tmGeographic + " is not in the datum tables; the DEM is labelled " +
                    kGRS80StandIn + " (the same GRS80 ellipsoid, no shift to WGS84), which differs " +
                    "from " + tmGeographic + " by about a metre or less";
      List("Transverse Mercator EPSG:" + IntToText(projectedCode));
    } else if (StatePlaneOfCode(projectedCode, tmOfCode, tmGeographic)) {
      // NAD83 itself: the table datum NAR-C, no stand-in.
      g.transverseMercator = tmOfCode;
      g.datumCode = "NAR-C";
      g.utmZone = UTMZoneOfLongitude(tmOfCode.centralMeridianDeg);
      List("State plane EPSG:" + IntToText(projectedCode) + " " + tmGeographic);
    } else if (LambertConicOfCode(projectedCode, lccOfCode, tmGeographic) ||
               AlbersOfCode(projectedCode, lccOfCode, tmGeographic)) {
      std::string unused;
      if (LambertConicOfCode(projectedCode, lccOfCode, unused)) g.lambertConic = lccOfCode;
      else g.albersConic = lccOfCode;
      g.datumCode = kGRS80StandIn;
      g.utmZone = UTMZoneOfLongitude(lccOfCode.centralMeridianDeg);
      if (!tmGeographic.empty())
        g.datumNote = "GeoTIFF: " + tmGeographic + " is not in the datum tables; the DEM is labelled " +
                      kGRS80StandIn + " (the same GRS80 ellipsoid, no shift to WGS84), which differs " +
                      "from " + tmGeographic + " by about a metre or less";
      List(std::string(g.lambertConic ? "Lambert conformal conic" : "Albers equal-area") +
                         " EPSG:" + IntToText(projectedCode));
    } else if (projectedCode == kBritishNationalGridCode) {
      // Placed as the National Grid tiles are, with the grid's own
      // projection attached.
      g.nationalGrid = true;
      g.datumCode = "OGB-M";
      g.utmZone = 30;
      g.hemisphere = 'N';
      List("British National Grid");
    } else if (const tGeographicSystem* system = UTMOfProjectedCode(projectedCode, zone, hemisphere)) {
      g.datumCode = system->tableDatum;
      g.utmZone = zone;
      g.hemisphere = hemisphere;
      List("UTM zone: " + IntToText(zone));
      if (*system->standsInFor) g.datumNote = StandInNote(*system);
      if (g.refusal.empty()) g.refusal = MissingTableDatum(*system);
    } else {
      List("Unsupported Projection (datum)");
      g.refusal = "EPSG:" + IntToText(projectedCode) +
                  (systemName.empty() ? std::string() : " (" + systemName + ")") +
                  " is not a projection this program reads";
    }
  } else if (projectedCode == kGeoKeyUserDefined ||
             (g.modelType == kModelTypeProjected && projectionCode != kGeoKeyUndefined)) {
    // A user-defined system: a UTM zone when the projection key says so, a
    // transverse Mercator from its parameters.
    const bool userTM = coordTrans == kCoordTransTransverseMercator;
    const bool userLCC = coordTrans == kCoordTransLambertConic2SP;
    const bool userLCC1SP = coordTrans == kCoordTransLambertConic1SP;
    const bool userAlbers = coordTrans == kCoordTransAlbers;
    const bool userPolar = coordTrans == kCoordTransPolarStereographic;
    const bool userMercator = coordTrans == kCoordTransMercator;
    if ((userTM || userLCC || userLCC1SP || userAlbers || userPolar || userMercator) &&
        projectionCode == kGeoKeyUserDefined) {
      // The ellipsoid: its code (or that of the geographic system), or the
      // axis and flattening given as numbers.
      double a = 0, inverseFlattening = 0;
      if (!ellipsoidCode) ellipsoidCode = EllipsoidOfGeographicCode(geographicCode);
      if (!ellipsoidCode) ellipsoidCode = EllipsoidOfGeographicCode(datumCode);
      for (const tEllipsoidCode& e : kEllipsoidCodes)
        if (e.code == ellipsoidCode) a = e.a, inverseFlattening = e.inverseFlattening;
      if (realKeys.count(kGeogSemiMajorAxisKey)) {
        a = realKeys[kGeogSemiMajorAxisKey];
        if (realKeys.count(kGeogInvFlatteningKey)) inverseFlattening = realKeys[kGeogInvFlatteningKey];
        else if (realKeys.count(kGeogSemiMinorAxisKey) && realKeys[kGeogSemiMinorAxisKey] < a)
          inverseFlattening = a / (a - realKeys[kGeogSemiMinorAxisKey]);
      }
      auto key = [&](int k) { return realKeys.count(k) ? realKeys[k] : 0.0; };
      // Either key of a pair: writers name a cone's origin as the natural
      // or as the false origin.
      auto either = [&](int k1, int k2) { return realKeys.count(k1) ? realKeys[k1] : key(k2); };
      const char* kind = userTM       ? "transverse Mercator"
                         : userLCC    ? "Lambert conformal conic"
                         : userLCC1SP ? "Lambert conformal conic (one parallel)"
                         : userAlbers ? "Albers equal-area"
                         : userPolar  ? "polar stereographic"
                                      : "Mercator";
      tMercatorParameters mercator;
      tPolarStereographicParameters polar;
      tTransverseMercatorParameters tm;
      tConicParameters lcc;
      tConic1SPParameters lcc1;
      std::string why;
      bool usable = false;
      if (userTM) {
        tm = {a, inverseFlattening, key(kProjNatOriginLatKey), key(kProjNatOriginLongKey),
              realKeys.count(kProjScaleAtNatOriginKey) ? realKeys[kProjScaleAtNatOriginKey] : 1,
              key(kProjFalseEastingKey), key(kProjFalseNorthingKey)};
        usable = CheckTransverseMercator(tm, why);
      } else if (userPolar) {
        polar = {a, inverseFlattening, key(kProjNatOriginLatKey),
                 either(kProjStraightVertPoleLongKey, kProjNatOriginLongKey),
                 realKeys.count(kProjScaleAtNatOriginKey) ? realKeys[kProjScaleAtNatOriginKey] : 1,
                 key(kProjFalseEastingKey), key(kProjFalseNorthingKey)};
        usable = CheckPolarStereographic(polar, why);
      } else if (userLCC1SP) {
        lcc1 = {a, inverseFlattening, key(kProjNatOriginLatKey), key(kProjNatOriginLongKey),
                realKeys.count(kProjScaleAtNatOriginKey) ? realKeys[kProjScaleAtNatOriginKey] : 1,
                key(kProjFalseEastingKey), key(kProjFalseNorthingKey)};
        usable = CheckConic1SP(lcc1, why);
      } else if (userMercator) {
        mercator = {a, inverseFlattening, key(kProjNatOriginLongKey),
                    realKeys.count(kProjScaleAtNatOriginKey) ? realKeys[kProjScaleAtNatOriginKey] : 1,
                    key(kProjFalseEastingKey), key(kProjFalseNorthingKey)};
        usable = CheckMercator(mercator, why);
      } else {
        lcc = {a, inverseFlattening, either(kProjFalseOriginLatKey, kProjNatOriginLatKey),
               either(kProjFalseOriginLongKey, kProjNatOriginLongKey), key(kProjStdParallel1Key),
               key(kProjStdParallel2Key), either(kProjFalseOriginEastingKey, kProjFalseEastingKey),
               either(kProjFalseOriginNorthingKey, kProjFalseNorthingKey)};
        usable = CheckConic(lcc, why);
      }
      // Labelled with the table datum of the same ellipsoid and no shift.
      const bool grs80 = std::fabs(a - 6378137.0) < 0.001 && std::fabs(inverseFlattening - 298.257222101) < 1e-6;
      const bool wgs84 = std::fabs(a - 6378137.0) < 0.001 && std::fabs(inverseFlattening - 298.257223563) < 1e-6;
      // The keys' own geographic system, when the tables hold its datum and
      // the ellipsoid is that datum's (ED50 on International 1924, ...).
      bool onOwnDatum = false;
      if (geographicSystem && !*geographicSystem->standsInFor && MissingTableDatum(*geographicSystem).empty()) {
        const int own = EllipsoidOfGeographicCode(geographicSystem->crsCode);
        for (const tEllipsoidCode& e : kEllipsoidCodes)
          if (e.code == own && std::fabs(e.a - a) < 0.001 && std::fabs(e.inverseFlattening - inverseFlattening) < 1e-6)
            onOwnDatum = true;
      }
      if (!usable) {
        g.refusal = std::string("the user-defined ") + kind + ": " + why;
      } else if (!grs80 && !wgs84 && !onOwnDatum) {
        g.refusal = std::string("the user-defined ") + kind + " is on an ellipsoid (a " + Real(a, 3) +
                    " m, 1/f " + Real(inverseFlattening, 6) + ") of no datum the tables hold without a shift";
      } else {
        if (userTM) g.transverseMercator = tm;
        else if (userPolar) g.polarStereographic = polar;
        else if (userMercator) g.mercator = mercator;
        else if (userLCC) g.lambertConic = lcc;
        else if (userLCC1SP) g.lambertConic1SP = lcc1;
        else g.albersConic = lcc;
        // The keys' own geographic system when it has this ellipsoid, else
        // the table datum that has it with no shift, said in the messages.
        const int wanted = grs80 ? 7019 : 7030;
        if (!onOwnDatum &&
            (!geographicSystem || EllipsoidOfGeographicCode(geographicSystem->crsCode) != wanted)) {
          geographicSystem = GeographicSystemOfCode(grs80 ? 4269 : 4326);
          g.datumNote = std::string("GeoTIFF: the user-defined system's datum is labelled ") +
                        geographicSystem->tableDatum + " (the same " + (grs80 ? "GRS80" : "WGS84") +
                        " ellipsoid, no shift to WGS84)";
        }
        const double meridian = userTM      ? tm.centralMeridianDeg
                                : userPolar ? polar.centralMeridianDeg
                                : userMercator ? mercator.centralMeridianDeg
                                : userLCC1SP ? lcc1.centralMeridianDeg
                                            : lcc.centralMeridianDeg;
        g.utmZone = UTMZoneOfLongitude(meridian);
        g.hemisphere = userTM && tm.falseNorthingM >= 5e6 ? 'S' : 'N';
        List(std::string("User-defined ") + kind + ", central meridian " + Real(meridian));
      }
    } else if (projectionCode > kProjUTMNorthZone0 && projectionCode <= kProjUTMNorthZone0 + 60) {
      g.utmZone = projectionCode - kProjUTMNorthZone0;
      g.hemisphere = 'N';
    } else if (projectionCode > kProjUTMSouthZone0 && projectionCode <= kProjUTMSouthZone0 + 60) {
      g.utmZone = projectionCode - kProjUTMSouthZone0;
      g.hemisphere = 'S';
    } else {
      g.refusal = "the projection (code " + IntToText(projectionCode) +
                  ") is not a UTM zone; other projections are not read yet";
    }
    g.datumCode = geographicSystem ? geographicSystem->tableDatum : "";
    if (geographicSystem && *geographicSystem->standsInFor && g.datumNote.empty())
      g.datumNote = StandInNote(*geographicSystem);
  } else if (g.modelType == kModelTypeGeographic) {
    g.datumCode = geographicDatum;
    if (geographicSystem && *geographicSystem->standsInFor) g.datumNote = StandInNote(*geographicSystem);
    if (geographicSystem && g.refusal.empty()) g.refusal = MissingTableDatum(*geographicSystem);
  }
  if (g.modelType == kModelTypeProjected && g.linearUnits != kUnitMetre && g.refusal.empty())
    g.refusal = "the linear unit (code " + IntToText(g.linearUnits) + ") is not the metre";

  const std::vector<double> scale = Reals(kModelPixelScale, 3);
  if (scale.size() >= 2) {
    // A negative x scale runs the columns from the east. The sign of the y
    // scale is taken as a writer's mistake, as GDAL takes it: rows run from
    // the north.
    g.eastFirst = scale[0] < 0;
    g.scaleX = std::fabs(scale[0]);
    g.scaleY = std::fabs(scale[1]);
    g.scaleZ = scale.size() > 2 ? scale[2] : 0;
    g.haveScale = true;
    List("ModelPixelScaleOffset Scale factors (x-y): " +
                       RealToText(g.scaleX, 18, 8, false) + " &" + RealToText(g.scaleY, 18, 8, false));
  }
  const std::vector<double> tie = Reals(kModelTiePoint, 6 * 1024);
  for (std::size_t i = 0; i + 5 < tie.size(); i += 6) {
    g.tieI = tie[i];
    g.tieJ = tie[i + 1];
    g.tieK = tie[i + 2];
    g.tieX = tie[i + 3];
    g.tieY = tie[i + 4];
    g.tieZ = tie[i + 5];
    g.haveTie = true;
  }
  const std::vector<double> matrix = Reals(kModelTransformation, 16);
  if (!g.haveScale && matrix.size() == 16) {
    // A transformation without rotation is a scale and a tie point.
    // Its steps' signs say whether rows run from the south and columns from
    // the east.
    if (matrix[1] == 0 && matrix[4] == 0) {
      g.eastFirst = matrix[0] < 0;
      g.southFirst = matrix[5] > 0;
      g.scaleX = std::fabs(matrix[0]);
      g.scaleY = std::fabs(matrix[5]);
      g.tieX = matrix[3];
      g.tieY = matrix[7];
      g.haveScale = g.haveTie = true;
    } else {
      g.refusal = "the image is rotated (ModelTransformation); rotation is not read";
    }
  }
  if (g.haveTie) {
    if (g.modelType == kModelTypeProjected) {
      List("ModelTiePointOffset Raster coords: " + Real(g.tieI) + " " + Real(g.tieJ));
      List("ModelTiePointOffset Model coords: " + Real(g.tieX) + " " + Real(g.tieY));
    } else {
      // A hostile file's tie point may be no position at all.
      if (std::fabs(g.tieY) <= 90 && std::fabs(g.tieX) <= 360)
        List("ModelTiePointOffset Upper left corner: " +
                           LatLongText(Settings().LatLongFormat, g.tieY, g.tieX));
      List("ModelTiePointOffset Raster coords: " + Real(g.tieI) + " " + Real(g.tieJ));
      List("ModelTiePointOffset Model coords: " + Real(g.tieX) + " " + Real(g.tieY));
      List("ModelTiePointOffset Scale factors (lat-long): " + Real(g.scaleY) + " " +
                         Real(g.scaleX));
    }
  }
  if (!ascii.empty()) {
    List("");
    List("ASCII info:" + ascii);
  }
  geo = g;
  CompleteRegistration();
}

void tTIFFImage::CompleteRegistration() {
  tGeoTIFFRegistration& g = *geo;
  // A file refused anyway is not worth a question.
  if (!g.refusal.empty() || !problem_.empty()) return;
  if (g.utmZone == -99 && g.haveTie && std::fabs(g.tieX) <= 360) {
    g.utmZone = UTMZoneOfLongitude(g.tieX);
    g.hemisphere = g.tieY >= 0 ? 'N' : 'S';
  }
  if (g.datumCode.empty()) {
    g.datumCode = "WGS84";
    g.utmZone = Settings().DefaultUTMZone;
    g.hemisphere = 'N';
    const std::string ascii = Text(kGeoAsciiParams);
    if (AskYesNo("Does this image have registration information" +
                 (ascii.empty() ? std::string() : "\r" + ascii))) {
      if (!EditUTMZoneAndDatum(g.hemisphere, g.utmZone, g.datumCode))
        g.refusal = "the projection of the image was not given";
      g.modelType = std::fabs(g.scaleX) < 0.01 && std::fabs(g.scaleY) < 0.01 ? kModelTypeGeographic
                                                                            : kModelTypeProjected;
    } else {
      g.refusal = "the image has no registration";
    }
  } else if (Settings().VerifyDatums) {
    EditUTMZoneAndDatum(g.hemisphere, g.utmZone, g.datumCode);
  }
}

void tTIFFImage::ReadWorldFile() {
  const PathParts parts = SplitPathKeepCase(fileName_);
  std::string tfw = parts.dir + parts.name + ".tfw";
  if (!FileExists(tfw) && FileExists(parts.dir + parts.name + ".TFW")) tfw = parts.dir + parts.name + ".TFW";
  std::ifstream in(tfw);
  if (!in) {
    List("No TFW file " + tfw);
    return;
  }
  double v[6];
  std::string line;
  for (double& x : v) {
    if (!std::getline(in, line) || !TextToReal(Trim(line), x) || !std::isfinite(x)) {
      List("TFW file unreadable " + tfw);
      return;
    }
  }
  tWorldFileRegistration w;
  w.pixelX = v[0];
  w.rotation1 = v[1];
  w.rotation2 = v[2];
  w.pixelY = -v[3];
  w.upperLeftX = v[4];
  w.upperLeftY = v[5];
  if (std::fabs(w.rotation1) > 0.0001 || std::fabs(w.rotation2) > 0.0001)
    ShowInfo("Rotation not implemented for " + fileName_ +
             "\rPlease submit a bug report so we can fix it;\rWe may also need a copy of your "
             "GEOTIFF");
  w.geographic = std::fabs(w.upperLeftY) <= 90 && std::fabs(w.upperLeftX) <= 180;
  w.zone = Settings().DefaultUTMZone;
  w.hemisphere = w.geographic && w.upperLeftY < 0 ? 'S' : 'N';
  // The projection is kept beside the world file, one value per line.
  std::string companion = tfw;
  companion.back() = std::isupper(static_cast<unsigned char>(companion.back())) ? 'D' : 'd';
  std::ifstream cin(companion);
  std::string datum, zoneText, hemi;
  std::int32_t zone = 0;
  if (cin && std::getline(cin, datum) && std::getline(cin, zoneText) && std::getline(cin, hemi) &&
      TextToInt32(Trim(zoneText), zone) && zone >= 1 && zone <= 60 && !Trim(datum).empty()) {
    w.datumCode = Trim(datum);
    w.zone = zone;
    w.hemisphere = UpperCase(Trim(hemi)) == "S" ? 'S' : 'N';
  } else {
    const std::string upperName = UpperCase(parts.name);
    if (!upperName.empty() && std::string("CFGO").find(upperName[0]) != std::string::npos) {
      w.datumCode = "NAS-C";
      std::int32_t lon = 0;
      if (upperName.size() >= 6 && TextToInt32(upperName.substr(3, 3), lon))
        w.zone = UTMZoneOfLongitude(-double(lon));
    }
    // The values above are only what the dialog starts from: the image is
    // placed, and the companion written for next time, only when the user
    // confirms or changes them.
    if (!EditUTMZoneAndDatum(w.hemisphere, w.zone, w.datumCode)) {
      List("Projection of the world file not given");
      return;
    }
    std::ofstream out(companion);
    if (out) out << w.datumCode << "\n" << w.zone << "\n" << w.hemisphere << "\n";
  }
  world = w;
}

bool tTIFFImage::HeightTransform(tHeightTransform& t) {
  t = tHeightTransform();
  const tGDALBandMetadata band = ReadGDALBandMetadata(gdalMetadata);
  const bool fromMetadata = !std::isnan(band.scale) || !std::isnan(band.offset);
  if (!std::isnan(band.scale)) t.scale = band.scale;
  if (!std::isnan(band.offset)) t.offset = band.offset;
  const bool bandUnitIsLength =
      !band.unitType.empty() && MetresPerUnitName(band.unitType, t.metresPerUnit, t.unitName);
  if (geo) {
    const tGeoTIFFRegistration& g = *geo;
    const bool hasVerticalSystem = g.verticalSystem != kGeoKeyUndefined;
    // GeoTIFF 1.1 files with a vertical system keep the band's scale and
    // offset in the Z of the pixel scale and of the tie point.
    if (!fromMetadata && g.keyRevisionMinor >= 1 && hasVerticalSystem && g.haveScale &&
        g.scaleZ != 0) {
      t.scale = g.scaleZ;
      t.offset = g.haveTie ? g.tieZ : 0;
    }
    // The band's own unit, when it names a length, wins over the keys' as
    // it does for GDAL.
    int unit = g.verticalUnits;
    if (unit == kGeoKeyUndefined && hasVerticalSystem && g.verticalSystem != kGeoKeyUserDefined)
      unit = UnitOfVerticalSystem(g.verticalSystem);
    if (!bandUnitIsLength && unit != kGeoKeyUndefined &&
        !MetresPerVerticalUnit(unit, t.metresPerUnit, t.unitName))
      return Fail("the vertical unit (code " + IntToText(unit) +
                  ") is not the metre, the foot or the US survey foot");
  }
  if (!band.unitType.empty() && !bandUnitIsLength)
    LogLine("GEOTIFF band unit \"" + band.unitType + "\" is not a length; heights taken in the " +
            t.unitName);
  if (!std::isfinite(t.scale) || !std::isfinite(t.offset) || t.scale == 0)
    return Fail("the band's scale (" + ListingReal(t.scale) + ") or offset (" +
                ListingReal(t.offset) + ") gives no heights");
  return true;
}

}  // namespace tv
