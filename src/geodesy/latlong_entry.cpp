/*
 * Turns the fields of the position dialog into decimal degrees and prepares the fields it opens
 * with. GetLatLong builds the fields, runs the dialog and repeats until ReadLatLongFields accepts
 * the page in use or the user cancels. Each page has its own reader; the grid pages also need a
 * datum record. Results pass through local variables, so the caller's position changes only on
 * success.
 */
#include "geodesy/latlong_entry.h"

#include <cmath>

#include "geodesy/coord_text.h"
#include "geodesy/grid_reference.h"
#include "geodesy/longitude.h"
#include "shell/dialog_fields.h"
#include "shell/text.h"

namespace tv {
namespace {

const char* const kNorth = "N (+)";
const char* const kSouth = "S (-)";
// The trailing blank is part of the field value, so comparisons trim both sides.
const char* const kWest = "W (-) ";
const char* const kEast = "E (+)";

// Empty boxes count as 0.
bool BoxValue(const std::vector<DialogField>& fields, const char* name, double& v) {
  std::string t = RemoveBlanks(FieldValue(fields, name));
  v = 0;
  if (t.empty()) return true;
  // The finite check turns away an infinity or NaN, which would slip past the range comparisons of
  // the caller.
  return TextToReal(t, v) && std::isfinite(v);
}

bool ReadLatLongPage(const std::vector<DialogField>& fields, double& lat, double& lon) {
  const bool wide = FieldFlag(fields, "Longitude 0-360");
  // Takes effect before the boxes are checked, so the chosen longitude style stays set even when
  // the entry is then rejected.
  SetLongitude0To360(wide);
  double latDeg, latMin, latSec, lonDeg, lonMin, lonSec;
  if (!BoxValue(fields, "Lat deg", latDeg) || !BoxValue(fields, "Lat min", latMin) ||
      !BoxValue(fields, "Lat sec", latSec) || !BoxValue(fields, "Long deg", lonDeg) ||
      !BoxValue(fields, "Long min", lonMin) || !BoxValue(fields, "Long sec", lonSec))
    return false;
  const double lonLimit = wide ? 360 : 180;
  // Checks the upper limit of each box by itself; exactly 60 minutes or seconds still passes.
  if (latDeg > 90 || latMin > 60 || latSec > 60 || lonMin > 60 || lonSec > 60 || lonDeg > lonLimit)
    return false;
  // 30 deg 15 min 36 sec gives 30 + 0.25 + 0.01 = 30.26, and -30.26 when "S (-)" is chosen.
  double la = latDeg + latMin / 60 + latSec / 3600;
  double lo = lonDeg + lonMin / 60 + lonSec / 3600;
  if (Trim(FieldValue(fields, "Latitude")) == Trim(kSouth)) la = -la;
  if (Trim(FieldValue(fields, "Longitude")) == Trim(kWest)) lo = -lo;
  // The sum needs its own check: 90 deg 1 min passes box by box but comes to 90.0167.
  if (std::fabs(la) > 90 || std::fabs(lo) > lonLimit) return false;
  lat = la;
  lon = lo;
  return true;
}

bool ReadMGRSPage(const std::vector<DialogField>& fields, const tDatumRecord& datum, double& lat,
                  double& lon) {
  std::string text = FieldValue(fields, "MGRS");
  // The four parts are joined in the order of a whole reference, so one parser serves both ways of
  // entry.
  if (FieldFlag(fields, "MGRS parts"))
    text = FieldValue(fields, "MGRS zone") + FieldValue(fields, "MGRS square") +
           FieldValue(fields, "MGRS easting") + FieldValue(fields, "MGRS northing");
  const std::optional<tLatLongDeg> position = MGRSToLatLong(text, datum);
  if (!position) return false;
  lat = position->latDeg;
  lon = position->lonDeg;
  return true;
}

bool ReadUTMPage(const std::vector<DialogField>& fields, const tDatumRecord& datum, double& lat,
                 double& lon) {
  std::int32_t zone = 0;
  double x = 0, y = 0;
  if (!FieldInt32(fields, "Zone", zone) || zone < 1 || zone > 60) return false;
  if (!FieldReal(fields, "Easting", x) || !FieldReal(fields, "Northing", y))
    return false;
  // Written as negated ranges so that a NaN is rejected too. Easting excludes both its ends,
  // northing includes them.
  if (!(x > 0 && x < 1000000) || !(y >= 0 && y <= 10000000)) return false;
  // The typed zone is set in a copy, because the caller's datum record must stay as it is.
  tDatumRecord r = datum;
  SetUTMZone(r, zone);
  const char h = Trim(FieldValue(fields, "UTM latitude")) == Trim(kSouth) ? 'S' : 'N';
  const tLatLongDeg position = UTMToLatLong(h, r, {x, y});
  lat = position.latDeg;
  lon = position.lonDeg;
  return std::isfinite(lat) && std::isfinite(lon);
}

}  // namespace

std::vector<DialogField> LatLongDialogFields(const std::string& caption, double lat, double lon,
                                             const tDatumRecord* datum) {
  // The negated test also catches NaN. An unusable starting value is replaced, not wrapped:
  // longitude 200 becomes -100.
  if (!(std::fabs(lat) <= 90)) lat = 45;
  if (!(std::fabs(lon) <= 180)) lon = -100;
  std::vector<DialogField> f = {
      {"Caption", caption},
      {"Page", datum ? "UTM" : "Lat/Long"},
      {"Datum", datum ? datum->datumCode : ""},
      {"Lat deg", Trim(RealToText(std::fabs(lat), 10, 5, false))},
      {"Lat min", ""},
      {"Lat sec", ""},
      {"Latitude", lat >= 0 ? kNorth : kSouth},
      {"Long deg", Trim(RealToText(std::fabs(lon), 10, 5, false))},
      {"Long min", ""},
      {"Long sec", ""},
      {"Longitude", lon >= 0 ? kEast : kWest},
      FlagField("Longitude 0-360", Longitude0To360()),
      {"MGRS", ""},
      {"MGRS parts", "0"},
      {"MGRS zone", ""},
      {"MGRS square", ""},
      {"MGRS easting", ""},
      {"MGRS northing", ""},
      {"Zone", ""},
      {"Easting", ""},
      {"Northing", ""},
      {"UTM latitude", lat >= 0 ? kNorth : kSouth},
  };
  if (datum) {
    // Start the grid pages at the given position in the record's zone.
    const auto [x, y] = LatLongToUTM(*datum, {lat, lon});
    SetFieldValue(f, "Zone", std::to_string(int(datum->zone)));
    SetFieldValue(f, "Easting", Trim(RealToText(x, 0, 1, false)));
    SetFieldValue(f, "Northing", Trim(RealToText(y, 0, 1, false)));
    SetFieldValue(f, "MGRS", LatLongToMGRS(*datum, lat, lon));
  }
  return f;
}

bool ReadLatLongFields(const std::vector<DialogField>& fields, const tDatumRecord* datum,
                       double& lat, double& lon) {
  const std::string page = FieldValue(fields, "Page", "Lat/Long");
  double la = 0, lo = 0;
  bool ok = false;
  // A grid page without a datum record matches no branch and counts as an invalid position.
  if (page == "Lat/Long") ok = ReadLatLongPage(fields, la, lo);
  else if (datum && page == "MGRS") ok = ReadMGRSPage(fields, *datum, la, lo);
  else if (datum && page == "UTM") ok = ReadUTMPage(fields, *datum, la, lo);
  if (!ok) return false;
  lat = la;
  // In 0-360 mode an accepted longitude can exceed 180; 350 is returned as -10, while 180 stays
  // 180.
  lon = WrapLongitudeKeep180(lo);
  return true;
}

bool GetLatLong(const std::string& caption, double& lat, double& lon, const tDatumRecord* datum) {
  // Built once, outside the loop, so a rejected entry comes back with what the user typed.
  std::vector<DialogField> fields = LatLongDialogFields(caption, lat, lon, datum);
  for (;;) {
    if (!RunDialog(kLatLongDialog, fields)) return false;
    double la = 0, lo = 0;
    if (ReadLatLongFields(fields, datum, la, lo)) {
      lat = la;
      lon = lo;
      return true;
    }
    ShowInfo("Invalid position");
    // A session that cannot ask again (the command-line tool) stops here
    // instead of showing the same answers for ever.
    Session().RejectInput(caption, "Invalid position", FieldValue(fields, "Page"));
  }
}

bool GetLatLong(const std::string& caption, double& lat, double& lon) {
  return GetLatLong(caption, lat, lon, nullptr);
}

bool GetLatLongRadians(const std::string& caption, double& lat, double& lon) {
  // The dialog works in degrees, so the values are converted on copies and the caller's radians
  // stay untouched on cancel.
  double la = lat / kDegToRad, lo = lon / kDegToRad;
  if (!GetLatLong(caption, la, lo)) return false;
  lat = la * kDegToRad;
  lon = lo * kDegToRad;
  return true;
}

}  // namespace tv
