// The British National Grid as the NTF tiles need it: the letter scheme of
// grid references and the transverse Mercator on the Airy 1830 ellipsoid.
// Kept behind these two functions so that a fuller projection can take their
// place without touching the reader.
#pragma once

#include <memory>
#include <string>

#include "core/dem_projection.h"

namespace tv {

// "SU12" → south-west corner (410000, 120000) of its 10 km square; a 10 m
// tile's quadrant ("SU12NE") adds 5000 m east for NE/SE and north for
// NE/NW. False when the text is not such a reference.
bool DecodeNationalGridReference(const std::string& ref, double& easting, double& northing);

// OSGB36 latitude/longitude <-> National Grid metres.
std::unique_ptr<tDEMProjectionBase> MakeNationalGridProjection();

}  // namespace tv
