// The "Pick Projection Parameters" dialog: datum, UTM zone and hemisphere,
// asked when a file does not say them. Runs through tv::RunDialog with the
// text fields "Datum" (code), "UTM Zone" and "Hemisphere" ("Northern" or
// "Southern").
#pragma once

#include <string>

namespace tv {

constexpr const char* kProjectionParamsDialog = "Pick Projection Parameters";

// hemisphere 'N' preselects "Northern", anything else "Southern". On OK the
// hemisphere becomes 'S' or 'N', the zone the typed one when it is a whole
// number from 1 to 60 (otherwise it stays), and the code the picked datum.
// False, with the values unchanged, when the dialog was cancelled.
bool EditUTMZoneAndDatum(char& hemisphere, int& zone, std::string& datumCode);

// "-78 to -72°" for zone 18 (Latin-1 degree sign), shown beside the zone;
// empty for a number that is not a zone 1..60.
std::string ZoneSpanText(int zone);

}  // namespace tv
