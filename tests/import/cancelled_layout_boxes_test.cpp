// A cancelled box of the fixed binary grid's layout stops the read with no
// message and the dataset untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "import/fixed_binary_reader.h"
#include "shell/prompts.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using Kind = tv::ScriptedSession::Kind;

// Each pass scripts a user who enters the boxes before one index and escapes the box at that
// index, so the six passes cancel each box once. With index 2, the column and row boxes are
// entered and the X spacing box is escaped.
TEST(FixedGridCancel, EachLayoutBoxStopsTheReadWithNothingRead) {
  tvtest::TempDir dir;
  const std::string path = dir.File("grid.bin");
  tvtest::WriteFile(path, std::string(3 * 2 * 4, '\0'));
  // The order is part of the test: it is the sequence in which the reader must ask, since the
  // entries before the cancelled one are scripted as answered first.
  const std::vector<const char*> boxes = {
      tv::kPromptFixedGridCols,     tv::kPromptFixedGridRows,    tv::kPromptFixedGridSpacingX,
      tv::kPromptFixedGridSpacingY, tv::kPromptFixedGridCornerX, tv::kPromptFixedGridCornerY};
  for (std::size_t cancelled = 0; cancelled < boxes.size(); ++cancelled) {
    SCOPED_TRACE(boxes[cancelled]);
    tv::ScriptedSession s;
    tv::ScopedSession use(s);
    s.ExpectYesNo(tv::kVurezoPrompt, false).ExpectYesNo(tv::kRoraredoPrompt, true);
    for (std::size_t i = 0; i < cancelled; ++i) s.ExpectEnter(Kind::Input, boxes[i]);
    s.ExpectEscape(Kind::Input, boxes[cancelled]);
    tv::tDEMDataSet dem;
    const tv::tReadResult result = tv::ReadFixedBinaryGrid(dem, path);
    // Cancelling is told apart from a real failure by the empty reason, as the outcome is Failed
    // either way.
    EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
    EXPECT_TRUE(result.reason.empty()) << result.reason;
    EXPECT_TRUE(s.Done()) << s.Remaining();
    EXPECT_TRUE(s.infos.empty());
    EXPECT_EQ(dem.DEMHeader.ColCount, 0);
    EXPECT_EQ(dem.DEMHeader.RowCount, 0);
    EXPECT_TRUE(dem.Columns.empty());
  }
}

}  // namespace
