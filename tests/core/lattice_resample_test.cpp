// A grid whose spacing no unit holds, resampled onto the nearest lattice one
// does: same south-west point, same ground under every height.
#include <gtest/gtest.h>

#include <cmath>

#include "core/lattice_resample.h"
#include "core/spacing_units.h"
#include "core_test_support.h"

namespace {

using tvtest::CoreTest;

class LatticeResampleTest : public CoreTest {};

TEST_F(LatticeResampleTest, HeightsStayWhereTheyAreOnTheGround) {
  // Heights that grow by one decimetre per metre east and two per metre
  // north: bilinear interpolation keeps a plane exactly.
  const double sx = 20.14, sy = 27.25;
  auto dem = tvtest::MakeGrid(100, 51, [&](int c, int r) { return std::lround(c * sx * 0.1 + r * sy * 0.2); });
  ASSERT_TRUE(dem);
  dem->DEMHeader.DatumIndex = tv::kDatumWGS84;
  tv::Flags().spacing = tv::SpacingPolicy::Resample;
  const tv::tSpacingChoice s = tv::ChooseSpacingUnits(sx, sy, false, 100, 51, 500000, 4000000);
  tv::Flags().spacing = tv::SpacingPolicy::Ask;
  ASSERT_TRUE(s.resample);
  ASSERT_TRUE(tv::ApplySpacingChoice(dem->DEMHeader, s, 500000, 4000000));
  std::string why;
  ASSERT_TRUE(tv::ResampleIfChosen(*dem, s, why)) << why;
  const tv::tDEMHeader& h = dem->DEMHeader;
  // 99 cells of 20.14 m hold 99 whole steps of 20 m; 50 of 27.25 m, 50 of 27 m.
  EXPECT_EQ(h.ColCount, 100);
  EXPECT_EQ(h.RowCount, 51);
  EXPECT_EQ(h.SpacingX, 20);
  EXPECT_EQ(h.SpacingY, 27);
  for (int c : {0, 1, 37, 99})
    for (int r : {0, 3, 50}) {
      SCOPED_TRACE(testing::Message() << c << "," << r);
      EXPECT_NEAR(dem->Z(c, r), c * 20 * 0.1 + r * 27 * 0.2, 0.6);
    }
  dem->SetUpGeometry();
  const auto [e, n] = dem->GridToProjected({99, 50});
  EXPECT_DOUBLE_EQ(e, 500000 + 99 * 20);
  EXPECT_DOUBLE_EQ(n, 4000000 + 50 * 27);
}

TEST_F(LatticeResampleTest, HolesStayHolesAndAFinerLatticeTooLargeIsRefused) {
  auto dem = tvtest::MakeGrid(4, 4, [](int c, int r) { return c == 1 && r == 1 ? tv::kMissingElev : 100; });
  ASSERT_TRUE(dem);
  dem->DEMHeader.SpacingX = dem->DEMHeader.SpacingY = 20;
  std::string why;
  ASSERT_TRUE(tv::ResampleOntoStoredLattice(*dem, 20.4, 20.4, why)) << why;
  EXPECT_EQ(dem->Z(1, 1), tv::kMissingElev);
  EXPECT_EQ(dem->Z(0, 0), 100);
  EXPECT_EQ(dem->Z(3, 3), 100);

  auto wide = tvtest::MakeGrid(8000, 2, [](int, int) { return 1; });
  ASSERT_TRUE(wide);
  wide->DEMHeader.SpacingX = wide->DEMHeader.SpacingY = 1;
  EXPECT_FALSE(tv::ResampleOntoStoredLattice(*wide, 1.2, 1.2, why));
  EXPECT_NE(why.find("more than 8401"), std::string::npos) << why;
  EXPECT_EQ(wide->DEMHeader.ColCount, 8000);
}

}  // namespace

namespace {

using tvtest::CoreTest;

class SpacingQuestionTest : public CoreTest {};

// In the window the user is asked; the first choice (refuse) is the default.
TEST_F(SpacingQuestionTest, TheWindowAsksAndRefusingIsFirst) {
  tv::Flags().spacing = tv::SpacingPolicy::Ask;
  script.ExpectPick(tv::kSpacingQuestionPrompt, 1);
  EXPECT_FALSE(tv::ChooseSpacingUnits(20.14, 27.25, false, 100, 40).ok);
  script.ExpectPick(tv::kSpacingQuestionPrompt, 2);
  EXPECT_TRUE(tv::ChooseSpacingUnits(20.14, 27.25, false, 100, 40).resample);
  script.ExpectPick(tv::kSpacingQuestionPrompt, 3);
  const tv::tSpacingChoice kept = tv::ChooseSpacingUnits(20.14, 27.25, false, 100, 40);
  EXPECT_TRUE(kept.ok && !kept.resample && !kept.exact);
}

}  // namespace
