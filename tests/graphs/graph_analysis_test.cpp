// The graph computations without a window: the edges of the least-squares
// line, calendar months before the start date and across years, density
// cells at the axis ends, axis scaling and the marker text.
#include <gtest/gtest.h>

#include <cmath>

#include "graphs/graph_analysis.h"
#include "graphs/graph_decor.h"
#include "graphs/time_axis.h"

namespace {

TEST(FitLine, AnExactLineAndItsPenLiftsAndRefusals) {
  // The three usable points lie on y = 2x + 3: 5 at 1, 7 at 2 and 11 at 4. Counting the 1e10 as a
  // value would ruin the slope.
  std::vector<tv::tGraphPoint> pts = {{1, 5}, {2, 7}, {3, 1e10}, {4, 11}, {NAN, 3}};
  tv::tLinearFit fit;
  std::string why;
  ASSERT_TRUE(tv::FitLine(pts, fit, why)) << why;
  EXPECT_EQ(fit.Count, 3u);  // the pen lift and the NaN are left out
  EXPECT_DOUBLE_EQ(fit.Slope, 2);
  EXPECT_DOUBLE_EQ(fit.Intercept, 3);
  EXPECT_DOUBLE_EQ(fit.R, 1);
  // A single point fixes no slope, so the fit is refused with a reason.
  EXPECT_FALSE(tv::FitLine({{1, 1}}, fit, why));
  EXPECT_NE(why.find("at least two"), std::string::npos);
  // A flat line: slope 0, r undefined.
  ASSERT_TRUE(tv::FitLine({{1, 4}, {2, 4}, {9, 4}}, fit, why));
  // With no spread in y the correlation is 0 divided by 0, hence NaN, yet the fit itself still
  // succeeds.
  EXPECT_EQ(fit.Slope, 0);
  EXPECT_TRUE(std::isnan(fit.R));
  EXPECT_EQ(tv::LinearFitText({0.5, -2, 0.25, 2}), "Intercept: 0.5\nSlope: -2\nr: 0.25");
}

TEST(MonthlyAverages, MonthsBeforeTheStartAndAcrossTheYear) {
  const tv::tCalendarDate start{2024, 1, 15};
  // Day -15 is 2023-12-31, day -13.5 falls on 2024-01-02, day 45.9 on 2024-02-29.
  std::vector<tv::tGraphPoint> pts = {{-15, 2}, {-13.5, 10}, {0, 20}, {45.9, 7}, {46, 9}};
  std::vector<tv::tGraphPoint> out;
  std::string why;
  ASSERT_TRUE(tv::MonthlyAverages(pts, start, out, why)) << why;
  // Five points fall in four months: December has 2, January averages 10 and 20 to 15, and
  // February and March have one point each.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].y, 2);
  EXPECT_EQ(out[1].y, 15);
  EXPECT_EQ(out[2].y, 7);   // February of a leap year
  EXPECT_EQ(out[3].y, 9);   // 1 March
  // Each average sits in the middle of its month. February 2024 starts 17 days after the start
  // date and has 29 days, so x is 17 + 14.5 = 31.5.
  EXPECT_DOUBLE_EQ(out[2].x, tv::DaysAfter(start, {2024, 2, 1}) + 14.5);
  // A day number too large for the calendar and an empty series are both refused.
  EXPECT_FALSE(tv::MonthlyAverages({{1e9, 1}}, start, out, why));
  EXPECT_FALSE(tv::MonthlyAverages({}, start, out, why));
}

TEST(PointDensity, PointsOnTheEdgesBelongToTheEdgeCells) {
  tv::tGraphLayout g;
  g.X = {0, 10};
  g.Y = {0, 10};
  // Two cells a side make each one 5 wide. A value of 5 starts the second cell and the axis
  // maximum of 10 belongs to the last one. (11, 5) is off the axis and the 1e10 is a pen lift, so
  // neither is counted.
  std::vector<tv::tGraphPoint> pts = {{0, 0}, {10, 10}, {10, 0}, {4.99, 5}, {5, 5}, {11, 5}, {5, 1e10}};
  tv::tDensityGrid d;
  std::string why;
  ASSERT_TRUE(tv::PointDensity({pts}, g, 2, d, why)) << why;
  // At takes the x cell first and then the y cell: (10, 0) is counted in At(1, 0).
  EXPECT_EQ(d.At(0, 0), 1);
  EXPECT_EQ(d.At(1, 1), 2);  // (10, 10) and (5, 5)
  EXPECT_EQ(d.At(1, 0), 1);
  EXPECT_EQ(d.At(0, 1), 1);  // (4.99, 5)
  EXPECT_EQ(d.MaxCount, 2);
  EXPECT_FALSE(tv::PointDensity({pts}, g, 1, d, why));
  EXPECT_FALSE(tv::PointDensity({pts}, g, tv::kMaxDensityCells + 1, d, why));
  // On a logarithmic axis the cells are even in decades.
  g.X = {1, 100, tv::AxisKind::Log};
  // Two cells over 1 to 100 meet at 10, so 9.9 and 10.1 part. Cells even in x would meet at 50.5
  // and hold both in the first.
  ASSERT_TRUE(tv::PointDensity({{{9.9, 1}, {10.1, 1}}}, g, 2, d, why));
  EXPECT_EQ(d.At(0, 0), 1);
  EXPECT_EQ(d.At(1, 0), 1);
}

TEST(ScaleAxis, MultipliersAndTheirRefusals) {
  tv::tGraphAxis a{2, 8};
  a.LabelInterval = 2, a.TickInterval = 1;
  std::string why;
  // A negative multiplier turns the range round: 2 and 8 become -6 and -24, which are swapped to
  // keep Min below Max. The label interval grows by the size of the multiplier and stays positive.
  ASSERT_TRUE(tv::ScaleAxis(a, -3, why));
  EXPECT_EQ(a.Min, -24);
  EXPECT_EQ(a.Max, -6);
  EXPECT_EQ(a.LabelInterval, 6);
  tv::tGraphAxis log{1, 100, tv::AxisKind::Log}, prob{5, 95, tv::AxisKind::Prob5};
  // A negative multiplier would take a logarithmic axis below zero. The probability axis is
  // refused even a plain 2, and zero or infinity is refused on a linear one.
  EXPECT_FALSE(tv::ScaleAxis(log, -1, why));
  EXPECT_FALSE(tv::ScaleAxis(prob, 2, why));
  EXPECT_FALSE(tv::ScaleAxis(a, 0, why));
  EXPECT_FALSE(tv::ScaleAxis(a, INFINITY, why));
  std::vector<tv::tGraphPoint> pts = {{1, 2}, {2, 3e9}};
  // x is doubled for both points, but the pen lift keeps its y; multiplied by -1 it would turn
  // into an ordinary value.
  tv::ScalePoints(pts, 2, -1);
  EXPECT_EQ(pts[0].y, -2);
  EXPECT_EQ(pts[1].y, 3e9);  // still lifts the pen
  EXPECT_EQ(pts[1].x, 4);
}

TEST(MarkerSpec, ReadsBackWhatItWritesAndNamesWhatItRefuses) {
  std::vector<tv::tSeriesStyle> styles;
  std::string why;
  // Series are numbered from 1, so "2=" fills styles[1]. A semicolon or a line break ends an
  // entry, fields left off keep their defaults, and an empty symbol name turns the points off
  // while the size is still taken.
  ASSERT_TRUE(tv::ParseMarkerSpec("2=diamond,9,#12ab34,4; 5=cross\n7=,20", styles, why)) << why;
  ASSERT_EQ(styles.size(), std::size_t(tv::kSeriesStyleCount));
  EXPECT_TRUE(styles[1].points);
  EXPECT_EQ(styles[1].symbol, tv::tMarkerSymbol::Diamond);
  EXPECT_EQ(styles[1].colour, 0x12AB34u);
  EXPECT_EQ(styles[1].lineWidth, 4);
  EXPECT_EQ(styles[4].symbol, tv::tMarkerSymbol::Cross);
  EXPECT_EQ(styles[4].colour, tv::DefaultSeriesStyle(4).colour);
  EXPECT_FALSE(styles[6].points);
  EXPECT_EQ(styles[6].symbolSize, 20);
  std::vector<tv::tSeriesStyle> again;
  // The styles are compared through their text, so writing, reading and writing again must
  // reproduce the same string.
  ASSERT_TRUE(tv::ParseMarkerSpec(tv::MarkerSpecText(styles), again, why)) << why;
  EXPECT_EQ(tv::MarkerSpecText(again), tv::MarkerSpecText(styles));
  const struct {
    const char* spec;
    const char* says;
  } bad[] = {{"0=disc", "series number"}, {"x", "series number"}, {"1=star", "unknown"},
             {"1=disc,0", "size"},        {"1=disc,5,red", "hexadecimal"}, {"1=disc,5,FF0000,99", "width"},
             {"1=disc,5,FF0000,2,7", "at most"}};
  for (const auto& b : bad) {
    // Each bad text starts from a copy of good styles, so a parser that stored part of an entry
    // before refusing it would be noticed.
    std::vector<tv::tSeriesStyle> s = styles;
    EXPECT_FALSE(tv::ParseMarkerSpec(b.spec, s, why)) << b.spec;
    EXPECT_NE(why.find(b.says), std::string::npos) << b.spec << ": " << why;
    EXPECT_EQ(tv::MarkerSpecText(s), tv::MarkerSpecText(styles)) << b.spec;  // unchanged
  }
}

}  // namespace
