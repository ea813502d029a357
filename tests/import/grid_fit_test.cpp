/*
 * Checks the arithmetic that decides whether a file is long enough for the grid its header states.
 * CheckGridFit is driven first with bare numbers, to tell a file that is merely short from a grid
 * whose size cannot be counted in 64 bits. GridFitsFile then turns the same kind of comparison
 * into a refusal text, shaped by the wording and subject the caller passes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "import/grid_fit.h"

namespace {

using tv::tGridBytes;
using tv::tGridFitRule;

TEST(GridFit, FileSizesAgainstStatedGrids) {
  struct Case {
    const char* what;
    tGridBytes grid;
    long long fileBytes;
    tGridFitRule rule;
    bool fits, impossible;
  };
  // Each product needs its own overflow check: 3037000499 squared still fits in 64 bits and passes
  // the limit at the factor 4. 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so a size taken
  // in int would let any file pass; the true need is 8589934592 bytes, one more than the file has.
  const Case cases[] = {
      {"exactly the grid and header", {1201, 1201, 2, 256}, 256 + 1201LL * 1201 * 2, tGridFitRule::AtLeast, true, false},
      {"one byte short", {1201, 1201, 2, 256}, 256 + 1201LL * 1201 * 2 - 1, tGridFitRule::AtLeast, false, false},
      {"trailing bytes allowed", {10, 20, 4, 0}, 801, tGridFitRule::AtLeast, true, false},
      {"trailing bytes refused", {10, 20, 4, 0}, 801, tGridFitRule::Exactly, false, false},
      {"exact size", {10, 20, 4, 0}, 800, tGridFitRule::Exactly, true, false},
      {"header larger than the file", {2, 2, 2, 4096}, 4000, tGridFitRule::AtLeast, false, false},
      {"cols x rows overflows", {LLONG_MAX / 2, 3, 1, 0}, LLONG_MAX, tGridFitRule::AtLeast, false, true},
      {"x bytes per cell overflows", {3'037'000'499LL, 3'037'000'499LL, 4, 0}, LLONG_MAX, tGridFitRule::AtLeast,
       false, true},
      {"header pushes past 64 bits", {1LL << 31, 1LL << 31, 1LL << 1, LLONG_MAX - 5}, LLONG_MAX,
       tGridFitRule::AtLeast, false, true},
      {"32-bit counts whose product wraps in int", {65536, 65536, 2, 0}, 8'589'934'591LL, tGridFitRule::AtLeast,
       false, false},
      {"negative count", {-2, 100, 2, 0}, 1000, tGridFitRule::AtLeast, false, true},
  };
  for (const Case& c : cases) {
    const tv::tGridFit fit = tv::CheckGridFit(c.grid, c.fileBytes, c.rule);
    EXPECT_EQ(fit.fits, c.fits) << c.what;
    EXPECT_EQ(fit.impossible, c.impossible) << c.what;
    // For the overflowing grids the expected product below would itself overflow long long, which
    // is undefined, so the size is compared just for possible ones.
    if (!c.impossible) {
      EXPECT_EQ(fit.neededBytes, c.grid.headerBytes + c.grid.cols * c.grid.rows * c.grid.bytesPerCell) << c.what;
    }
  }
}

TEST(GridFit, RefusalKeepsEachReadersWording) {
  const tGridBytes grid{3, 2, 4, 10};  // needs 34 bytes
  struct Case {
    tv::tGridFitWording wording;
    const char* subject;
    std::string want;
  };
  const Case cases[] = {
      {tv::tGridFitWording::HeaderNeeds, "BT file", "BT file holds 33 bytes, its header needs 34"},
      {tv::tGridFitWording::HoldsOf, "The data file", "The data file holds 33 of 34 bytes"},
      {tv::tGridFitWording::BytesOf, "file", "file holds 33 bytes of 34"},
      {tv::tGridFitWording::NotTheDescribed, "BC grid data a.grd",
       "BC grid data a.grd holds 33 bytes, not the 34 its description gives"},
      {tv::tGridFitWording::NotTheProduct, "File", "File holds 33 bytes, not 3 x 2 x 4 = 34"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(tv::GridFitsFile(grid, 33, tGridFitRule::AtLeast, c.wording, c.subject, why));
    EXPECT_EQ(why, c.want);
    EXPECT_TRUE(tv::GridFitsFile(grid, 34, tGridFitRule::AtLeast, c.wording, c.subject, why));
  }
  // A grid no file holds still says how many bytes it would take.
  std::string why;
  EXPECT_FALSE(tv::GridFitsFile({1LL << 40, 1LL << 40, 2, 0}, 1000, tGridFitRule::AtLeast,
                                tv::tGridFitWording::HeaderNeeds, "ERDAS file", why));
  // 2^40 x 2^40 x 2 is 2^81, so this number cannot come out of 64-bit arithmetic.
  EXPECT_EQ(why, "ERDAS file holds 1000 bytes, its header needs 2417851639229258349412352");
}

}  // namespace
