// A position on a DEM's grid: the column coordinate grows east from 0 at the
// west edge, the row coordinate north from 0 at the south edge; both may be
// fractional or lie off the grid.
#pragma once

namespace tv {

struct tGridPoint {
  double column = 0;
  double row = 0;
};

}  // namespace tv
