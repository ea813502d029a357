// The UTM frame a writer puts a DEM on the spherical datum in. Such a DEM
// has no UTM zone or ellipsoid of its own (its own conversion is a local
// spherical transverse Mercator), so a UTM output of it needs a zone,
// hemisphere and datum chosen for the export.
#pragma once

#include <string>

#include "geodesy/datum.h"

namespace tv {

class tDEMDataSet;

struct tUTMFrame {
  tDatumRecord datum;  // ellipsoid and zone the UTM positions are on
  char hemisphere = 'N';
};

// Whether a UTM output of `dem` needs a frame of its own (the DEM is on the
// spherical datum).
bool NeedsUTMFrame(const tDEMDataSet& dem);

// How many UTM zones the DEM's longitudes cross (1 or more, across the date
// line too).
int UTMZonesSpanned(const tDEMDataSet& dem);

// The frame proposed for `dem`: the zone of its centre, the hemisphere of
// its south-west corner, and `datumCode` (WGS84 unless told).
tUTMFrame DefaultUTMFrame(const tDEMDataSet& dem, const std::string& datumCode = "WGS84");
// The same frame with a zone, hemisphere and datum chosen by the user.
tUTMFrame UTMFrameOf(char hemisphere, int zone, const std::string& datumCode);

}  // namespace tv
