// Time axes: the calendar arithmetic, the labels chosen for a range, dates
// in the "Graph Modifications" dialog and in text series, and the Font
// command's dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphs/base_graph.h"
#include "graphs/series_file.h"
#include "graphs/time_axis.h"
#include "shell/paths.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using tv::tCalendarDate;

// Checks the date functions against known day counts, then the axis code that uses dates: label
// choice, text parsing and the dialogs. The calendar functions count from 1 January 1970, while a
// graph's x counts days from its own start date, so a range has no calendar meaning without that
// date. The dialog tests first queue the expected answers and messages in a scripted session and
// then call the graph; Done() shows that the queue was used up.
TEST(TimeAxisCalendar, DaysAndDatesAgreeBothWaysAcrossLeapRules) {
  struct Case {
    tCalendarDate d;
    long long days;
  } cases[] = {
      {{1970, 1, 1}, 0},        {{2000, 3, 1}, 11017},   {{2024, 2, 29}, 19782},
      {{1900, 3, 1}, -25508},   {{1, 1, 1}, -719162},    {{0, 2, 29}, -719469},
      {{-1, 12, 31}, -719529},  {{9999, 12, 31}, 2932896},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tv::DaysFromCivil(c.d), c.days) << tv::DateText(c.d);
    tCalendarDate back = tv::CivilFromDays(c.days);
    EXPECT_EQ(tv::DateText(back), tv::DateText(c.d));
  }
  // Every day of ±5000 years follows its predecessor by one calendar day.
  tCalendarDate prev = tv::CivilFromDays(-2500000);
  // The assertions in this loop are fatal, so the test ends at the first bad day instead of
  // reporting up to 3.6 million of them.
  for (long long z = -2499999; z <= 1100000; ++z) {
    tCalendarDate d = tv::CivilFromDays(z);
    ASSERT_EQ(tv::DaysFromCivil(d), z);
    const bool nextDay = d.day == prev.day + 1 && d.month == prev.month && d.year == prev.year;
    // The first of a month is accepted only after the last day of the month before: 1 March
    // follows 28 February in 2023 but 29 February in 2024.
    const bool nextMonth = d.day == 1 && prev.day == tv::DaysInMonth(prev.year, prev.month) &&
                           (d.month == prev.month + 1 || (d.month == 1 && prev.month == 12 &&
                                                          d.year == prev.year + 1));
    ASSERT_TRUE(nextDay || nextMonth) << tv::DateText(prev) << " -> " << tv::DateText(d);
    prev = d;
  }
  tCalendarDate d;
  EXPECT_TRUE(tv::ParseDate("2024-02-29", d));
  // The first three are well formed but name no day of the calendar; the others are malformed
  // text.
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-04-31", "2024-3-1x", "20240301", "", "+2024-01-01"})
    EXPECT_FALSE(tv::ParseDate(bad, d)) << bad;
}

// `min` and `max` are days from `start`; `texts` and `contexts` run in parallel, with one entry
// for each expected label.
struct LabelCase {
  tCalendarDate start;
  double min, max;
  std::vector<std::string> texts;
  std::vector<std::string> contexts;
};

// Both ends of a range are inclusive: 2024 has 366 days, so 1 January 2025 falls exactly on 366
// and gets the seventh label. In the twenty-year case -3653 is 31 December 1989, so the first
// label, 1990, sits one day inside.
TEST(TimeAxisLabels, RangesGetRoundCalendarInstants) {
  const LabelCase cases[] = {
      // A day in three-hour steps; the date beneath each.
      {{2024, 3, 10}, 0, 1,
       {"00:00", "03:00", "06:00", "09:00", "12:00", "15:00", "18:00", "21:00", "00:00"},
       {"10 Mar 2024", "10 Mar 2024", "10 Mar 2024", "10 Mar 2024", "10 Mar 2024", "10 Mar 2024",
        "10 Mar 2024", "10 Mar 2024", "11 Mar 2024"}},
      // Days across a leap day.
      {{2024, 2, 25}, 0, 10,
       {"25 Feb", "26 Feb", "27 Feb", "28 Feb", "29 Feb", "1 Mar", "2 Mar", "3 Mar", "4 Mar",
        "5 Mar", "6 Mar"},
       std::vector<std::string>(11, "2024")},
      // A year and a day: every second month, the year beneath.
      {{2024, 1, 1}, 0, 366,
       {"Jan", "Mar", "May", "Jul", "Sep", "Nov", "Jan"},
       {"2024", "2024", "2024", "2024", "2024", "2024", "2025"}},
      // Twenty years around the start date: every second year.
      {{2000, 1, 1}, -3653, 3653,
       {"1990", "1992", "1994", "1996", "1998", "2000", "2002", "2004", "2006", "2008", "2010"},
       std::vector<std::string>(11, "")},
      // Far from the start, and before year 0.
      {{1, 1, 1}, -800000, 0,
       {"-2000", "-1800", "-1600", "-1400", "-1200", "-1000", "-800", "-600", "-400", "-200", "0"},
       std::vector<std::string>(11, "")},
  };
  for (const auto& c : cases) {
    tv::tGraphLayout g;
    g.Grid = tv::kXTimeYFullGrid;
    g.Start = c.start;
    g.X.Min = c.min, g.X.Max = c.max;
    std::vector<tv::tTimeLabel> labels;
    std::vector<double> ticks;
    tv::TimeAxisMarks(g, 600, labels, ticks);
    std::vector<std::string> texts, contexts;
    for (const auto& l : labels) {
      texts.push_back(l.text);
      contexts.push_back(l.context);
      EXPECT_GE(l.x, c.min);
      EXPECT_LE(l.x, c.max);
      // Each label sits on a tick, and ticks never crowd below a pixel.
      EXPECT_NE(std::find(ticks.begin(), ticks.end(), l.x), ticks.end()) << l.text;
    }
    EXPECT_EQ(texts, c.texts) << tv::DateText(c.start) << " " << c.min << ".." << c.max;
    EXPECT_EQ(contexts, c.contexts) << tv::DateText(c.start);
    EXPECT_LE(ticks.size(), 600u);
    EXPECT_GT(ticks.size(), labels.size());
  }
}

// Nine years with a tick every three months want about 36 ticks, too many for 20 pixels, so ticks
// are dropped while labels must remain. A range of 2e7 days, over 54,000 years, is refused.
TEST(TimeAxisLabels, TicksThinToOnePerPixelAndFarRangesAreRefused) {
  tv::tGraphLayout g;
  g.Grid = tv::kXTimeYPartGrid;
  g.X.Min = 0, g.X.Max = 365 * 9;  // labels every year, ticks every 3 months
  std::vector<tv::tTimeLabel> labels;
  std::vector<double> ticks;
  tv::TimeAxisMarks(g, 20, labels, ticks);
  EXPECT_LE(ticks.size(), 20u);
  EXPECT_FALSE(labels.empty());
  std::string why;
  g.X.Max = 2e7;
  EXPECT_FALSE(tv::CheckTimeAxis(g, why));
  g.X.Kind = tv::AxisKind::Log;  // a logarithmic x is never a time axis
  EXPECT_FALSE(tv::IsTimeAxis(g));
}

// From 1 January 2024, 1 March is 31 + 29 = 60 and the start date itself is 0. Plain numbers may
// stand beside dates, and the points keep the order of the text.
TEST(TimeAxisSeries, DatesInTextSeriesCountDaysFromTheStart) {
  std::vector<tv::tGraphPoint> pts;
  std::string why;
  tCalendarDate start{2024, 1, 1};
  ASSERT_TRUE(tv::ParseSeriesText("2024-03-01 5\n# note\n2024-01-01, 7\n10.5 2\n", pts, why, &start)) << why;
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[0].x, 60);
  EXPECT_EQ(pts[1].x, 0);
  EXPECT_EQ(pts[2].x, 10.5);
  EXPECT_FALSE(tv::ParseSeriesText("2024-03-01 5\n", pts, why));  // no start date: not a number
  // A start date does not help a day that the calendar lacks, and the message must say which line
  // held it.
  EXPECT_FALSE(tv::ParseSeriesText("2024-02-30 5\n", pts, why, &start));
  EXPECT_NE(why.find("line 1"), std::string::npos);
}

// February 2023 has 28 days, so day 29 is refused and the dialog returns. The second answer
// changes only the day, so year and month must have survived the refusal: from 1 February 2023, 1
// March is 28, and the next 1 March is 366 more because 29 February 2024 lies between.
TEST(TimeAxisDialog, StartingAndEndingTakeDatesAndABadStartDateIsNamed) {
  tv::ScriptedSession s;
  tv::ScopedSession use(s);
  tv::tBaseGraph g;
  ASSERT_TRUE(g.AddSeries({{0, 1}, {400, 2}}));
  s.ExpectDialog(tv::kGraphSettingsDialog, {{"Grid", "5"}, {"Year ", "2023"}, {"Month", "2"}, {"Day", "29"}})
      .ExpectInfo("the date of the time axis: the day must be from 1 to 28")
      .ExpectDialog(tv::kGraphSettingsDialog,
                    {{"Day", "1"}, {"Min x", "2023-03-01"}, {"Max x", "2024-03-01"}});
  ASSERT_TRUE(g.Modify());
  EXPECT_TRUE(tv::IsTimeAxis(g.Layout));
  EXPECT_EQ(g.Layout.X.Min, 28);
  EXPECT_EQ(g.Layout.X.Max, 28 + 366);
  EXPECT_TRUE(s.Done()) << s.Remaining();
  // The dialog shows the range as dates again.
  s.ExpectDialog(tv::kGraphSettingsDialog, {}, false);
  EXPECT_FALSE(g.Modify());
  bool sawDate = false;
  for (const auto& f : s.dialogFieldsSeen) sawDate = sawDate || f == "Graph Modifications.Min x=2023-03-01";
  EXPECT_TRUE(sawDate);
}

TEST(GraphFont, TheFontDialogIsCheckedAndMovesTheMargins) {
  tv::ScriptedSession s;
  tv::ScopedSession use(s);
  tv::tBaseGraph g;
  ASSERT_TRUE(g.AddSeries({{0, 1000}, {10, 2000}}));
  std::string why;
  ASSERT_TRUE(g.FitToData(why)) << why;
  const int bottom = g.Layout.BottomMargin;
  // The first PickFont() call uses three queued steps: the refused size, the message and the
  // accepted size. The fourth, size 8 with Cancel, is for the second call.
  s.ExpectDialog(tv::kGraphFontDialog, {{"Size", "200"}})
      .ExpectInfo("\"Size\" must be from 4 to 72 points")
      .ExpectDialog(tv::kGraphFontDialog, {{"Size", "20"}, {"Bold", "0"}, {"Italic", "1"}})
      .ExpectDialog(tv::kGraphFontDialog, {{"Size", "8"}}, false);
  ASSERT_TRUE(g.PickFont());
  EXPECT_EQ(g.Layout.Font.Points, 20);
  EXPECT_FALSE(g.Layout.Font.Bold);
  EXPECT_TRUE(g.Layout.Font.Italic);
  EXPECT_GT(g.Layout.BottomMargin, bottom);  // margins follow the text height
  EXPECT_FALSE(g.PickFont());  // Cancel keeps the font
  EXPECT_EQ(g.Layout.Font.Points, 20);
  EXPECT_TRUE(s.Done()) << s.Remaining();
}

}  // namespace
