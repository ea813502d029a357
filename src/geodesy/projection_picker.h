// The "Select Map Projection Parameters" dialog over a copy of a projection
// record. It runs through tv::RunDialog under kProjectionPickerDialog with
// these text fields (angles in decimal degrees):
//   "Projection"                the type number, 0 to 20 (10 and 12 refused)
//   "Central parallel", "Central meridian",
//   "Higher standard parallel", "Lower standard parallel"
//   "UTM Zone"                  1 to 60; a changed zone sets the meridian
//   "NW lat", "NW long"         the map's north-west corner
//   "Datum"                     an ellipsoid name, "NAD27" ... "Mars"
//   "Width of map: (km):"       0.64 / R
//   "Grid size", "Grid steps", "Grid" (Dots, Crosses, Lines, None)
//   "Outline", "Labels"         file names
//   "Vector controls"           "1" when the grid and file controls are on
// Choosing another type loads its preset first; the fields the user changed
// then apply over it.
#pragma once

#include <string>
#include <vector>

#include "geodesy/map_projection.h"
#include "shell/session.h"

namespace tv {

constexpr const char* kProjectionPickerDialog = "Select Map Projection Parameters";

// On OK the edited copy replaces p.rec and the limits shown are recomputed;
// the caller sets the projection up again. A refused entry (a number that
// does not read, parallels symmetric about the equator) is shown and gives
// false with the record unchanged.
bool PickMapProjection(tMapProjection& p, bool vectorControls);

// The parts, for the window and the tests.
std::vector<DialogField> ProjectionPickerFields(const tProjectionRecord& r, bool vectorControls);
// Fields back into `r`; `initial` are the fields as the dialog was opened.
bool ReadProjectionPickerFields(const std::vector<DialogField>& fields,
                                const std::vector<DialogField>& initial, tProjectionRecord& r,
                                std::string& why);
// The preset choosing `type` loads (UTM: the settings' default zone, the
// corner at 41 N two degrees west of its meridian).
void ApplyProjectionPreset(tProjectionRecord& r, int type);
// The name the type list shows: " (broken)" and " (not yet supported)" marks.
std::string ProjectionPickerName(int type);
bool ProjectionTypeSelectable(int type);
// Which controls a type enables.
bool CentralParallelEnabled(int type);
bool CentralMeridianEnabled(int type);
bool StandardParallelsEnabled(int type);

}  // namespace tv
