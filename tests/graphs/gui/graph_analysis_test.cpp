// The graph window's Analyze commands on Qt's offscreen platform, each run
// from its menu item: scaling, the least-squares line, monthly means, point
// density with its legend, markers, point labels, the data table, the
// probability list and Grid Size of "Graph Modifications", and the box of
// Drag resize.
#include <QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <cmath>
#include <random>

#include "graphs/graph_analysis.h"
#include "graphs/gui/graph_dialogs.h"
#include "graphs/gui/graph_window.h"
#include "graphs/gui/view_data_window.h"
#include "shell/gui/qt_session.h"
#include "shell/paths.h"
#include "support/scripted_session.h"
#include "support/test_env.h"
#include "../../shell/gui/modal_helper.h"

namespace {

// Point i lies at x = i * 0.5, so index 20 is x = 10, and y is a + b * x plus normal noise with a
// standard deviation of 6. The fixed seed gives a test the same points on every run with the same
// standard library.
std::vector<tv::tGraphPoint> NoisyLine(int n, double a, double b, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0, 6);
  std::vector<tv::tGraphPoint> pts;
  for (int i = 0; i < n; ++i) pts.push_back({i * 0.5, a + b * i * 0.5 + noise(rng)});
  return pts;
}

// Builds a graph with one series per vector, fits its axes to all of them and hands it to a shown
// window. The caller owns the returned pointer, which is why the tests end with a delete.
tv::gui::TThisBaseGraph* Open(std::vector<std::vector<tv::tGraphPoint>> series, int grid = tv::kFullGrid) {
  auto graph = std::make_unique<tv::tBaseGraph>();
  graph->Layout.Grid = grid;
  // On a time axis this is day 0. The monthly average test counts on it: x = 31 is then 1 April
  // 2021.
  graph->Layout.Start = {2021, 3, 1};
  for (const auto& s : series) graph->AddSeries(s);
  std::string why;
  graph->FitToData(why);
  graph->Layout.XLabel = "Distance (km)";
  graph->Layout.YLabel = "Elevation (m)";
  auto* w = new tv::gui::TThisBaseGraph(std::move(graph));
  w->resize(700, 520);
  w->show();
  return w;
}

// Runs a command through its menu action, found by object name anywhere below the window.
// trigger() calls the connected slots before it returns, so scripted answers and WhenModal
// callbacks have to be set up beforehand. QVERIFY2 leaves only this helper when it fails: the
// failure is recorded, but the calling test runs on.
void Trigger(QWidget* w, const char* name) {
  QAction* a = w->findChild<QAction*>(QString::fromUtf8(name));
  QVERIFY2(a, name);
  a->trigger();
}

// Does nothing unless the environment variable names a folder. The short wait lets the event loop
// handle pending paint events before the window is grabbed.
void Shot(QWidget* w, const char* name) {
  if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR")) {
    w->update();
    QTest::qWait(30);
    w->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name));
  }
}

// Reads the points back from the graph's own series file, so a test sees what a command stored and
// not the vector it passed in. at() throws for a series the graph does not have.
std::vector<tv::tGraphPoint> Series(tv::gui::TThisBaseGraph* w, std::size_t i) {
  std::vector<tv::tGraphPoint> pts;
  std::string why;
  tv::ReadSeriesFile(w->Graph().SeriesFiles.at(i), pts, why);
  return pts;
}

// Counts the pixels that differ over the area of `a`, so `b` must be at least as large. The tests
// compare pictures of one window that keeps its size.
int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace

// Each test sets up its own home folder, session and window, so none depends on what another left
// behind. With ScriptedSession the prompts and messages are answered from a list, and Done() tells
// whether the list was used up; with QtSession real dialogs open and a WhenModal callback works
// them.
class GraphAnalysisTest : public QObject {
  Q_OBJECT
private slots:
  // Qt Test calls this slot once before the first test, so the dialogs are registered before a
  // command asks for one.
  void initTestCase() { tv::gui::RegisterGraphDialogs(); }

  void scaleMultipliesTheSeriesAndTheAxes() {
    tvtest::FreshHome home;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    const auto pts = NoisyLine(200, 10, 2, 1);
    auto* w = Open({pts});
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A copy, not a reference: the command changes the layout in place, and the old limits are
    // needed for the comparison afterwards.
    const tv::tGraphLayout before = w->Graph().Layout;
    script.ExpectInput(tv::kXMultiplierPrompt, "1000").ExpectInput(tv::kYMultiplierPrompt, "-0.5");
    Trigger(w, "ScaleYaxis1");
    QVERIFY2(script.Done(), script.Remaining().c_str());
    const auto scaled = Series(w, 0);
    QCOMPARE(scaled.size(), pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      // QCOMPARE compares doubles with a relative tolerance, so a rounding difference from storing
      // and reading the values does not fail the test.
      QCOMPARE(scaled[i].x, pts[i].x * 1000);
      QCOMPARE(scaled[i].y, pts[i].y * -0.5);
    }
    QCOMPARE(w->Graph().Layout.X.Max, before.X.Max * 1000);
    // For example, an axis from 0 to 400 becomes one from -200 to 0: the new minimum comes from
    // the old maximum.
    QCOMPARE(w->Graph().Layout.Y.Min, before.Y.Max * -0.5);  // a negative multiplier swaps the ends
    // A zero multiplier is refused and changes nothing.
    script.ExpectInput(tv::kXMultiplierPrompt, "0").ExpectInput(tv::kYMultiplierPrompt, "1")
        .ExpectInfo("An axis multiplier must be a number other than 0");
    Trigger(w, "ScaleYaxis1");
    QVERIFY2(script.Done(), script.Remaining().c_str());
    // Point 5 was at x = 2.5 and still stands at 2500 from the first run, so the refused zero
    // reached neither the series nor its file.
    QCOMPARE(Series(w, 0)[5].x, pts[5].x * 1000);
    delete w;
  }

  void linearFitReportsAndDrawsTheLine() {
    tvtest::FreshHome home;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    const auto pts = NoisyLine(300, 40, -1.5, 2);
    auto* w = Open({pts});
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QImage before = w->Picture();
    tv::tLinearFit fit;
    std::string why;
    // The test makes its own fit of the same points to get the message it expects from the
    // command. The slope check further down compares with the known -1.5 and so does not depend on
    // FitLine agreeing with itself.
    QVERIFY(tv::FitLine(pts, fit, why));
    const std::string text = tv::LinearFitText(fit);
    QVERIFY(text.rfind("Intercept: ", 0) == 0);
    QVERIFY(text.find("\nSlope: ") != std::string::npos && text.find("\nr:") != std::string::npos);
    script.ExpectInfo(text);
    Trigger(w, "Linearfit1");
    QVERIFY2(script.Done(), script.Remaining().c_str());
    QVERIFY(w->Graph().Decor.ShowFit);
    // With 300 points over x = 0 to 149.5 and noise of 6, the standard error of the slope is about
    // 0.008, so 0.1 leaves ample room for the noise.
    QVERIFY(std::fabs(w->Graph().Decor.Fit.Slope + 1.5) < 0.1);
    QVERIFY(Differing(w->Picture(), before) > 200);
    // The line is black where it crosses the middle of the x range.
    const tv::tGraphLayout& g = w->Graph().Layout;
    const double xm = (g.X.Min + g.X.Max) / 2;
    // The probe takes the y of the fitted line at the middle x and turns both into pixels with the
    // graph's own layout. Channel values up to 59 pass, so the pixel need not be pure black.
    const QColor at = w->Picture().pixelColor(tv::XToPixel(g, xm), tv::YToPixel(g, fit.Intercept + fit.Slope * xm));
    QVERIFY(at.red() < 60 && at.green() < 60 && at.blue() < 60);
    Shot(w, "graph-linear-fit.png");
    delete w;
  }

  void monthlyAverageAddsTheMeanOfEachMonth() {
    tvtest::FreshHome home;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    // The 92 days are March (31), April (30) and May (31). As y equals the day number, each mean
    // can be worked out by hand.
    std::vector<tv::tGraphPoint> pts;
    // 2021-03-01 onwards, one point a day: March has 31 values 0..30.
    for (int d = 0; d < 92; ++d) pts.push_back({double(d), double(d)});
    auto* plain = Open({pts});
    // First the same points on the default grid, which has no time axis: the command must explain
    // itself and add no series.
    script.ExpectInfo("Monthly average needs a time axis (grid kinds \"X Time, ...\")");
    Trigger(plain, "Monthlyaverage1");
    QVERIFY2(script.Done(), script.Remaining().c_str());
    QCOMPARE(plain->Graph().SeriesFiles.size(), std::size_t(1));
    delete plain;
    auto* w = Open({pts}, tv::kXTimeYFullGrid);
    Trigger(w, "Monthlyaverage1");
    QCOMPARE(w->Graph().SeriesFiles.size(), std::size_t(2));
    const auto months = Series(w, 1);
    QCOMPARE(months.size(), std::size_t(3));
    QCOMPARE(months[0].y, 15.0);           // March: 0..30
    QCOMPARE(months[1].y, 31 + 14.5);      // April: 31..60
    QCOMPARE(months[2].y, 61 + 15.0);      // May: 61..91
    // April runs from day 31 up to day 61, so its middle is 46. That is the middle of the calendar
    // month, not the mean of its x values, which would be 45.5.
    QCOMPARE(months[1].x, 31 + 15.0);      // the middle of April
    delete w;
  }

  void pointDensityCountsEveryPointAndShowsItsLegend() {
    tvtest::FreshHome home;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    std::mt19937 rng(4);
    std::normal_distribution<double> gx(50, 15), gy(20, 6);
    std::vector<tv::tGraphPoint> cloud;
    // cloud.size() is the number of points already stored, so y drifts upwards from 0 to almost 10
    // (0.2 * 4999 / 100) and the cloud is not the same from start to end.
    for (int i = 0; i < 5000; ++i) cloud.push_back({gx(rng), gy(rng) + 0.2 * cloud.size() / 100.0});
    auto* w = Open({cloud});
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QAction* legend = w->findChild<QAction*>(QStringLiteral("Zcolorscalelegend1"));
    // The legend command is available only while the density is shown; it is checked here before
    // and below after the density is switched on.
    QVERIFY(!legend->isEnabled());
    script.ExpectInput(tv::kDensityCellsPrompt, "24");
    Trigger(w, "Pointdensity1");
    QVERIFY2(script.Done(), script.Remaining().c_str());
    const tv::tDensityGrid& d = w->Graph().Decor.Density;
    QCOMPARE(d.Cells, 24);
    long total = 0;
    for (int n : d.Counts) total += n;
    QCOMPARE(total, long(cloud.size()));  // the axes were fitted to the data: all inside
    QVERIFY(legend->isEnabled());
    // Taken with the density already drawn, so the difference counted below comes from the legend
    // alone.
    const QImage cells = w->Picture();
    Trigger(w, "Zcolorscalelegend1");
    QVERIFY(w->Graph().Decor.ShowDensityLegend);
    QVERIFY(Differing(w->Picture(), cells) > 500);
    Shot(w, "graph-point-density.png");
    // Unchecking Point density brings the series back.
    Trigger(w, "Pointdensity1");
    QVERIFY(!w->Graph().Decor.ShowDensity);
    delete w;
  }

  void markersAreChosenDrawnAndKept() {
    tvtest::FreshHome home;
    tv::gui::QtSession session;
    tv::ScopedSession use(session);
    std::vector<std::vector<tv::tGraphPoint>> series;
    for (int s = 0; s < 3; ++s) {
      std::vector<tv::tGraphPoint> pts;
      // The three series swing by at most 8 around 10, 35 and 60, so their bands (2 to 18, 27 to
      // 43, 52 to 68) do not overlap and markers of one series stay clear of the points of
      // another.
      for (int i = 0; i <= 20; ++i) pts.push_back({i * 5.0, 10 + 25 * s + 8 * std::sin(i / 3.0 + s)});
      series.push_back(pts);
    }
    auto* w = Open(series);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Has to be installed before the command is triggered: the dialog is modal, so Trigger returns
    // only after this callback has pressed OK.
    tvtest::WhenModal([](QWidget* d) {
      // Field names count the series from 1, while Decor.Styles counts from 0, so the fields of
      // series 1 end up in styles[0].
      auto set = [d](const char* what, int series, auto apply) {
        auto name = QString::fromStdString(tv::graph_field::MarkerField(what, series));
        apply(d, name);
      };
      set("Symbol", 1, [](QWidget* d, const QString& n) { d->findChild<QComboBox*>(n)->setCurrentIndex(3); });
      set("Size", 1, [](QWidget* d, const QString& n) { d->findChild<QSpinBox*>(n)->setValue(10); });
      set("Symbol", 2, [](QWidget* d, const QString& n) { d->findChild<QComboBox*>(n)->setCurrentIndex(4); });
      set("Width", 2, [](QWidget* d, const QString& n) { d->findChild<QSpinBox*>(n)->setValue(2); });
      set("Symbol", 3, [](QWidget* d, const QString& n) { d->findChild<QComboBox*>(n)->setCurrentIndex(6); });
      d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const QImage lines = w->Picture();
    Trigger(w, "LineandPointMarkers1");
    const auto& styles = w->Graph().Decor.Styles;
    // Only a symbol and a size were set for this series, yet `points` is on: choosing a symbol is
    // enough to have the points drawn. Index 3 of the list is the square, 4 the triangle and 6 the
    // cross.
    QVERIFY(styles[0].points && styles[0].symbol == tv::tMarkerSymbol::Square && styles[0].symbolSize == 10);
    QVERIFY(styles[1].points && styles[1].symbol == tv::tMarkerSymbol::Triangle && styles[1].lineWidth == 2);
    QVERIFY(styles[2].points && styles[2].symbol == tv::tMarkerSymbol::Cross);
    QVERIFY(!styles[3].points);
    QVERIFY(Differing(w->Picture(), lines) > 500);
    // A filled square of series 1's colour sits on its first point.
    const tv::tGraphLayout& g = w->Graph().Layout;
    // The probe uses the point at index 3, x = 15, and sits two pixels right of and below it, so
    // it tests the fill around the point rather than its centre.
    const QColor c = w->Picture().pixelColor(tv::XToPixel(g, series[0][3].x) + 2, tv::YToPixel(g, series[0][3].y) + 2);
    QCOMPARE(c, QColor(QRgb(0xFF000000u | styles[0].colour)));
    Shot(w, "graph-markers.png");
    // Kept: a new graph starts with them.
    QVERIFY(tv::FileExists(tv::MarkerSettingsPath()));
    // A default-constructed graph takes over the saved marker settings. It is built in the same
    // fresh home, so they can only come from the dialog above.
    tv::tBaseGraph next;
    QVERIFY(next.Decor.Styles[1].symbol == tv::tMarkerSymbol::Triangle && next.Decor.Styles[1].points);
    delete w;
  }

  void labelsSitOnTheNearestPoints() {
    tvtest::FreshHome home;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    const auto pts = NoisyLine(100, 0, 1, 3);
    auto* w = Open({pts});
    const QImage before = w->Picture();
    // The points are 0.5 apart, so 10.2 goes to 10.0 (0.2 away, against 0.3 to 10.5) and 30.9 to
    // 31.0. A label takes the x and y of its point, not the typed x.
    script.ExpectDialog(tv::kLabelPointsDialog, {{tv::graph_field::LabelXValues, "10.2, 30.9"}});
    Trigger(w, "Labelpointsatopprofile1");
    QVERIFY2(script.Done(), script.Remaining().c_str());
    const auto& labels = w->Graph().Decor.Labels;
    QCOMPARE(labels.size(), std::size_t(2));
    QCOMPARE(labels[0].x, 10.0);
    QCOMPARE(labels[0].y, pts[20].y);
    QCOMPARE(labels[1].x, 31.0);
    QVERIFY(Differing(w->Picture(), before) > 100);
    // Text that is not a number brings a message and then the dialog again, so a single trigger
    // uses up all three expectations.
    script.ExpectDialog(tv::kLabelPointsDialog, {{tv::graph_field::LabelXValues, "ten"}})
        .ExpectInfo("\"ten\" is not a number")
        .ExpectDialog(tv::kLabelPointsDialog, {{tv::graph_field::LabelXValues, ""}});
    Trigger(w, "Labelpointsatopprofile1");
    QVERIFY2(script.Done(), script.Remaining().c_str());
    QVERIFY(w->Graph().Decor.Labels.empty());
    delete w;
  }

  void viewDataListsCopiesAndSavesTheRecords() {
    tvtest::FreshHome home;
    tvtest::TempDir dir;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    const auto a = NoisyLine(40, 1, 1, 5), b = NoisyLine(7, 3, -1, 6);
    auto* w = Open({a, b});
    Trigger(w, "Viewdata1");
    tv::gui::TViewDataWindow* view = nullptr;
    // The command returns nothing to the caller, so the new window is looked for among the
    // application's top-level widgets.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<tv::gui::TViewDataWindow*>(t)) view = v;
    QVERIFY(view);
    QTableWidget* table = view->Table();
    // The series follow one another: rows 0 to 39 hold the 40 records of the first and rows 40 to
    // 46 the 7 of the second. Row 40 is therefore the first to show series 2 in column 0.
    QCOMPARE(table->rowCount(), 47);
    QCOMPARE(table->item(40, 0)->text(), QStringLiteral("2"));
    QCOMPARE(table->item(3, 2)->text().toDouble(), a[3].y);  // exact
    table->selectRow(41);
    view->Copy();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("2\t%1\t%2\n").arg(table->item(41, 1)->text(), table->item(41, 2)->text()));
    // The name is given without an extension; the file is then read as records.TXT, so saving has
    // to add it.
    script.ExpectSaveFile("Save data", dir.File("records"));
    view->findChild<QPushButton*>(QStringLiteral("Save"))->click();
    QVERIFY2(script.Done(), script.Remaining().c_str());
    std::string text, why;
    QVERIFY(w->Graph().DataText(text, why));
    QCOMPARE(QString::fromStdString(tvtest::ReadFile(dir.File("records.TXT"))), QString::fromStdString(text));
    // The view goes first. A QObject takes itself out of its parent when destroyed, so this order
    // holds whether or not the graph window owns the view, while the reverse could delete it
    // twice.
    delete view;
    delete w;
  }

  void theProbabilityListAndGridSizeSetTheAxes() {
    tvtest::FreshHome home;
    tv::gui::QtSession session;
    tv::ScopedSession use(session);
    std::vector<tv::tGraphPoint> pts;
    for (int i = 1; i < 100; ++i) pts.push_back({double(i), double(i)});
    auto* w = Open({pts});
    // 99 is an index the list does not have, so the -1 expected below also proves that the
    // callback ran.
    int opened = 99;
    tvtest::WhenModal([&opened](QWidget* d) {
      auto* prob = d->findChild<QComboBox*>(QStringLiteral("Probability axis"));
      opened = prob->currentIndex();
      prob->setCurrentIndex(1);
      // Looked up before Grid Size opens: findChild searches descendants at every depth, and that
      // dialog brings a button box of its own.
      auto* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
      // Grid Size: the four intervals in a dialog of their own.
      tvtest::WhenModal([](QWidget* g) {
        for (auto [name, value] : {std::pair{"Horizontal label interval", "20"}, {"Horizontal tick interval", "4"},
                                   {"Vertical label interval", "0"}, {"Vertical tick interval", "0"}})
          g->findChild<QLineEdit*>(QString::fromUtf8(name))->setText(QString::fromUtf8(value));
        g->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      }, d);
      // The click returns only once the inner dialog is closed, so the inner callback must already
      // be waiting. The outer dialog must then show the interval typed in the inner one.
      d->findChild<QPushButton*>(QStringLiteral("GridSize"))->click();
      QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("Horizontal label interval"))->text(), QStringLiteral("20"));
      ok->click();
    });
    QVERIFY(w->Graph().Modify());
    QCOMPARE(opened, -1);  // a linear axis: no probability kind chosen
    // Index 1 of the list stands for Prob1. The enum values are compared as int so that a failure
    // prints them.
    QCOMPARE(int(w->Graph().Layout.Y.Kind), int(tv::AxisKind::Prob1));
    QCOMPARE(w->Graph().Layout.Y.Min, 1.0);
    QCOMPARE(w->Graph().Layout.Y.Max, 99.0);
    QCOMPARE(w->Graph().Layout.X.LabelInterval, 20.0);
    QCOMPARE(w->Graph().Layout.X.TickInterval, 4.0);
    // Opened again, the list shows the axis's kind.
    tvtest::WhenModal([&opened](QWidget* d) {
      opened = d->findChild<QComboBox*>(QStringLiteral("Probability axis"))->currentIndex();
      d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    // Modify() returns true after OK and false after Cancel, so this run only reads the list and
    // leaves the axis as it was.
    QVERIFY(!w->Graph().Modify());
    QCOMPARE(opened, 1);
    delete w;
  }

  void dragResizeShowsTheBoxWhileDragging() {
    tvtest::FreshHome home;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    auto* w = Open({NoisyLine(100, 0, 1, 7)});
    QVERIFY(QTest::qWaitForWindowExposed(w));
    Trigger(w, "Dragresize1");
    QWidget* canvas = w->centralWidget();
    // The button stays down until the release further down, so the box and the grabbed canvas are
    // checked in the middle of the drag.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(150, 100));
    QTest::mouseMove(canvas, QPoint(400, 300));
    QCOMPARE(w->DragBox(), QRect(QPoint(150, 100), QPoint(400, 300)));
    const QImage shown = canvas->grab().toImage();
    int red = 0;
    // Counts red pixels along the top edge of the box, 251 pixels long. Asking for just over 50
    // lets a broken line pass as well as a solid one.
    for (int x = 150; x <= 400; ++x) red += shown.pixelColor(x, 100) == QColor(Qt::red);
    QVERIFY(red > 50);
    const double xmax = w->Graph().Layout.X.Max;
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(400, 300));
    QVERIFY(w->DragBox().isEmpty());
    // Releasing the button applies the box: the x axis now ends at its right edge, left of the old
    // maximum.
    QVERIFY(w->Graph().Layout.X.Max < xmax);
    delete w;
  }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(GraphAnalysisTest)
#include "graph_analysis_test.moc"
