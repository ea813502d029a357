// The state-plane zones (NAD83, Transverse Mercator) from the table
// SPCS_TM_83.dbf, and the picker over them. The picker runs through
// tv::RunDialog under kStatePlaneDialog with the fields
//   "Table"  the table's path (the window shows its rows)
//   "Row"    the 1-based row under the cursor (in and out)
//   "Zone"   out: a zone's ZONE or NAME; when given it chooses the row
#pragma once

#include <string>
#include <vector>

#include "geodesy/map_projection.h"

namespace tv {

constexpr const char* kStatePlaneDialog =
    "State Plane Coordinate System (Transverse Mercator, NAD83)";
constexpr const char* kStatePlaneTableName = "SPCS_TM_83.dbf";

// The table's path (the user's copy first), empty when there is none.
std::string StatePlaneTablePath();
// Every row whose five numbers read; false with a reason when the table is
// not usable.
bool LoadStatePlaneZones(const std::string& path, std::vector<tStatePlaneZone>& zones,
                         std::string& why);
// By ZONE or by NAME, case-blind; false when no zone matches.
bool FindStatePlaneZone(const std::vector<tStatePlaneZone>& zones, const std::string& key,
                        tStatePlaneZone& zone);
// Shows the picker; false when the table is missing or nothing was chosen.
bool PickStatePlaneZone(tStatePlaneZone& zone);
// The five values of a chosen zone, one log line each.
void LogZoneValues(const tStatePlaneZone& zone);

}  // namespace tv
