// Bringing longitudes and longitude differences into one turn. UTM zones
// meet at the 180° meridian, so every difference from a central meridian is
// taken the short way round.
#pragma once

#include <cmath>

namespace tv {

// Into [-180, 180); non-finite values pass through.
inline double WrapLongitude(double lon) {
  if (!std::isfinite(lon) || (lon >= -180 && lon < 180)) return lon;
  double w = std::fmod(lon + 180.0, 360.0);
  if (w < 0) w += 360.0;
  return w - 180.0;
}

// Into [-180, 180], keeping +180 as it is (texts show 180 E, not 180 W).
inline double WrapLongitudeKeep180(double lon) {
  if (!std::isfinite(lon) || (lon >= -180 && lon <= 180)) return lon;
  return WrapLongitude(lon);
}

}  // namespace tv
