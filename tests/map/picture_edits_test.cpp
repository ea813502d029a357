// The edits of a drawn map picture: grey, faded and cleared.
#include <gtest/gtest.h>

#include <vector>

#include "map/picture_edits.h"

namespace {

struct GreyCase {
  tv::tRGB colour;
  int grey;     // its luminance
  // Halves are dropped: luminance 255 gives 128 + 127 = 255, which still fits a byte, and
  // luminance 1 gives 128.
  int subdued;  // 128 + luminance / 2
};

// Luminance 0.3 R + 0.59 G + 0.11 B, rounded to the nearest whole number,
// a half to the even one (124.5 is 124).
const GreyCase kGreyCases[] = {
    {{0, 0, 0}, 0, 128},          {{255, 255, 255}, 255, 255}, {{255, 0, 0}, 76, 166},
    {{0, 255, 0}, 150, 203},      {{0, 0, 255}, 28, 142},      {{10, 20, 30}, 18, 137},
    {{200, 100, 50}, 124, 190},   {{1, 1, 1}, 1, 128},
};

// Column x holds the colour of case x, so a test finds the expected grey by column alone. The
// three equal rows show whether an edit reaches past the first row.
tv::tRGBImage PictureOfCases() {
  tv::tRGBImage picture(int(std::size(kGreyCases)), 3);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) picture.Set(x, y, kGreyCases[x].colour);
  return picture;
}

TEST(PictureEdits, GreyscaleGivesEveryPixelTheGreyOfItsLuminance) {
  tv::tRGBImage picture = PictureOfCases();
  tv::GreyscalePicture(picture);
  // The size is checked first because the loops below use the picture's width to index the case
  // table.
  ASSERT_EQ(picture.Width(), int(std::size(kGreyCases)));
  ASSERT_EQ(picture.Height(), 3);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint8_t g = std::uint8_t(kGreyCases[x].grey);
      EXPECT_EQ(picture.Get(x, y), (tv::tRGB{g, g, g})) << "column " << x << " row " << y;
    }
}

TEST(PictureEdits, SubduedPictureIsHalfwayFromItsGreyToWhite) {
  tv::tRGBImage picture = PictureOfCases();
  std::vector<double> reported;
  tv::SubduePicture(picture, [&](double f) { reported.push_back(f); });
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint8_t g = std::uint8_t(kGreyCases[x].subdued);
      EXPECT_EQ(picture.Get(x, y), (tv::tRGB{g, g, g})) << "column " << x << " row " << y;
    }
  // Must stop here when nothing was reported, as front() on an empty vector is undefined.
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.front(), 0.0);
  // Progress is the share of rows already done when a block starts, so it stays below 1.
  for (double f : reported) EXPECT_LT(f, 1.0);
}

TEST(PictureEdits, ProgressIsReportedEveryFiftyRowsOfATallPicture) {
  tv::tRGBImage picture(4, 200);
  std::vector<double> reported;
  tv::SubduePicture(picture, [&](double f) { reported.push_back(f); });
  // With 200 rows the reports come at rows 0, 50, 100 and 150, giving 0/200, 50/200 and so on.
  // These quarters are exact in binary, so comparing doubles for equality is sound.
  EXPECT_EQ(reported, (std::vector<double>{0.0, 0.25, 0.5, 0.75}));
}

TEST(PictureEdits, ClearLeavesAWhitePictureOfTheSameSize) {
  tv::tRGBImage picture = PictureOfCases();
  tv::ClearPicture(picture);
  ASSERT_EQ(picture.Width(), int(std::size(kGreyCases)));
  ASSERT_EQ(picture.Height(), 3);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) EXPECT_EQ(picture.Get(x, y), tv::kWhite);
}

// A default-constructed picture has no rows. The callback fails the test if it is called at all,
// so not even the initial 0.0 may be reported.
TEST(PictureEdits, EmptyPictureStaysEmpty) {
  tv::tRGBImage picture;
  tv::GreyscalePicture(picture);
  tv::SubduePicture(picture, [](double) { FAIL() << "no rows, no progress"; });
  tv::ClearPicture(picture);
  EXPECT_TRUE(picture.Empty());
}

}  // namespace
