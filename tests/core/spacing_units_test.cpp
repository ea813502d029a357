// Which unit a spacing is stored in, and how float elevations are stored.
#include <gtest/gtest.h>

#include <cmath>

#include "core/dem_header.h"
#include "core/height_scale.h"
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
      {27.432, 27.432, false, true, true, tv::kXYFeet, 90, 90},     // 90 ft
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
  // The spacing alone would fit whole arc-seconds. The corner passed in the last two arguments is
  // what pushes the choice to tenths.
  const tv::tSpacingChoice s = tv::ChooseSpacingUnits(sec, sec, true, 10, 10, -77 + 0.5 * sec, 38);
  EXPECT_EQ(s.xyUnits, tv::kXYTenthArcSec);
  std::int32_t x = 0;
  ASSERT_TRUE(tv::CornerInUnits(-77 + 0.5 * sec, s, x));
  // One degree is 36000 tenths of a second, so the corner is -2772000 + 5 = -2771995.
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
  tv::tHeightScale z = tv::ChooseHeightScale(0, 250);
  EXPECT_EQ(z.factor, 100);
  EXPECT_EQ(z.zUnits, 9);
  z = tv::ChooseHeightScale(0, 320);
  EXPECT_EQ(z.factor, 10);
  EXPECT_EQ(z.zUnits, 5);
  z = tv::ChooseHeightScale(0, 10994);
  EXPECT_EQ(z.factor, 1);
  EXPECT_EQ(z.zUnits, 0);
}

}  // namespace

namespace {

// A real BT file's cells, 20.14 by 27.25 m: no unit holds both, and the
// nearest storable spacing (20 by 27 m) moves the far corner by metres.
TEST(SpacingUnits, SpacingNoUnitHoldsFollowsThePolicy) {
  struct Case {
    tv::SpacingPolicy policy;
    bool ok, resample;
    const char* says;
  };
  const Case cases[] = {
      {tv::SpacingPolicy::Refuse, false, false, "--resample"},
      {tv::SpacingPolicy::Round, true, false, "the east edge moves 13.86 m west, the north edge 12.5 m south"},
      {tv::SpacingPolicy::Resample, true, true, "resampled onto a 20 by 27 m lattice"},
  };
  for (const Case& c : cases) {
    const RoundSpacing policy(c.policy);
    const tv::tSpacingChoice s = tv::ChooseSpacingUnits(20.14, 27.25, false, 100, 51, 500000, 4000000);
    SCOPED_TRACE(s.failure + s.note);
    ASSERT_EQ(s.ok, c.ok);
    EXPECT_NE((s.failure + s.note).find(c.says), std::string::npos);
    if (!c.ok) {
      EXPECT_NE(s.failure.find("--round-spacing"), std::string::npos);
      continue;
    }
    EXPECT_FALSE(s.exact);
    EXPECT_EQ(s.resample, c.resample);
    EXPECT_EQ(s.xyUnits, tv::kXYMeters);
    EXPECT_EQ(s.spacingX, 20);
    EXPECT_EQ(s.spacingY, 27);
    if (c.resample) {
      EXPECT_DOUBLE_EQ(s.sourceX, 20.14);
      EXPECT_DOUBLE_EQ(s.sourceY, 27.25);
    }
  }
  // Within a tenth of a cell at the far edge the rounding is kept whatever
  // the policy, and said: three cells of 20.14 m move 8 cm.
  const RoundSpacing refuse(tv::SpacingPolicy::Refuse);
  const tv::tSpacingChoice near = tv::ChooseSpacingUnits(20.14, 20.14, false, 3, 3);
  ASSERT_TRUE(near.ok) << near.failure;
  EXPECT_FALSE(near.exact);
  EXPECT_EQ(near.xyUnits, tv::kXYDecimetres);
  EXPECT_NE(near.note.find("moves 0.08 m west"), std::string::npos) << near.note;
}

TEST(SpacingUnits, ProjectedCornersKeepTheirFractionOfAMetre) {
  struct Case {
    double spacing, cornerX, cornerY;
    int cornerUnits;
  };
  const Case cases[] = {
      {30, 500000, 4000000, tv::kCornerMetres},
      {1, 500000.7, 4000000.7, tv::kCornerDecimetres},   // 1 m lidar, centres at x.7
      {0.5, 500000.25, 4000000.75, tv::kCornerCentimetres},
      {0.25, 500000.12, 4000000.13, tv::kCornerCentimetres},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spacing << " m at " << c.cornerX);
    const tv::tSpacingChoice s = tv::ChooseSpacingUnits(c.spacing, c.spacing, false, 100, 100, c.cornerX, c.cornerY);
    ASSERT_TRUE(s.ok) << s.failure;
    tv::tDEMHeader h = tv::NewDEMHeader();
    ASSERT_TRUE(tv::ApplySpacingChoice(h, s, c.cornerX, c.cornerY));
    EXPECT_EQ(h.CornerUnits, c.cornerUnits);
    EXPECT_NEAR(tv::CornerEastingM(h), c.cornerX, 0.005);
    EXPECT_NEAR(tv::CornerNorthingM(h), c.cornerY, 0.005);
    EXPECT_DOUBLE_EQ(h.SpacingX * tv::XYUnitMetreFactor(h.XYUnits), c.spacing);
  }
}

TEST(SpacingUnits, GeographicCornerStoredAsFloatStillFindsItsUnit) {
  // A 3" grid whose corner sits on a half second, as a 32-bit float holds it.
  const double sec = 1.0 / 3600;
  const float west = float(-77 + 1.5 * sec), south = float(38 - 19.5 * sec);
  const tv::tSpacingChoice s = tv::ChooseSpacingUnits(3 * sec, 3 * sec, true, 10, 10, west, south);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.xyUnits, tv::kXYTenthArcSec);
  std::int32_t x = 0;
  ASSERT_TRUE(tv::CornerInUnits(west, s, x));
  EXPECT_EQ(x, -77 * 36000 + 15);
}

}  // namespace
