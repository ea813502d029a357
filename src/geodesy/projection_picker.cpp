/*
 * Turns a projection record into the text fields of the projection dialog and the edited fields
 * back into a record. PickMapProjection keeps the fields as first shown next to those the dialog
 * edits, and ReadProjectionPickerFields compares the two by text to find what the user altered.
 * The edits go into a copy in a fixed order, the type and its preset first and single values over
 * it, so a refused entry leaves the caller's record as it was. Angles are degrees in the fields
 * and radians in the record.
 */
#include "geodesy/projection_picker.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "geodesy/datum.h"
#include "geodesy/projection_families.h"
#include "shell/dialog_fields.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {
namespace {

// The index is the stored gridStyle, so the order must not change: 2 means Lines.
const char* const kGridStyles[] = {"Dots", "Crosses", "Lines", "None"};

// Ten significant digits hide the rounding of the radian conversion, so 23 degrees reads "23". The
// text is therefore coarser than the stored value.
std::string Number(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

// The whole trimmed text must be a number: "12abc" stops early and fails, and "inf" parses but is
// not finite. v may be overwritten even on failure, so use it only after true.
bool ReadNumber(const std::string& text, double& v) {
  const std::string t = Trim(text);
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
}

int ZoneOf(double lambda0) { return UTMZoneOfLongitude(lambda0 / kDegToRad); }

}  // namespace

std::string ProjectionPickerName(int type) {
  std::string n = ProjectionName(type);
  if (type == kProjCassini) n += " (broken)";
  if (!ProjectionTypeSelectable(type)) n += " (not yet supported)";
  return n;
}

bool ProjectionTypeSelectable(int type) {
  return type >= 0 && type < kProjectionTypeCount && type != kProjPolarStereographic &&
         type != kProjSinusoidalEllipsoidal;
}

bool CentralParallelEnabled(int type) {
  switch (type) {
    case kProjAlbers: case kProjCassini: case kProjGnomonic: case kProjLambertAzimuthal:
    case kProjOrthographic: case kProjStereographic: case kProjLambertConformal:
      return true;
    default:
      return false;
  }
}

// UTM is left out because its meridian follows from the "UTM Zone" field.
bool CentralMeridianEnabled(int type) {
  return type != kProjPolarStereographic && type != kProjUTM &&
         type != kProjCylindricalEqualArea && type != kProjStatePlane &&
         type != kProjNationalGrid;
}

bool StandardParallelsEnabled(int type) {
  return type == kProjAlbers || type == kProjLambertConformal;
}

// Overwrites just the values listed for the type; scale, ellipsoid, grid and file names carry
// over. The type is narrowed to a byte, so callers check its range first.
void ApplyProjectionPreset(tProjectionRecord& r, int type) {
  r.type = std::uint8_t(type);
  const double d = kDegToRad;
  switch (type) {
    case kProjUTM: {
      int zone = Settings().DefaultUTMZone;
      if (zone < 1 || zone > 60) zone = 11;
      // Zone 11 gives 66 - 183 = -117 degrees, which puts the corner's longitude at -119.
      r.lambda0 = (6.0 * zone - 183.0) * d;
      r.phi0 = 0;
      r.nwLat = 41 * d;
      r.nwLong = r.lambda0 - 2 * d;
      break;
    }
    case kProjAlbers:
    case kProjLambertConformal:
      r.phi0 = 23 * d;
      r.lambda0 = -96 * d;
      // Albers gets 29.5 and 45.5 degrees, Lambert conformal 33 and 45.
      r.phi1 = (type == kProjAlbers ? 29.5 : 33) * d;
      r.phi2 = 45 * d + (type == kProjAlbers ? 0.5 * d : 0);
      break;
    case kProjEquidistantCylindrical: case kProjHammer: case kProjMercator:
    case kProjMercatorEllipsoidal: case kProjMollweide: case kProjSinusoidal:
    case kProjVanDerGrinten: case kProjMiller: case kProjCylindricalEqualArea:
      // World maps: centred on Greenwich, the equator standard.
      r.phi0 = 0;
      r.lambda0 = 0;
      break;
    default:
      break;  // the azimuthal maps keep their centre; 19 and 20 fix theirs
  }
}

std::vector<DialogField> ProjectionPickerFields(const tProjectionRecord& r, bool vectorControls) {
  const double d = kDegToRad;
  // An ellipsoid number outside the table shows the first entry instead of indexing past the end;
  // gridStyle is guarded the same way below.
  const int e = r.ellipsoid < kEllipsoidChoiceCount ? r.ellipsoid : 0;
  return {
      {"Projection", std::to_string(int(r.type))},
      {"Central parallel", Number(r.phi0 / d)},
      {"Central meridian", Number(r.lambda0 / d)},
      {"Higher standard parallel", Number(r.phi2 / d)},
      {"Lower standard parallel", Number(r.phi1 / d)},
      {"UTM Zone", std::to_string(ZoneOf(r.lambda0))},
      {"NW lat", Number(r.nwLat / d)},
      {"NW long", Number(r.nwLong / d)},
      {"Datum", EllipsoidChoice(e).name},
      {"Width of map: (km):", r.R > 0 ? Number(0.64 / r.R) : "0"},
      {"Grid size", Number(r.gridSize)},
      {"Grid steps", Number(r.gridSteps)},
      {"Grid", kGridStyles[r.gridStyle < 4 ? r.gridStyle : 0]},
      {"Outline", r.outlineFile},
      {"Labels", r.textPointsFile},
      FlagField("Vector controls", vectorControls),
  };
}

bool ReadProjectionPickerFields(const std::vector<DialogField>& fields,
                                const std::vector<DialogField>& initial, tProjectionRecord& r,
                                std::string& why) {
  // Unaltered fields are skipped for two reasons: their rounded text would cost the record
  // precision, and after a change of type they still hold the old type's values, which would undo
  // the preset.
  auto changed = [&](const char* name) { return FieldValue(fields, name) != FieldValue(initial, name); };
  std::int32_t type = 0;
  if (!TextToInt32(Trim(FieldValue(fields, "Projection")), type) || type < 0 ||
      type >= kProjectionTypeCount) {
    why = "Unknown projection \"" + FieldValue(fields, "Projection") + "\"";
    return false;
  }
  if (!ProjectionTypeSelectable(type)) {
    why = ProjectionPickerName(type) + " cannot be chosen";
    return false;
  }
  tProjectionRecord out = r;
  // Must come before the fields are applied, as it would overwrite them. Keeping the same type
  // loads no preset.
  if (type != r.type) ApplyProjectionPreset(out, type);

  struct Angle {
    const char* name;
    double tProjectionRecord::*field;
    // Largest magnitude in degrees. 360 for longitudes admits both -96 and 264.
    double limit;
  } angles[] = {{"Central parallel", &tProjectionRecord::phi0, 90},
                {"Central meridian", &tProjectionRecord::lambda0, 360},
                {"Higher standard parallel", &tProjectionRecord::phi2, 90},
                {"Lower standard parallel", &tProjectionRecord::phi1, 90},
                {"NW lat", &tProjectionRecord::nwLat, 90},
                {"NW long", &tProjectionRecord::nwLong, 360}};
  for (const Angle& a : angles) {
    if (!changed(a.name)) continue;
    double v = 0;
    if (!ReadNumber(FieldValue(fields, a.name), v) || std::fabs(v) > a.limit) {
      why = std::string("Invalid ") + a.name + " \"" + FieldValue(fields, a.name) + "\"";
      return false;
    }
    out.*a.field = v * kDegToRad;
  }
  // Runs after the angles, so a changed zone wins over a changed central meridian. For other types
  // the field merely reflects lambda0 and is ignored. Zone 18 gives 108 - 183 = -75 degrees.
  if (type == kProjUTM && changed("UTM Zone")) {
    std::int32_t zone = 0;
    if (!TextToInt32(Trim(FieldValue(fields, "UTM Zone")), zone) || zone < 1 || zone > 60) {
      why = "Invalid UTM Zone \"" + FieldValue(fields, "UTM Zone") + "\"";
      return false;
    }
    out.lambda0 = (6.0 * zone - 183.0) * kDegToRad;
  }
  // Tests the merged values, changed or not, because altering one parallel or the type can create
  // the pair: 30 and -30 sum to 0, which leaves the cone constant at zero.
  if (StandardParallelsEnabled(type) && std::fabs(out.phi1 + out.phi2) < 1e-9 &&
      std::fabs(out.phi1) > 1e-12) {
    why = "The standard parallels lie symmetric about the equator";
    return false;
  }
  if (changed("Datum")) {
    const std::string name = UpperCase(Trim(FieldValue(fields, "Datum")));
    int index = -1;
    for (int i = 0; i < kEllipsoidChoiceCount; ++i)
      if (*EllipsoidChoice(i).name && name == UpperCase(EllipsoidChoice(i).name)) index = i;
    if (index < 0) {
      why = "Unknown datum \"" + FieldValue(fields, "Datum") + "\"";
      return false;
    }
    out.ellipsoid = std::uint8_t(index);
  }
  if (changed("Width of map: (km):")) {
    double km = 0;
    // The "0" shown for a record without a scale passes while untouched, but a typed 0 is refused
    // before it can divide. A width of 6400 gives R = 0.0001.
    if (!ReadNumber(FieldValue(fields, "Width of map: (km):"), km) || !(km > 0)) {
      why = "Invalid width of map";
      return false;
    }
    out.R = 0.64 / km;
  }
  for (auto [name, field] : {std::pair{"Grid size", &tProjectionRecord::gridSize},
                             std::pair{"Grid steps", &tProjectionRecord::gridSteps}}) {
    if (!changed(name)) continue;
    double v = 0;
    if (!ReadNumber(FieldValue(fields, name), v)) {
      why = std::string("Invalid ") + name;
      return false;
    }
    out.*field = v;
  }
  if (changed("Grid")) {
    // An unlisted style is no error; the old one stays.
    for (int i = 0; i < 4; ++i)
      if (FieldValue(fields, "Grid") == kGridStyles[i]) out.gridStyle = std::uint8_t(i);
  }
  for (auto [name, field] : {std::pair{"Outline", &tProjectionRecord::outlineFile},
                             std::pair{"Labels", &tProjectionRecord::textPointsFile}}) {
    if (!changed(name)) continue;
    const std::string path = FieldValue(fields, name);
    // A path that does not fit the record would be stored cut; refuse it.
    if (path.size() > kProjectionFileNameCapacity) {
      why = std::string("The ") + name + " file name is longer than 79 characters";
      return false;
    }
    out.*field = path;
  }
  // The single write to the caller's record, reached after every check has passed.
  r = out;
  return true;
}

bool PickMapProjection(tMapProjection& p, bool vectorControls) {
  const std::vector<DialogField> initial = ProjectionPickerFields(p.rec, vectorControls);
  std::vector<DialogField> fields = initial;
  if (!RunDialog(kProjectionPickerDialog, fields)) return false;
  tProjectionRecord r = p.rec;
  std::string why;
  if (!ReadProjectionPickerFields(fields, initial, r, why)) {
    ShowInfo(why);
    return false;
  }
  // Runs only when the datum text changed, so other edits to a record with this ellipsoid do not
  // trigger it. SetEllipsoid works on a scratch projection, and a false result leaves p untouched.
  if (r.ellipsoid == kEllipsoidOther && FieldValue(fields, "Datum") != FieldValue(initial, "Datum")) {
    tMapProjection asked;
    asked.rec = r;
    if (!asked.SetEllipsoid()) return false;
    r = asked.rec;
  }
  p.rec = r;
  SetProjectionLimits(p.rec);
  return true;
}

}  // namespace tv
