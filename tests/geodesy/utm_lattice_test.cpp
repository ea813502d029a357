// The lattice form of the UTM forward way gives every point bit for bit as
// the point-by-point conversion does, on each ellipsoid and hemisphere, at
// the zone's edges and across the 180 degree meridian.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "geodesy/datum.h"
#include "geodesy/utm_lattice.h"
#include "geodesy_test_support.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(UTMLatticeForward, EveryPointAsTheSingleConversionGivesIt) {
  tvtest::UseShippedTables();
  struct Case {
    const char* datum;
    int zone;
    double south, west;  // degrees: the lattice's corner
  };
  const Case cases[] = {{"WGS84", 11, 36.0, -120.0},  {"WGS84", 33, -34.5, 12.1},
                        {"NAD27", 18, 40.0, -78.2},   {"WGS84", 60, -0.3, 179.4},
                        {"WGS84", 1, 71.9, -180.0},   {"WGS84", 31, -89.9, 0.0}};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(0, 1e-3);
  for (const Case& c : cases) {
    const tv::tDatumRecord r = tvtest::Datum(c.datum, c.zone);
    const tv::tUTMLatticeForward lattice(r);
    const double step = 1.0 / 3600 + jitter(random);
    int differing = 0;
    for (int j = 0; j < 40; ++j) {
      const double lon = c.west + j * 0.05 * step * 3600 / 10;
      const tv::tUTMLatticeForward::tLongitudeTerms lonTerms = lattice.Longitude(lon);
      for (int i = 0; i < 40; ++i) {
        const double lat = c.south + i * step;
        const tv::tEastNorthM single = tv::LatLongToUTM(r, {lat, lon});
        const tv::tEastNorthM fromTerms = lattice.Forward(lattice.Latitude(lat), lonTerms);
        if (!SameBits(single.eastingM, fromTerms.eastingM) || !SameBits(single.northingM, fromTerms.northingM))
          ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << c.datum << " zone " << c.zone;
  }
}

}  // namespace
