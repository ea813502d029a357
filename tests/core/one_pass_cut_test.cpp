// Thin and subset fill their columns side by side and tally the extremes
// as they go: the grid and header must be the ones a plain copy followed by
// a full extremes pass gives, whatever the number of threads.
#include <string>

#include "core/grid_ops.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "shell/settings.h"
#include "core_test_support.h"
#include "shell/worker_pool.h"

namespace {

using tv::tDEMDataSet;
constexpr std::int16_t M = tv::kMissingElev;

class OnePassCut : public tvtest::CoreTest {
protected:
  void TearDown() override {
    tv::SetPoolThreadLimit(0);
    tvtest::CoreTest::TearDown();
  }
};

// Heights with holes, and one column wholly missing, so that the extremes
// depend on where the holes are.
std::int16_t Height(int c, int r) {
  if (c == 7 || (c * 13 + r * 7) % 29 == 0) return M;
  return std::int16_t((c * 131 + r * r * 17) % 9000 - 2500);
}

// The expected result: each kept cell copied, then the extremes over the
// whole new grid.
void Reference(const tDEMDataSet& src, int firstCol, int firstRow, int step, tDEMDataSet& out) {
  for (int c = 0; c < out.DEMHeader.ColCount; ++c)
    for (int r = 0; r < out.DEMHeader.RowCount; ++r)
      out.SetZ(c, r, src.Z(firstCol + c * step, firstRow + r * step));
  out.ComputeElevExtremes();
}

void ExpectSame(const tDEMDataSet& got, const tDEMDataSet& want, const std::string& what) {
  EXPECT_EQ(got.DEMHeader.ElevMax, want.DEMHeader.ElevMax) << what;
  EXPECT_EQ(got.DEMHeader.ElevMin, want.DEMHeader.ElevMin) << what;
  int differing = 0;
  for (int c = 0; c < want.DEMHeader.ColCount; ++c)
    for (int r = 0; r < want.DEMHeader.RowCount; ++r) differing += got.Z(c, r) != want.Z(c, r);
  EXPECT_EQ(differing, 0) << what;
}

TEST_F(OnePassCut, ThinAndSubsetMatchACopyAndAFullExtremesPass) {
  auto src = tvtest::MakeGrid(1203, 517, Height);
  for (const int threads : {1, 3, 0}) {
    tv::SetPoolThreadLimit(threads);
    const std::string label = " threads " + std::to_string(threads);
    for (const int factor : {1, 2, 5}) {
      tDEMDataSet thin;
      ASSERT_EQ(tv::ThinInto(*src, thin, factor), tv::tThinResult::Done);
      tDEMDataSet want;
      want.DEMHeader = thin.DEMHeader;
      ASSERT_TRUE(want.AllocateGrid());
      Reference(*src, 0, 0, factor, want);
      ExpectSame(thin, want, "thin by " + std::to_string(factor) + label);
    }
    for (const tv::tGridBox box : {tv::tGridBox{0, 1202, 0, 516}, tv::tGridBox{5, 9, 3, 400},
                                   tv::tGridBox{600, 1100, 100, 101}, tv::tGridBox{7, 7, 0, 516}}) {
      tDEMDataSet sub;
      ASSERT_TRUE(tv::CutSubset(*src, box, sub));
      tDEMDataSet want;
      want.DEMHeader = sub.DEMHeader;
      ASSERT_TRUE(want.AllocateGrid());
      Reference(*src, box.firstCol, box.firstRow, 1, want);
      ExpectSame(sub, want, "subset from column " + std::to_string(box.firstCol) + label);
    }
  }
}

}  // namespace

namespace {

// A merge that sets missing cells to sea level counts them as it replaces
// them: the report's count is the number of holes the inputs left, and no
// missing cell remains; with the setting off the holes stay and are counted
// by the fill instead.
class OnePassMerge : public OnePassCut {};

TEST_F(OnePassMerge, SeaLevelCountIsTheNumberOfHolesLeft) {
  auto holes = [](int c, int r) -> std::int16_t { return (c * 3 + r) % 11 == 0 ? M : std::int16_t(50 + c + r); };
  const int cols = 300, rows = 40;
  auto grid = tvtest::MakeGrid(cols, rows, holes);
  grid->SetUpGeometry();
  long holeCount = 0;
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) holeCount += holes(c, r) == M;
  std::string path = dir.File("holes.dem");
  ASSERT_TRUE(tv::WriteDEMFile(*grid, path, true));
  for (const int threads : {1, 0}) {
    tv::SetPoolThreadLimit(threads);
    tv::Settings().MissingToSeaLevel = true;
    tv::Settings().AutoFillHolesOnMerge = true;
    tv::tMergeReport report;
    const int slot = tv::MergeDEMs({path}, true, false, report);
    ASSERT_GT(slot, 0);
    const tDEMDataSet& m = *tv::OpenDEMs(slot);
    EXPECT_EQ(report.setToSeaLevel, holeCount) << "threads " << threads;
    EXPECT_EQ(report.filledFromNeighbours, 0) << "threads " << threads;
    int zeros = 0, missing = 0;
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) {
        zeros += m.Z(c, r) == 0;
        missing += m.Z(c, r) == M;
      }
    EXPECT_EQ(zeros, holeCount);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(m.DEMHeader.ElevMin, 0);
    tv::CloseAllDEMs();
  }
}

}  // namespace
