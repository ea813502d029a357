// The graph window's picture commands on Qt's offscreen platform: Font and
// Print through the scripted session's dialogs (Print into a PDF file),
// Save image and Edit image, and a graph with a time axis.
#include <QtTest>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include <cmath>

#include "graphs/gui/graph_dialogs.h"
#include "graphs/graph_render.h"
#include "graphs/gui/graph_window.h"
#include "graphs/time_axis.h"
#include "shell/paths.h"
#include "shell/gui/qt_session.h"
#include "shell/gui/printer_choice.h"
#include "support/scripted_session.h"
#include "../../shell/gui/modal_helper.h"
#include "support/test_env.h"

namespace {

// Makes 401 points with x from 0 to 100. The fit comes after AddSeries because it takes the axis
// ranges from the data.
std::unique_ptr<tv::tBaseGraph> SineGraph() {
  auto graph = std::make_unique<tv::tBaseGraph>();
  std::vector<tv::tGraphPoint> pts;
  for (int i = 0; i <= 400; ++i) pts.push_back({i * 0.25, 50 * std::sin(i / 20.0) + 0.3 * i});
  graph->AddSeries(pts);
  std::string why;
  graph->FitToData(why);
  graph->Layout.XLabel = "Distance (km)";
  graph->Layout.YLabel = "Elevation (m)";
  return graph;
}

// The window takes over the graph, so tests reach it through w->Graph() afterwards. The caller
// deletes the window.
tv::gui::TThisBaseGraph* Open(std::unique_ptr<tv::tBaseGraph> graph) {
  auto* w = new tv::gui::TThisBaseGraph(std::move(graph));
  w->resize(700, 520);
  w->show();
  return w;
}

// Saves a picture of the widget only when the environment variable names a folder, and otherwise
// does nothing. No check depends on it.
void Shot(QWidget* w, const char* name) {
  if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"))
    w->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name));
}

// Pixels that differ between two pictures of the same size.
int Differing(const QImage& a, const QImage& b) {
  // Walks over the size of a and reads b at the same places, so b must not be smaller than a.
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace

// Qt Test runs the private slots as separate tests. Each one sets up its own home folder and
// session, so none relies on a window or script left by another.
class GraphCommandsTest : public QObject {
  Q_OBJECT
private slots:
  // Qt Test calls this slot once before the others, so the dialogs are registered by the time a
  // session is asked to show one.
  void initTestCase() { tv::gui::RegisterGraphDialogs(); }

  // The Qt windows behind the session's dialogs: a time grid kind renames
  // the x range "Starting" and "Ending", and the font dialog's choice
  // reaches the graph.
  void theQtDialogsCarryTimeAxesAndFonts() {
    tvtest::FreshHome home;
    tv::gui::QtSession session;
    tv::ScopedSession use(session);
    tv::tBaseGraph g;
    QVERIFY(g.AddSeries({{0, 1}, {400, 2}}));
    QString minCaption, maxCaption;
    // The handler is set up first because Modify() does not return until the dialog closes. The
    // captions are copied out, since they are compared after the dialog has finished.
    tvtest::WhenModal([&](QWidget* w) {
      auto* grid = w->findChild<QComboBox*>(QStringLiteral("Grid"));
      auto* form = w->findChild<QFormLayout*>();
      auto* minX = w->findChild<QLineEdit*>(QStringLiteral("Min x"));
      auto caption = [&](const char* name) {
        // Finds the label through its field. The field keeps its object name "Min x" even when the
        // visible caption changes to "Starting".
        auto* label = qobject_cast<QLabel*>(form->labelForField(w->findChild<QLineEdit*>(QString::fromUtf8(name))));
        return label ? label->text() : QString();
      };
      QCOMPARE(caption("Min x"), QStringLiteral("Min x"));
      grid->setCurrentIndex(tv::kXTimeYFullGrid);
      minCaption = caption("Min x");
      maxCaption = caption("Max x");
      // The object name ends in a blank, and findChild needs the exact name.
      w->findChild<QLineEdit*>(QStringLiteral("Year "))->setText(QStringLiteral("2020"));
      minX->setText(QStringLiteral("2020-01-11"));
      w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(g.Modify());
    QCOMPARE(minCaption, QStringLiteral("Starting"));
    QCOMPARE(maxCaption, QStringLiteral("Ending"));
    QVERIFY(tv::IsTimeAxis(g.Layout));
    QCOMPARE(g.Layout.Start.year, 2020);
    // The x range is kept in days from the start of the axis: 11 January is ten days after 1
    // January 2020.
    QCOMPARE(g.Layout.X.Min, 10.0);

    tvtest::WhenModal([](QWidget* w) {
      // A different kind of dialog gives null here, and QVERIFY then leaves the handler before the
      // pointer is used.
      auto* d = qobject_cast<QFontDialog*>(w);
      QVERIFY(d);
      QFont f(QStringLiteral("DejaVu Sans Mono"));
      f.setPointSize(14);
      d->setCurrentFont(f);
      d->accept();
    });
    QVERIFY(g.PickFont());
    QCOMPARE(g.Layout.Font.Points, 14);
    // Searches within the name instead of comparing all of it, so a longer name that contains the
    // family also passes.
    QVERIFY(g.Layout.Font.Name.find("DejaVu Sans Mono") != std::string::npos);
  }

  void fontComesFromTheSessionDialogAndRedraws() {
    tvtest::FreshHome home;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    auto* w = Open(SineGraph());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QImage before = w->Picture();
    // Copied before the font changes, because the layout is updated in place. The larger axis text
    // needs a wider left margin, while the picture itself must keep its size.
    const int left = w->Graph().Layout.LeftMargin;
    script.ExpectDialog(tv::kGraphFontDialog, {{"Font name", "DejaVu Serif"}, {"Size", "16"}, {"Italic", "1"}});
    // The script must be queued before this, since the action opens the font dialog at once.
    w->findChild<QAction*>(QStringLiteral("Font1"))->trigger();
    QVERIFY2(script.Done(), script.Remaining().c_str());
    QCOMPARE(w->Graph().Layout.Font.Name, std::string("DejaVu Serif"));
    QVERIFY(w->Graph().Layout.LeftMargin > left);
    QCOMPARE(w->Picture().size(), before.size());
    QVERIFY(Differing(w->Picture(), before) > 1000);
    w->update();
    // Lets the event loop handle the repaint before the screenshot is taken.
    QTest::qWait(50);
    Shot(w, "graphs-font.png");
    delete w;
  }

  void printIsOffWithoutAPrinterAndPrintsToPdf() {
    tvtest::FreshHome home;
    tvtest::TempDir dir;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    auto* w = Open(SineGraph());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QAction* print = w->findChild<QAction*>(QStringLiteral("Print1"));
    QVERIFY(print);
    // The expected state depends on the machine, with or without a printer. The test then calls
    // Print() directly, as a disabled action would ignore a trigger.
    QCOMPARE(print->isEnabled(), tv::gui::PrintersAvailable());
    const std::string pdf = dir.File("graph.pdf");
    script.ExpectDialog(tv::kGraphPrintDialog, {{"Output file", pdf}, {"Landscape", "1"}});
    w->Print();
    QVERIFY2(script.Done(), script.Remaining().c_str());
    QFile f(QString::fromStdString(pdf));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The PDF is checked as raw bytes: its signature, the page count, an embedded TrueType font
    // and the absence of a bitmap.
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.contains("/Count 1"));     // one page
    QVERIFY(bytes.contains("/FontFile2"));    // the labels are text, not pixels
    QVERIFY(!bytes.contains("/Subtype /Image"));
    // A cancelled print dialog prints nothing.
    const std::string none = dir.File("none.pdf");
    // The final false makes the script cancel the dialog, although a file name has been filled in.
    script.ExpectDialog(tv::kGraphPrintDialog, {{"Output file", none}}, false);
    w->Print();
    QVERIFY(!tv::FileExists(none));
    delete w;
  }

  void saveAndEditImageWriteThePictureShown() {
    tvtest::FreshHome home;
    tvtest::TempDir dir;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    auto* w = Open(SineGraph());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Image files may load in another pixel format, so both sides are converted to RGB32 before
    // their pixels are compared.
    const QImage shown = w->Picture().convertToFormat(QImage::Format_RGB32);

    const std::string edit = w->EditImage(false);
    QCOMPARE(QString::fromStdString(edit),
             QString::fromStdString(tv::TempFolder() + tv::kEditImageName));
    QImage written(QString::fromStdString(edit));
    QCOMPARE(written.size(), shown.size());
    // The edit copy must match the screen in each pixel, so it has to be stored without loss.
    QCOMPARE(Differing(written.convertToFormat(QImage::Format_RGB32), shown), 0);

    // No extension: BMP is added, as for map pictures.
    script.ExpectSaveFile("Save Image As", dir.File("plain"));
    w->SaveImage();
    // The extension is added in capitals, which matters where file names are case-sensitive.
    QImage bmp(QString::fromStdString(dir.File("plain.BMP")));
    QCOMPARE(Differing(bmp.convertToFormat(QImage::Format_RGB32), shown), 0);
    script.ExpectSaveFile("Save Image As", dir.File("small.jpg")).ExpectInput("Compression (1-100)", "40");
    w->SaveImage();
    QImage jpeg(QString::fromStdString(dir.File("small.jpg")), "JPEG");
    // JPEG compression changes pixel values, so only the size can be compared. The compression
    // question follows the file dialog in the script.
    QCOMPARE(jpeg.size(), shown.size());
    QVERIFY2(script.Done(), script.Remaining().c_str());
    delete w;
  }

  void aTimeAxisLabelsTheCalendar() {
    tvtest::FreshHome home;
    tv::ScriptedSession script;
    tv::ScopedSession use(script);
    auto graph = std::make_unique<tv::tBaseGraph>();
    // The grid kind and start date are set before the fit, so that the x values are already days
    // from 1 January 2023 when the ranges are chosen.
    graph->Layout.Grid = tv::kXTimeYPartGrid;
    graph->Layout.Start = {2023, 1, 1};
    std::vector<tv::tGraphPoint> pts;
    // Steps of three days end at day 729, which is 30 December 2024, so the axis spans two
    // calendar years.
    for (int d = 0; d <= 730; d += 3)
      pts.push_back({double(d), 12 + 10 * std::sin(2 * M_PI * (d - 100) / 365.25) + (d % 7) * 0.4});
    graph->AddSeries(pts);
    std::string why;
    QVERIFY(graph->FitToData(why));
    graph->Layout.XLabel = "Date";
    graph->Layout.YLabel = "Water level (m)";
    auto* w = Open(std::move(graph));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    std::vector<tv::tTimeLabel> labels;
    std::vector<double> ticks;
    // Asks for the marks of an axis 600 pixels wide. The first label must be the month, with the
    // year as its context on the second line.
    tv::TimeAxisMarks(w->Graph().Layout, 600, labels, ticks);
    QVERIFY(!labels.empty());
    QCOMPARE(labels.front().text, std::string("Jan"));
    QCOMPARE(labels.front().context, std::string("2023"));
    // The second line of labels needs room under the axis.
    tv::tGraphLayout plain = w->Graph().Layout;
    // A copy of the layout with an ordinary grid gives the margin for one line of labels to
    // compare with.
    plain.Grid = tv::kPartGrid;
    tv::ComputeGraphMargins(plain);
    QVERIFY(w->Graph().Layout.BottomMargin > plain.BottomMargin);
    w->update();
    QTest::qWait(50);
    Shot(w, "graphs-time-axis.png");
    delete w;
  }
};

// Supplies main() with a Qt application. The moc output is included below because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(GraphCommandsTest)
#include "graph_commands_test.moc"
