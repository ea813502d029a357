// Which unit a spacing is stored in, and how float elevations are stored.
#include <gtest/gtest.h>

#include <cmath>

#include "core/dem_header.h"
#include "core/spacing_units.h"
#include "shell/flags.h"

namespace {

// Keeps the cells at the nearest storable spacing, as --round-spacing does.
struct RoundSpacing {
  tv::SpacingPolicy old = tv::Flags().spacing;
  explicit RoundSpacing(tv::SpacingPolicy p = tv::SpacingPolicy::Round) { tv::Flags().spacing = p; }
  ~RoundSpacing() { tv::Flags().spacing = old; }
};

TEST(SpacingUnits, ExactUnitFirstThenNearestInFinestThenRefused) {
  const RoundSpacing round;
  struct Case {
    double dx, dy;
    bool geographic;
    bool ok, exact;
    int units, sx, sy;
  };
  const double sec = 1.0 / 3600;
  const Case cases[] = {
      {30, 30, false, true, true, tv::kXYMeters, 30, 30},
      {1000, 1000, false, true, true, tv::kXY10m, 100, 100},       // not 1000 m in a byte
      {2500, 5000, false, true, true, tv::kXY100m, 25, 50},
      {90000, 90000, false, true, true, tv::kXYKilometres, 90, 90},
      {1.4, 1.4, false, true, true, tv::kXYDecimetres, 14, 14},
      {20.14, 20.14, false, true, false, tv::kXYDecimetres, 201, 201},  // nearest: moves the far edge
      {0.04, 0.04, false, true, true, tv::kXYCentimetres, 4, 4},
      {0.25, 0.25, false, true, true, tv::kXYCentimetres, 25, 25},  // lidar
      {0.004, 0.004, false, false, false, 0, 0, 0},                // rounds to 0 cm: no unit
      {300000, 300000, false, false, false, 0, 0, 0},              // past 255 km
      {3 * sec, 3 * sec, true, true, true, tv::kXYArcSeconds, 3, 3},
      {0.000833333333 , 0.000833333333, true, true, true, tv::kXYArcSeconds, 3, 3},
      {1.0 / 60, 1.0 / 60, true, true, true, tv::kXYArcSeconds, 60, 60},
      {0.25, 0.25, true, true, true, tv::kXYArcMinutes, 15, 15},
      {1, 1, true, true, true, tv::kXYArcMinutes, 60, 60},
      {0.5 * sec, 0.5 * sec, true, true, true, tv::kXYTenthArcSec, 5, 5},
      {0.37 * sec, 0.37 * sec, true, true, true, tv::kXYHundredthArcSec, 37, 37},
      {sec / 3, sec / 3, true, true, true, tv::kXYEighteenthArcSec, 6, 6},  // 1/3" national tiles
      {sec / 9, sec / 9, true, true, true, tv::kXYEighteenthArcSec, 2, 2},  // 1/9"
      {5, 5, true, false, false, 0, 0, 0},                         // 300 minutes
      {0, 30, false, false, false, 0, 0, 0},
      {NAN, 30, false, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " x " << c.dy << (c.geographic ? " deg" : " m"));
    const tv::tSpacingChoice s = tv::ChooseSpacingUnits(c.dx, c.dy, c.geographic, 101, 51);
    ASSERT_EQ(s.ok, c.ok) << s.failure;
    if (!c.ok) {
      EXPECT_FALSE(s.failure.empty());
      continue;
    }
    EXPECT_EQ(s.exact, c.exact);
    EXPECT_EQ(s.xyUnits, c.units);
    EXPECT_EQ(s.spacingX, c.sx);
    EXPECT_EQ(s.spacingY, c.sy);
    EXPECT_EQ(s.note.empty(), c.exact);
  }
  // The rounded BT spacing says how far the east edge moves: 100 x 0.04 m.
  EXPECT_NE(tv::ChooseSpacingUnits(20.14, 20.14, false, 101, 51).note.find("east edge moves 4 m west, the north edge 2 m south"),
            std::string::npos);
}

TEST(SpacingUnits, CornerHeldExactlyWhenAUnitAllows) {
  // 1 s spacing with a corner on a half second: tenths hold both.
  const double sec = 1.0 / 3600;
  const tv::tSpacingChoice s = tv::ChooseSpacingUnits(sec, sec, true, 10, 10, -77 + 0.5 * sec, 38);
  EXPECT_EQ(s.xyUnits, tv::kXYTenthArcSec);
  std::int32_t x = 0;
  ASSERT_TRUE(tv::CornerInUnits(-77 + 0.5 * sec, s, x));
  EXPECT_EQ(x, -77 * 36000 + 5);
}

TEST(ElevScaler, OutOfRangeNaNAndInfinityAreMissing) {
  tv::tElevScaler s(10);
  EXPECT_EQ(s.Store(12.34), 123);
  EXPECT_EQ(s.Store(-12.35), -124);
  EXPECT_EQ(s.Store(3276.5), 32765);
  EXPECT_EQ(s.Store(3276.6), tv::kMissingElev);
  EXPECT_EQ(s.Store(-3276.7), -32767);
  EXPECT_EQ(s.Store(-3276.8), tv::kMissingElev);
  EXPECT_EQ(s.Store(NAN), tv::kMissingElev);
  EXPECT_EQ(s.Store(INFINITY), tv::kMissingElev);
  EXPECT_EQ(s.OutOfRange(), 2);
  std::uint8_t z = 99;
  EXPECT_EQ(tv::FloatElevFactor(250, z), 100);
  EXPECT_EQ(z, 9);
  EXPECT_EQ(tv::FloatElevFactor(320, z), 10);
  EXPECT_EQ(z, 5);
  EXPECT_EQ(tv::FloatElevFactor(10994, z), 1);
  EXPECT_EQ(z, 0);
}

}  // namespace
