// Graph series, axes, filters, pictures and the spectrum graph; numpy is the
// oracle for the files and the filters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "graphs/base_graph.h"
#include "graphs/graph_render.h"
#include "map/canvas.h"
#include "map/image_files.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// The shell returns 0 only when the interpreter runs and the import succeeds, so a missing python3
// and a missing numpy look the same.
bool HaveNumpy() {
  return std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0;
}

// The code is passed inside double quotes, so it may use single quotes but no double ones. A
// failed start or a Python error shows up as an empty or short vector, which is why callers check
// the size before indexing.
std::vector<double> Python(const std::string& code) {
  std::string out;
  if (FILE* p = popen(("/usr/bin/python3 -c \"" + code + "\"").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  std::istringstream in(out);
  std::vector<double> v;
  double d;
  while (in >> d) v.push_back(d);
  return v;
}

// x starts at -3 in steps of 0.5 and y is a sine on a slow rise, so neighbouring averages differ.
std::vector<tv::tGraphPoint> Wiggle(int n) {
  std::vector<tv::tGraphPoint> p;
  for (int i = 0; i < n; ++i) p.push_back({i * 0.5 - 3, std::sin(i * 0.37) * 100 + i});
  return p;
}

TEST(GraphSeries, FilesAndFiltersEqualNumpy) {
  if (!HaveNumpy()) TV_ORACLE_MISSING() << "python3 with numpy is not installed";
  auto pts = Wiggle(57);
  std::string file = tv::NewSeriesFileName("test");
  ASSERT_TRUE(tv::WriteSeriesFile(file, pts));
  // The file is read as little-endian doubles with x and y alternating, so 57 points give 114
  // numbers.
  auto flat = Python("import numpy as n; print(*n.fromfile('" + file + "', '<f8').tolist())");
  ASSERT_EQ(flat.size(), 2 * pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // Python prints a float with enough digits to read back as the same double, so exact equality
    // can be asked for.
    EXPECT_EQ(flat[2 * i], pts[i].x);
    EXPECT_EQ(flat[2 * i + 1], pts[i].y);
  }
  for (int n : {1, 3, 5, 7, 9, 57}) {
    std::vector<tv::tGraphPoint> out;
    std::string why;
    ASSERT_TRUE(tv::MovingAverage(pts, n, out, why)) << why;
    // Only full windows give a point: 57 points and a length of 5 leave 53, and a length of 57
    // leaves one.
    ASSERT_EQ(out.size(), pts.size() - n + 1);
    // The "valid" mode of convolve also keeps full windows only, and column 1 of the reshaped
    // array is y.
    auto ys = Python("import numpy as n; a=n.fromfile('" + file + "', '<f8').reshape(-1,2); "
                     "print(*n.convolve(a[:,1], n.ones(" + std::to_string(n) + ")/" +
                     std::to_string(n) + ", 'valid').tolist())");
    ASSERT_EQ(ys.size(), out.size());
    // The two sides may add in a different order, so the last bits can differ; the bound grows
    // with the size of the value.
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i].y, ys[i], 1e-12 * (1 + std::fabs(ys[i])));
  }
  std::remove(file.c_str());
}

TEST(GraphSeries, FilterLengthsOutsideTheSeriesAreRefused) {
  tv::ScriptedSession s;
  tv::ScopedSession use(s);
  tv::tBaseGraph g;
  ASSERT_TRUE(g.AddSeries(Wiggle(5)));
  // The message is scripted before the call that brings it up, here and for the prompt below.
  s.ExpectInfo("the filter length must be from 1 to 5, not 6");
  EXPECT_FALSE(g.Filter(6));
  s.ExpectInput("Averaging filter length", "-1").ExpectInfo("the filter length must be from 1 to 5, not -1");
  EXPECT_FALSE(g.CustomFilter());
  EXPECT_TRUE(g.Filter(3));  // 5 records, 3 terms: 3 records
  std::vector<tv::tGraphPoint> out;
  std::string why;
  ASSERT_TRUE(tv::ReadSeriesFile(g.SeriesFiles[0], out, why));
  EXPECT_EQ(out.size(), 3u);
  // The series was cut to 3 records just above, so getting 5 back shows that a filter does not
  // discard the original points.
  EXPECT_TRUE(g.Filter(0));  // None restores the series
  ASSERT_TRUE(tv::ReadSeriesFile(g.SeriesFiles[0], out, why));
  EXPECT_EQ(out.size(), 5u);
}

TEST(GraphAxes, IntervalsLogRangesAndMends) {
  // c receives the label interval and k the finer tick interval.
  double c, k;
  tv::AutoIntervals(100, c, k);
  EXPECT_EQ(c, 10);
  EXPECT_EQ(k, 5);
  tv::AutoIntervals(1000, c, k);
  EXPECT_EQ(c, 100);
  EXPECT_EQ(k, 10);
  tv::tGraphAxis a{0, 100};
  EXPECT_EQ(tv::AxisLabels(a), (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  tv::tGraphAxis neg{-25, 25};
  auto labels = tv::AxisLabels(neg);
  // The range starts at -25, off the round numbers, yet zero must still be labelled: labels sit on
  // multiples of the interval and are not counted from the minimum.
  EXPECT_NE(std::find(labels.begin(), labels.end(), 0.0), labels.end());

  std::string why;
  tv::tGraphAxis log{3e-7, 0.2, tv::AxisKind::Log};
  // A logarithmic range is widened to whole decades, so 3e-7 to 0.2 becomes 1e-7 to 1.
  ASSERT_TRUE(tv::NormaliseAxis(log, why));
  EXPECT_DOUBLE_EQ(log.Min, 1e-7);
  EXPECT_DOUBLE_EQ(log.Max, 1);
  tv::tGraphLayout g;
  g.Y = log;
  // After the widening, the data's own extremes fall strictly inside the plot and not on its
  // frame.
  for (double v : {3e-7, 1e-5, 0.2}) {
    int y = tv::YToPixel(g, v);
    EXPECT_GT(y, g.TopMargin) << v;
    EXPECT_LT(y, g.Height - g.BottomMargin) << v;
  }
  // Zero has no logarithm, so this range is refused, while the flat linear range below is widened
  // instead.
  tv::tGraphAxis zero{0, 10, tv::AxisKind::Log};
  EXPECT_FALSE(tv::NormaliseAxis(zero, why));
  tv::tGraphAxis flat{5, 5};
  ASSERT_TRUE(tv::NormaliseAxis(flat, why));
  EXPECT_LT(flat.Min, flat.Max);
  tv::tGraphAxis badTicks{0, 10, tv::AxisKind::Linear, -1, 1};
  EXPECT_FALSE(tv::NormaliseAxis(badTicks, why));
  // At most one mark per pixel, whatever tick interval the user gave.
  tv::tGraphAxis dense{0, 1000, tv::AxisKind::Linear, 100, 0.001};
  tv::AxisIntervals(dense, 500, c, k);
  EXPECT_LE(1000 / k, 500);
}

TEST(GraphPicture, PointsLandOnTheAxisMappingAndAPenLiftBreaksTheLine) {
  tvtest::TempDir dir;
  tv::tBaseGraph g;
  std::vector<tv::tGraphPoint> pts = {{0, 0}, {10, 80}, {20, 1e10}, {30, 20}, {40, 60}};
  ASSERT_TRUE(g.AddSeries(pts));
  std::string why;
  g.Layout.X = {0, 40};
  g.Layout.Y = {0, 100};
  g.SetUp();
  ASSERT_TRUE(g.SavePicture(dir.File("g.bmp"), why)) << why;
  tv::tRGBImage img;
  ASSERT_TRUE(tv::ReadBMP(dir.File("g.bmp"), img));
  // Looks for the series' blue in the 3 by 3 pixels around a position, which allows for rounding
  // and line width. Clamping keeps the lookup inside the picture at its borders.
  auto blueNear = [&](int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        tv::tRGB c = img.Get(std::clamp(x + dx, 0, img.Width() - 1), std::clamp(y + dy, 0, img.Height() - 1));
        if (c.b > 200 && c.r < 80 && c.g < 80) return true;
      }
    return false;
  };
  for (const auto& p : pts) {
    if (tv::IsPenLift(p)) continue;
    EXPECT_TRUE(blueNear(tv::XToPixel(g.Layout, p.x), tv::YToPixel(g.Layout, p.y))) << p.x;
  }
  // Between x = 10 and x = 30 the pen is up.
  int mid = tv::XToPixel(g.Layout, 20);
  bool any = false;
  for (int y = 0; y < img.Height(); ++y) any = any || blueNear(mid, y);
  EXPECT_FALSE(any);
}

TEST(GraphPicture, SeriesStayInsideThePlotAndTheFontSlantShows) {
  tvtest::TempDir dir;
  tv::tBaseGraph g;
  // Values far beyond the y range: the line is cut at the plot's frame.
  ASSERT_TRUE(g.AddSeries({{0, -500}, {10, 500}, {20, -500}, {30, 500}}));
  std::string why;
  g.Layout.X = {0, 30};
  g.Layout.Y = {0, 10};
  g.Layout.XLabel = "Distance (km)";
  g.Layout.YLabel = "Elevation (m)";
  g.SetUp();
  ASSERT_TRUE(g.SavePicture(dir.File("upright.bmp"), why)) << why;
  tv::tRGBImage img;
  ASSERT_TRUE(tv::ReadBMP(dir.File("upright.bmp"), img));
  const tv::tGraphLayout& l = g.Layout;
  int inside = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const tv::tRGB c = img.Get(x, y);
      // Anything that is not the series' blue, such as frame, grid and text, is passed over.
      if (c.b < 200 || c.r > 80 || c.g > 80) continue;
      const bool in = x >= l.LeftMargin && x < l.Width && y >= l.TopMargin && y <= l.Height - l.BottomMargin;
      EXPECT_TRUE(in) << x << "," << y;
      // Stops at the first stray pixel; a line running out of the plot would otherwise report a
      // failure for each one.
      if (!in) return;
      ++inside;
    }
  // Without this an empty picture would pass, since it has no pixel outside the plot.
  EXPECT_GT(inside, 100);
  if (!tv::FontAvailable()) TV_ORACLE_MISSING() << "no DejaVu Sans to compare text with";
  // Only the slant changes between the two pictures, so any difference in their bytes comes from
  // the text.
  g.Layout.Font.Italic = true;
  ASSERT_TRUE(g.SavePicture(dir.File("italic.bmp"), why)) << why;
  tv::tRGBImage slanted;
  ASSERT_TRUE(tv::ReadBMP(dir.File("italic.bmp"), slanted));
  EXPECT_NE(img.Bytes(), slanted.Bytes());
  ASSERT_TRUE(g.SavePicture(dir.File("again.bmp"), why)) << why;
  tv::tRGBImage again;
  ASSERT_TRUE(tv::ReadBMP(dir.File("again.bmp"), again));
  EXPECT_EQ(slanted.Bytes(), again.Bytes());  // the same drawing, to the byte
}

TEST(SpectrumGraph, OwnFilesAreRemovedOnCloseAndPenLiftsAreNotValues) {
  tv::ScriptedSession s;
  tv::ScopedSession use(s);
  std::vector<std::string> files;
  {
    tv::tBaseGraph g;
    std::vector<tv::tGraphPoint> pts;
    for (int i = 0; i < 1000; ++i) pts.push_back({double(i), std::sin(2 * M_PI * i / 32.0)});
    // The series now has 1001 records, but the spectrum must count 1000 values.
    pts.insert(pts.begin() + 500, {0, 1e10});
    ASSERT_TRUE(g.AddSeries(pts));
    // Two spectra of one graph are open at once, so each needs file names of its own or closing
    // one would remove the other's files.
    auto a = tv::StartFFT(g, true);
    auto b = tv::StartFFT(g, true);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->SeriesCount, 1000);
    EXPECT_EQ(a->Spectrum.BinCount, 512);
    EXPECT_NE(a->TableFile, b->TableFile);
    EXPECT_NE(a->SeriesFile, b->SeriesFile);
    EXPECT_TRUE(tv::FileExists(a->TableFile));
    files = {g.SeriesFiles[0], a->SeriesFile, a->TableFile, a->SeriesFiles[0]};
    s.ExpectDialog(tv::kFourierOptionsDialog, {{"Segment Size", "4096"}, {"Window", "1"}});
    ASSERT_TRUE(a->ChangeParameters());
    // 4096 is halved to 2048, 1024 and then 512, the first size not above the 1000 values.
    EXPECT_EQ(a->Options.BinCount, 512);  // halved while above N
    EXPECT_EQ(a->Options.WindowKind, tv::FFTWindow::Square);
  }
  for (const auto& f : files) EXPECT_FALSE(tv::FileExists(f)) << f;
}

TEST(SpectrumGraph, GraphModificationsRefuseAnEmptyRangeAndKeepTheDialogOpen) {
  tv::ScriptedSession s;
  tv::ScopedSession use(s);
  tv::tBaseGraph g;
  ASSERT_TRUE(g.AddSeries(Wiggle(20)));
  // The second dialog enters only a new maximum, yet the minimum ends up as 5. So the refused
  // entry is kept when the dialog comes back.
  s.ExpectDialog(tv::kGraphSettingsDialog, {{"Min x", "5"}, {"Max x", "5"}})
      .ExpectInfo("The minimum of an axis must be below its maximum")
      .ExpectDialog(tv::kGraphSettingsDialog, {{"Max x", "50"}, {"Grid", "2"}, {"Reverse y axis", "1"}});
  ASSERT_TRUE(g.Modify());
  EXPECT_EQ(g.Layout.X.Min, 5);
  EXPECT_EQ(g.Layout.X.Max, 50);
  EXPECT_EQ(g.Layout.Grid, tv::kNoGrid);
  EXPECT_FALSE(g.Layout.YUp);
  EXPECT_TRUE(s.Done()) << s.Remaining();
}

TEST(GraphWindowModel, DragResizeTakesTheBoxAsTheNewRange) {
  tv::ScriptedSession s;
  tv::ScopedSession use(s);
  tv::tBaseGraph g;
  ASSERT_TRUE(g.AddSeries(Wiggle(20)));
  g.Layout.X = {0, 100};
  g.Layout.Y = {0, 100};
  g.Layout.LeftMargin = 40, g.Layout.BottomMargin = 40, g.Layout.TopMargin = 10;
  // The corners are worked out from data values, so the ranges after the drag can be compared with
  // 20 to 60 and 30 to 80. Pixel rows grow downwards, which makes 80 the top corner.
  const int x0 = tv::XToPixel(g.Layout, 20), x1 = tv::XToPixel(g.Layout, 60);
  const int y0 = tv::YToPixel(g.Layout, 80), y1 = tv::YToPixel(g.Layout, 30);
  s.ExpectInfo("Pick NW corner, and drag to SE corner\n  while keeping mouse button depressed.");
  // Dragging from SE to NW is refused with the hint. It must leave the ranges alone, since the
  // next drag uses pixels computed from the old ones.
  EXPECT_FALSE(g.DragResize(x1, y1, x0, y0));
  ASSERT_TRUE(g.DragResize(x0, y0, x1, y1));
  // Pixels are whole numbers, so the range comes back rounded to about a pixel, not exactly.
  EXPECT_NEAR(g.Layout.X.Min, 20, 0.5);
  EXPECT_NEAR(g.Layout.X.Max, 60, 0.5);
  EXPECT_NEAR(g.Layout.Y.Min, 30, 0.5);
  EXPECT_NEAR(g.Layout.Y.Max, 80, 0.5);
  EXPECT_TRUE(s.Done()) << s.Remaining();
}

}  // namespace
