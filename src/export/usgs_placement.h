// Where a USGS ASCII file places a DEM: the ground position of the south-west
// grid point and the horizontal datum that position is in, so that the datum
// code of record A always names the datum of the positions written.
#pragma once

#include <cstdint>

namespace tv {

class tDEMDataSet;
struct tDEMHeader;

// Horizontal datum codes of record A. Unnamed leaves the field blank (other
// readers then assume NAD27), so it is only written where no code fits.
enum class tUSGSDatum : int { Unnamed = 0, NAD27 = 1, WGS72 = 2, WGS84 = 3, NAD83 = 4, PuertoRico = 6 };

struct tUSGSPlacement {
  // South-west grid point: easting and northing in metres for a projected
  // grid, longitude and latitude in arc-seconds for a geographic one.
  double swX = 0, swY = 0;
  tUSGSDatum datum = tUSGSDatum::Unnamed;
  // The projected corner comes from the header as the file had it, in the
  // file's own datum, instead of the one the set-up moved.
  bool fromHeaderAsRead = false;
};

// The placement of a set-up dataset. A projected corner that the set-up
// moved into the working datum is rounded there and no longer lies on a
// multiple of the spacing; readers that put profiles on that lattice would
// move every post. Such a grid is written at the corner and in the datum the
// file had, when the header as read still describes the same grid.
tUSGSPlacement USGSPlacementOf(const tDEMDataSet& dem);

// The code of a DatumIndex; Unnamed for indices the format has no code for.
tUSGSDatum USGSDatumOfIndex(std::uint8_t datumIndex);

// Whether `asRead` describes the grid `h` holds: same kind, size, spacing,
// unit and zone. The corner and datum label are not compared.
bool SameGridLayout(const tDEMHeader& h, const tDEMHeader& asRead);

}  // namespace tv
