// The UTM frame a writer puts a DEM on the spherical datum in. Such a DEM
// has no UTM zone or ellipsoid of its own (its own conversion is a local
// spherical transverse Mercator), so a UTM output of it needs a zone,
// hemisphere and datum chosen for the export.
#pragma once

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

// Asks whether a DEM spanning several zones may be written in one, then
// lets the user confirm the zone of its centre, the hemisphere of its
// south-west corner and WGS84 ("Pick Projection Parameters"). False when
// the user refuses; `frame` is then unchanged.
bool AskUTMFrame(const tDEMDataSet& dem, tUTMFrame& frame);

}  // namespace tv
