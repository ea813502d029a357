// Feeds arbitrary bytes to the projection-file loader: a refused file leaves
// the projection as it was; an accepted one is set up and must project and
// invert without crashing, whatever its numbers.
#include "fuzz_support.h"
#include "geodesy/map_projection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tvfuzz::SilentSession session;
  tvfuzz::InstallOnce(session);
  std::string path = tvfuzz::WriteInput("map.prj", data, size);
  if (path.empty()) return 0;
  tv::tMapProjection p;
  p.SetUp(640, 480);
  if (p.LoadFromFile(path)) {
    double h = 1, k = 1;
    bool az;
    const tv::tEastNorthM plane = p.Forward({0.7, 0.3}, true).value_or(
        tv::tEastNorthM{tv::kHiddenCoordinate, tv::kHiddenCoordinate});
    p.Inverse(plane);
    p.Inverse({1000, -2000});
    p.PointScale(40, 10, h, k, az);
    p.DistanceKm({0.2, 0.1}, {0.4, 0.3});
  }
  return 0;
}
