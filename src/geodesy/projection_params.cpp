#include "geodesy/projection_params.h"

#include <vector>

#include "geodesy/coord_text.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

std::string ZoneSpanText(int zone) {
  // Only a real zone has a span; anything typed beyond shows none.
  if (zone < 1 || zone > 60) return "";
  return std::to_string(6 * zone - 186) + " to " + std::to_string(6 * zone - 180) + kDegreeSign;
}

bool EditUTMZoneAndDatum(char& hemisphere, int& zone, std::string& datumCode) {
  std::vector<DialogField> fields = {
      {"Datum", datumCode},
      {"UTM Zone", std::to_string(zone)},
      {"Hemisphere", hemisphere == 'N' ? "Northern" : "Southern"},
  };
  if (!RunDialog(kProjectionParamsDialog, fields)) return false;
  hemisphere = FieldValue(fields, "Hemisphere") == "Southern" ? 'S' : 'N';
  std::int32_t z = 0;
  // A zone outside 1..60 would put the central meridian off the globe.
  if (TextToInt32(RemoveBlanks(FieldValue(fields, "UTM Zone")), z) && z >= 1 && z <= 60)
    zone = int(z);
  std::string code = Trim(FieldValue(fields, "Datum"));
  if (!code.empty()) datumCode = code;
  return true;
}

}  // namespace tv
