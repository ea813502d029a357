// The graph window and the spectrum window on Qt's offscreen platform: the
// picture is the headless painter's, the filters redraw, and closing the
// window removes its series files.
#include <QtTest>

#include <cmath>

#include "graphs/gui/graph_dialogs.h"
#include "graphs/gui/graph_window.h"
#include "shell/paths.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

// Takes one synthetic series through a whole session: the graph is fitted, moved into a window,
// filtered there and redrawn, then its spectrum is computed and moved into a second window, with
// the statistics beside it as text. After the move the window owns the graph, so the filter and
// the transform reach it through Graph().
class GraphWindowTest : public QObject {
  Q_OBJECT
private slots:
  void showsTheSeriesAndItsSpectrum() {
    tvtest::FreshHome home;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    auto graph = std::make_unique<tv::tBaseGraph>();
    std::vector<tv::tGraphPoint> pts;
    // Two sines with periods of 32 and 200 samples plus a sawtooth from 0 to 18: the 2048 samples
    // hold 64 whole cycles of the first and 10.24 of the second.
    for (int i = 0; i < 2048; ++i)
      pts.push_back({double(i), 40 * std::sin(2 * M_PI * i / 32.0) + 15 * std::sin(2 * M_PI * i / 200.0) +
                                    (i % 7) * 3.0});
    QVERIFY(graph->AddSeries(pts));
    std::string why;
    QVERIFY(graph->FitToData(why));
    graph->Layout.XLabel = "Sample";
    graph->Layout.YLabel = "Value";
    // Copied now, because the graph is moved away on the next line and its file is looked for
    // after the window is gone.
    std::string file = graph->SeriesFiles[0];
    auto* w = new tv::gui::TThisBaseGraph(std::move(graph));
    w->resize(700, 520);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QStringLiteral("Base Graph"));
    QVERIFY(w->Graph().Filter(9));
    w->Redraw();
    QCOMPARE(w->Picture().width(), w->Graph().Layout.Width);
    const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR");
    if (dir) w->grab().save(QString::fromUtf8(dir) + QStringLiteral("/graph-window.png"));

    auto spectrum = tv::StartFFT(w->Graph(), true);
    QVERIFY(spectrum);
    // Taken before the move below empties the pointer.
    QString table = QString::fromStdString(spectrum->TableText);
    auto* s = new tv::gui::TThisBaseGraph(std::move(spectrum));
    s->resize(700, 520);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QCOMPARE(s->windowTitle(), QStringLiteral("FFT--Fast Fourier Transform Power  Spectrum"));
    QWidget* text = tv::gui::ShowTextWindow(QStringLiteral("FFT statistics"), table);
    if (dir) {
      s->grab().save(QString::fromUtf8(dir) + QStringLiteral("/spectrum-window.png"));
      text->grab().save(QString::fromUtf8(dir) + QStringLiteral("/fft-statistics.png"));
    }
    text->close();
    delete s;
    delete w;
    QVERIFY(!tv::FileExists(file));
  }
};

QTEST_MAIN(GraphWindowTest)
#include "graph_window_test.moc"
