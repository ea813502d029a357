// A cancelled number box stops the graph command with the series as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graphs/base_graph.h"
#include "shell/prompts.h"
#include "support/scripted_session.h"

namespace {

using Kind = tv::ScriptedSession::Kind;

// Gives the same points whenever it is called with the same n, so a second call can serve as the
// expected series.
std::vector<tv::tGraphPoint> Ramp(int n) {
  std::vector<tv::tGraphPoint> p;
  for (int i = 0; i < n; ++i) p.push_back({double(i), std::cos(i * 0.4) * 50});
  return p;
}

TEST(GraphCancel, EveryNumberBoxStopsItsCommandWithTheSeriesUnchanged) {
  struct Case {
    const char* what;
    std::vector<const char*> answered;  // boxes answered "2" before the cancelled one
    const char* cancelled;
    std::function<bool(tv::tBaseGraph&)> run;
  };
  const std::vector<Case> cases = {
      {"filter", {}, tv::kPromptAveragingLength, [](tv::tBaseGraph& g) { return g.CustomFilter(); }},
      {"scale x", {}, tv::kXMultiplierPrompt, [](tv::tBaseGraph& g) { return g.ScaleAxes(); }},
      {"scale y", {tv::kXMultiplierPrompt}, tv::kYMultiplierPrompt,
       [](tv::tBaseGraph& g) { return g.ScaleAxes(); }},
      {"density", {}, tv::kDensityCellsPrompt, [](tv::tBaseGraph& g) { return g.PointDensity(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::ScriptedSession s;
    // The session is in use before the graph is made and, being declared earlier, is still there
    // when the graph is destroyed.
    tv::ScopedSession use(s);
    tv::tBaseGraph g;
    ASSERT_TRUE(g.AddSeries(Ramp(12)));
    const std::vector<std::string> filesBefore = g.SeriesFiles;
    const bool densityBefore = g.Decor.ShowDensity;
    const int cellsBefore = g.Decor.Density.Cells;
    // In the "scale y" case the x multiplier has already been accepted as 2 when the second box is
    // cancelled, so scaling applied too early would show up as doubled x values.
    for (const char* prompt : c.answered) s.ExpectInput(prompt, "2");
    s.ExpectEscape(Kind::Input, c.cancelled);
    EXPECT_FALSE(c.run(g));
    EXPECT_TRUE(s.Done()) << s.Remaining();
    // Cancelling is not an error, so no message may follow it.
    EXPECT_TRUE(s.infos.empty());
    EXPECT_EQ(g.SeriesFiles, filesBefore);
    EXPECT_EQ(g.Decor.ShowDensity, densityBefore);
    EXPECT_EQ(g.Decor.Density.Cells, cellsBefore);
    std::vector<tv::tGraphPoint> pts;
    std::string why;
    // The points are read back from disk because the name of a series file could stay the same
    // while its contents changed. Exact equality holds as nothing may have rewritten the values.
    ASSERT_TRUE(tv::ReadSeriesFile(g.SeriesFiles[0], pts, why)) << why;
    const std::vector<tv::tGraphPoint> ramp = Ramp(12);
    ASSERT_EQ(pts.size(), ramp.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_EQ(pts[i].x, ramp[i].x);
      EXPECT_EQ(pts[i].y, ramp[i].y);
    }
  }
}

}  // namespace
