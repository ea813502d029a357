// The set-up every reader of a geographic (lat/long-based) grid ends with:
// grid kind, metres, the UTM zone of its longitude and the extents.
#pragma once

namespace tv {

class tDEMDataSet;

// GridKind 1, ZUnits 0 (Meters), UTMZone of SWLong + 0.05, UnitsPerDegree
// from an angular XYUnits code (unchanged for other codes), and LatExtent /
// LongExtent from the counts and steps. SWLat and SWLong must be set.
void SetGeographicGrid(tDEMDataSet& dem);

}  // namespace tv
