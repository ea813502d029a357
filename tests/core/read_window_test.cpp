// The kept cells of a read window: a window of cells, a box of cell
// centres, a thinning keeping the middle cell of each block, and the
// refusals (outside the file, an empty box, a box on a projected grid, a
// kept grid still too large).
#include <gtest/gtest.h>

#include "core/read_window.h"
#include "shell/batch_session.h"
#include "shell/session.h"

namespace {

using tv::tReadWindow;

// 100 x 60 cells of 1" from 10.5" east and 45.5" north of (0, 45) degrees
// as cell centres: the north-west centre at 10.5" east, 45.5" + 59" north.
tv::tFileGridFrame Frame(bool geographic = true) {
  tv::tFileGridFrame f;
  f.cols = 100, f.rows = 60;
  f.dx = f.dy = 1 / 3600.0;
  f.westCentre = 10.5 / 3600;
  f.northCentre = 45 + (45.5 + 59) / 3600;
  f.geographic = geographic;
  return f;
}

TEST(ReadWindow, KeptCellsOfEachPart) {
  struct Case {
    const char* what;
    tReadWindow w;
    long long col0, row0, cols, rows;
    int step;
  };
  tReadWindow cells;
  cells.part = tReadWindow::tPart::Cells;
  cells.left = 3, cells.top = 4, cells.cols = 10, cells.rows = 20;
  tReadWindow box;  // edges on cell edges: 20" to 30" east, 50" to 60" north of 45 degrees
  box.part = tReadWindow::tPart::Box;
  box.westDeg = 20 / 3600.0, box.eastDeg = 30 / 3600.0;
  box.southDeg = 45 + 50 / 3600.0, box.northDeg = 45 + 60 / 3600.0;
  tReadWindow thin3;
  thin3.thin = 3;
  tReadWindow thinnedCells = cells;
  thinnedCells.thin = 2;
  const Case cases[] = {
      {"whole", tReadWindow{}, 0, 0, 100, 60, 1},
      {"cells", cells, 3, 4, 10, 20, 1},
      // Centres at 20.5" .. 29.5" east: columns 10..19; 50.5" .. 59.5"
      // north: rows from the north 45..54.
      {"box", box, 10, 45, 10, 10, 1},
      {"thin 3", thin3, 1, 1, 33, 20, 3},
      {"cells thinned by 2", thinnedCells, 4, 5, 5, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::tKeptCells k;
    std::string why;
    ASSERT_TRUE(tv::ResolveReadWindow(c.w, Frame(), k, why)) << why;
    EXPECT_EQ(k.col0, c.col0);
    EXPECT_EQ(k.row0, c.row0);
    EXPECT_EQ(k.cols, c.cols);
    EXPECT_EQ(k.rows, c.rows);
    EXPECT_EQ(k.step, c.step);
    // The last kept cell lies inside the file.
    EXPECT_LT(k.FileCol(k.cols - 1), 100);
    EXPECT_LT(k.FileRow(k.rows - 1), 60);
  }
}

TEST(ReadWindow, KeptGridPlacement) {
  tReadWindow thin;
  thin.thin = 2;
  tv::tKeptCells k;
  std::string why;
  const tv::tFileGridFrame f = Frame();
  ASSERT_TRUE(tv::ResolveReadWindow(thin, f, k, why)) << why;
  EXPECT_NEAR(k.WestCentre(f) * 3600, 11.5, 1e-9);
  EXPECT_NEAR((k.NorthCentre(f) - 45) * 3600, 103.5, 1e-9);
  EXPECT_NEAR((k.SouthCentre(f) - 45) * 3600, 103.5 - 29 * 2, 1e-9);
  EXPECT_NEAR(k.Dx(f) * 3600, 2, 1e-12);
}

TEST(ReadWindow, Refusals) {
  struct Case {
    const char* what;
    tReadWindow w;
    bool geographic;
  };
  tReadWindow outside;
  outside.part = tReadWindow::tPart::Cells;
  outside.left = 95, outside.top = 0, outside.cols = 10, outside.rows = 10;
  tReadWindow emptyBox;
  emptyBox.part = tReadWindow::tPart::Box;
  emptyBox.westDeg = 1, emptyBox.eastDeg = 2, emptyBox.southDeg = 45, emptyBox.northDeg = 46;
  tReadWindow box = emptyBox;
  box.westDeg = 0, box.eastDeg = 1;
  tReadWindow zero;
  zero.thin = 0;
  const Case cases[] = {
      {"window leaves the file", outside, true},
      {"box holds no centre", emptyBox, true},
      {"box on a projected grid", box, false},
      {"thinning below 1", zero, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::tKeptCells k;
    std::string why;
    EXPECT_FALSE(tv::ResolveReadWindow(c.w, Frame(c.geographic), k, why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(ReadWindow, TooLargeAsksAndChecksTheKeptGrid) {
  tv::BatchSession session;
  session.SetQuiet(true);
  session.SetEchoMessages(false);
  tv::SessionServices* previous = tv::SetSession(&session);
  tv::tKeptCells k;
  std::string why;
  // 100 x 60 against a limit of 40: unanswered, the question is raised.
  EXPECT_THROW(tv::ChooseKeptCells(tReadWindow{}, Frame(), 40, 40, k, why), tv::UnansweredQuestion);
  // A thinning by 2 leaves 50 columns: still too large.
  session.SetAnswer(std::string(tv::kTooLargeDialog) + "." + tv::kTooLargeChoiceField, tv::kTooLargeChoiceThin);
  session.SetAnswer(std::string(tv::kTooLargeDialog) + "." + tv::kTooLargeFactorField, "2");
  EXPECT_FALSE(tv::ChooseKeptCells(tReadWindow{}, Frame(), 40, 40, k, why));
  EXPECT_NE(why.find("too large"), std::string::npos) << why;
  session.SetAnswer(std::string(tv::kTooLargeDialog) + "." + tv::kTooLargeFactorField, "3");
  ASSERT_TRUE(tv::ChooseKeptCells(tReadWindow{}, Frame(), 40, 40, k, why)) << why;
  EXPECT_EQ(k.cols, 33);
  EXPECT_EQ(k.rows, 20);
  tv::SetSession(previous);
}

}  // namespace
