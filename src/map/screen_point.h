// A position on a map bitmap in pixels, possibly fractional: x grows east
// from the bitmap's left edge (margin included), y south from its top row.
#pragma once

namespace tv {

struct tScreenPoint {
  double x = 0, y = 0;  // pixels
};

}  // namespace tv
