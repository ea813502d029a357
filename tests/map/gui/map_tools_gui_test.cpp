// The map window's tools on Qt's offscreen platform: the distance tool's
// message and its inverting line, the contour options (and their refusal
// of interval 0), the grid options and the MGRS toggles. With
// TOLVANE_SCREENSHOT_DIR set, the window is also saved there as a picture
// (a contour map with grid, scale bar and legend, and the measuring tool
// in use).
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>

#include "core/dem_dataset.h"
#include "core/map_projection_seam.h"
#include "core/open_dems.h"
#include "geodesy/coord_text.h"
#include "geodesy/datum_tables.h"
#include "map/gui/map_form.h"
#include "map/gui/map_tools_gui.h"
#include "shell/gui/printer_choice.h"
#include "map/map_info.h"
#include "map/image_files.h"
#include "map/overlay_options.h"
#include "shell/gui/dialog_registry.h"
#include "shell/paths.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::TMapForm;

namespace {

// A 301 × 301 UTM grid (30 m) of two hills and a valley.
int AddHills() {
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  const int n = 301;
  dem.DEMHeader.ColCount = n;
  dem.DEMHeader.RowCount = n;
  dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 30;
  dem.DEMHeader.SWCornerX = 493000;
  dem.DEMHeader.SWCornerY = 3996000;
  dem.DEMHeader.UTMZone = 11;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMName = "HILLS";
  dem.AllocateGrid();
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) {
      const double x = double(c) / n, y = double(r) / n;
      const double z = 200 + 900 * std::exp(-((x - .3) * (x - .3) + (y - .6) * (y - .6)) / .03) +
                       600 * std::exp(-((x - .75) * (x - .75) + (y - .3) * (y - .3)) / .02) + 150 * x;
      dem.SetZ(c, r, std::int16_t(std::lround(z)));
    }
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return slot;
}

// The same hills held in a Lambert conformal conic projection of their own
// (100 m spacing), astride the boundary of UTM zones 14 and 15.
int AddLambertHills() {
  const int slot = AddHills();
  tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 100;
  dem.DEMHeader.SWCornerX = 315000;
  dem.DEMHeader.SWCornerY = 105000;
  dem.DEMHeader.UTMZone = 14;
  dem.DEMName = "LAMBERT HILLS";
  tv::tMapProjection p;
  p.rec.type = tv::kProjLambertConformal;
  p.rec.ellipsoid = 3;  // WGS84
  const double deg = 0.017453292519943295;
  p.rec.phi0 = 40 * deg;
  p.rec.lambda0 = -100 * deg;
  p.rec.phi1 = 33 * deg;
  p.rec.phi2 = 45 * deg;
  p.SetUp(640, 480);
  dem.DEMProjection = std::make_unique<tv::tMapProjectionSeam>(p);
  dem.SetUpGeometry();
  return slot;
}

void DoubleClick(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Screenshot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("TOLVANE_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QApplication::processEvents();
  w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

// Runs `act` on the next modal dialog once it is shown (it must close it).
void OnModalDialog(std::function<void(QDialog*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(d);
  });
  timer->start();
}

QPushButton* Button(QDialog* d, const QString& text) {
  for (QPushButton* b : d->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Pages of a PDF file written by Qt: one page object each.
int PdfPages(const std::string& path) {
  const std::string pdf = tvtest::ReadFile(path);
  int pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

}  // namespace

class MapToolsGuiTest : public QObject {
  Q_OBJECT
private:
  tvtest::FreshHome* home_ = nullptr;
  tvtest::TempDir* dir_ = nullptr;
  tv::ScriptedSession script_;

private slots:
  void init() {
    home_ = new tvtest::FreshHome;
    dir_ = new tvtest::TempDir;
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::Settings().SecondaryDatumCode = "NAS-C";
    tv::Settings().DefaultUTMZone = 11;
    tv::LoadDatumTables("", "");
    tv::SetSessionLogFile(dir_->File("session.log"));
    tv::SetSession(&script_);
    tv::gui::RegisterOverlayDialogs();
  }
  void cleanup() {
    tv::CloseAllDEMs(true);
    QApplication::processEvents();
    tv::SetSession(nullptr);
    tv::SetSessionLogFile("");
    QVERIFY2(script_.Done(), script_.Remaining().c_str());
    delete dir_;
    delete home_;
  }

  void distanceToolReportsAndDrawsAnInvertingLine() {
    int slot = AddHills();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapReflectance, true, "");
    form.show();
    QVERIFY(form.MapDraw().OneToOne());
    form.DrawColoredMap();
    const tv::tMapDraw& map = form.MapDraw();
    const QImage before = form.ImageWidget()->Image();
    form.Action(tv::gui::tMapAction::DistanceButton)->trigger();
    QCOMPARE(tv::gui::MouseMode(), 2);
    // 100 columns of 30 m due east.
    const QPoint a(map.LeftMargin + 50, 150), b(map.LeftMargin + 150, 150);
    DoubleClick(form.ImageWidget(), a);
    QCOMPARE(tv::gui::MouseMode(), 3);
    const std::string want = "Distance:  " + tv::DistanceText(3000) + "\n dx=" + tv::DistanceText(3000) +
                             "   dy =" + tv::DistanceText(0) + "\nBearing:    90.0\xB0   N90E\n\n" +
                             "Add another segment";
    script_.ExpectYesNo(want, false);
    DoubleClick(form.ImageWidget(), b);
    QCOMPARE(tv::gui::MouseMode(), 1);
    const QImage after = form.ImageWidget()->Image();
    const QRgb p0 = before.pixel(map.LeftMargin + 100, 150), p1 = after.pixel(map.LeftMargin + 100, 150);
    QCOMPARE(qRed(p1), 255 - qRed(p0));
    QCOMPARE(qGreen(p1), 255 - qGreen(p0));
    QCOMPARE(after.pixel(map.LeftMargin + 100, 160), before.pixel(map.LeftMargin + 100, 160));
  }

  void contourOptionsRefuseIntervalZeroAndDrawTheContourMap() {
    int slot = AddHills();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapElevChroma, true, "");
    form.show();
    const int before = form.MapDraw().ContourInterval;
    script_.ExpectDialog(tv::kContourOptionsDialog, {{tv::contour_field::Interval, "0"}});
    script_.ExpectInfo("Contour interval must be from 1 to 32767");
    form.Action(tv::gui::tMapAction::Contour1)->trigger();
    QCOMPARE(form.MapDraw().ContourInterval, before);
    script_.ExpectDialog(tv::kContourOptionsDialog, {{tv::contour_field::Interval, "50"}});
    form.Action(tv::gui::tMapAction::Contour1)->trigger();
    QCOMPARE(form.MapDraw().ContourInterval, 50);
    QCOMPARE(int(form.MapDraw().MapType), int(tv::kMapContour));
    QCOMPARE(int(tv::Settings().ContourIntervalDefault), 50);

    // Grid options: both grids, labels, scale bar from the settings.
    tv::Settings().ScaleBar = true;
    script_.ExpectDialog(tv::kGridOptionsDialog, {{tv::grid_field::Grid, "2"},
                                                  {tv::grid_field::LabelLatLong, "1"},
                                                  {tv::grid_field::UTMInterval, "1000"}});
    form.Action(tv::gui::tMapAction::GridButton)->trigger();
    QCOMPARE(int(tv::Settings().MapGridKind), 2);
    QCOMPARE(form.MapDraw().UTMGridSpacing, 1000.0);
    QCOMPARE(form.MapDraw().LeftMargin, 60);
    form.resize(760, 760);
    Screenshot(form, "contour-map-grid-scalebar.png");

    // Moved marginalia stay where they were put through redraws.
    script_.ExpectDialog(tv::kMarginaliaDialog, {{"Scale bar X", "200"}, {tv::marginalia_field::BottomMargin, "140"}});
    form.Action(tv::gui::tMapAction::MapMarginalia1)->trigger();
    QCOMPARE(form.MapDraw().ScaleBarAnchor.x, 200);
    QCOMPARE(form.MapDraw().BottomMargin, 140);
    form.DrawColoredMap();
    QCOMPARE(form.MapDraw().BottomMargin, 140);
    QCOMPARE(form.ImageWidget()->Image().height(), form.MapDraw().MapHeight + 140);

    form.Action(tv::gui::tMapAction::MGRSGridZones1)->trigger();
    QVERIFY(form.MapDraw().ShowMGRSZones);
    QVERIFY(form.Action(tv::gui::tMapAction::MGRSGridZones1)->isChecked());
  }

  void measuringToolInUse() {
    int slot = AddHills();
    tv::Settings().MapGridKind = 0;
    tv::Settings().ScaleBar = true;
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapElevChroma, true, "");
    form.show();
    form.resize(760, 760);
    // On a real display the resize arrives as an event and refits the map:
    // the positions below are taken once it has.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(50);
    const tv::tMapDraw& map = form.MapDraw();
    form.Action(tv::gui::tMapAction::Distance1)->trigger();
    const QPoint a(map.LeftMargin + 80, 120), b(map.LeftMargin + 330, 380), c(map.LeftMargin + 420, 200);
    // The messages as the tool builds them; the second carries the total.
    double total = 0;
    const tv::tGridPoint ga = map.ScreenToGrid({double(a.x()), double(a.y())}).value_or(tv::tGridPoint{});
    const tv::tGridPoint gb = map.ScreenToGrid({double(b.x()), double(b.y())}).value_or(tv::tGridPoint{});
    const tv::tGridPoint gc = map.ScreenToGrid({double(c.x()), double(c.y())}).value_or(tv::tGridPoint{});
    const tv::tPoint pa{a.x(), a.y()}, pb{b.x(), b.y()}, pc{c.x(), c.y()};
    const std::string first = tv::DistanceMessage(map, ga, pa, gb, pb, total);
    const std::string second = tv::DistanceMessage(map, gb, pb, gc, pc, total);
    QVERIFY(second.find("Cumulative: ") != std::string::npos);
    DoubleClick(form.ImageWidget(), a);
    script_.ExpectYesNo(first, true);
    DoubleClick(form.ImageWidget(), b);
    Screenshot(form, "measuring-tool.png");
    script_.ExpectYesNo(second, false);
    DoubleClick(form.ImageWidget(), c);
    QCOMPARE(tv::gui::MouseMode(), 1);
  }
  // A DEM in a projection of its own carries both grids (leaning with the
  // projection), their labels, the scale bar and the terrain legend.
  void projectedDEMWithGridsAndLegend() {
    tv::Settings().MapGridKind = 2;
    tv::Settings().LatLongLabels = true;
    tv::Settings().UTMLabels = true;
    tv::Settings().ScaleBar = true;
    tv::Settings().ColourLegend = true;
    int slot = AddLambertHills();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapElevTerrain, true, "");
    form.MapDraw().LatLongGridSpacing = 0.05;
    form.show();
    form.resize(820, 860);
    form.DrawColoredMap();
    const tv::tMapDraw& map = form.MapDraw();
    const QImage img = form.ImageWidget()->Image();
    QVERIFY(map.LeftMargin > 0 && map.BottomMargin > 0);
    // Grid lines (black) cross the coloured map area; the legend strip
    // under it holds the terrain colours.
    int black = 0;
    for (int y = 0; y < map.MapHeight; ++y)
      for (int x = map.LeftMargin; x < map.LeftMargin + map.MapWidth; ++x) black += img.pixel(x, y) == qRgb(0, 0, 0);
    QVERIFY2(black > map.MapWidth, qPrintable(QString::number(black)));
    Screenshot(form, "ovl-lambert-grid-legend.png");
    const QByteArray shots = qgetenv("TOLVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) img.save(QString::fromLocal8Bit(shots) + QStringLiteral("/ovl-lambert-picture.png"));
  }

  // Without a printer printing is still offered (to a PDF file); the
  // printer image goes to the run's temporary folder, and both ways of
  // printing work on a PDF printer.
  void printingWithoutAPrinter() {
    if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("this machine has a printer");
    int slot = AddHills();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapElevChroma, true, "");
    form.show();
    form.DrawColoredMap();
    QVERIFY(form.Action(tv::gui::tMapAction::Print1)->isEnabled());
    QVERIFY(form.Action(tv::gui::tMapAction::PrintButton)->isEnabled());
    // Quick print through the print dialog, answered with a PDF file.
    script_.ExpectDialog(tv::gui::kMapPrintDialog,
                         {{tv::gui::printer_field::OutputFile, dir_->File("dialog.pdf")}});
    tv::gui::QuickPrint(form);
    QVERIFY(script_.Done());
    QCOMPARE(PdfPages(dir_->File("dialog.pdf")), 1);

    const QImage img = form.ImageWidget()->Image();
    tv::gui::PreparePrinterImage(form);
    tv::tRGBImage framed;
    QVERIFY(tv::ReadBMP(tv::TempFolder() + "working.bmp", framed));
    QCOMPARE(framed.Width(), img.width() + 100);
    QCOMPARE(framed.Height(), img.height() + 60);

    // Quick print: one page a copy.
    {
      QPrinter pdf(QPrinter::HighResolution);
      pdf.setOutputFormat(QPrinter::PdfFormat);
      pdf.setOutputFileName(QString::fromStdString(dir_->File("quick.pdf")));
      pdf.setCopyCount(2);
      tv::gui::PrintQuick(pdf, img);
    }
    QCOMPARE(PdfPages(dir_->File("quick.pdf")), 2);

    // To scale: a map 20 inches wide over as many pages as it needs.
    const double W = 20, H = W * img.height() / img.width();
    int printed = 0, across = 0, down = 0;
    {
      QPrinter pdf(QPrinter::HighResolution);
      pdf.setOutputFormat(QPrinter::PdfFormat);
      pdf.setOutputFileName(QString::fromStdString(dir_->File("tiled.pdf")));
      const QRectF paper = pdf.pageLayout().paintRectPixels(pdf.resolution());
      across = int(std::ceil(W / (paper.width() / pdf.resolution())));
      down = int(std::ceil(H / (paper.height() / pdf.resolution())));
      printed = tv::gui::PrintTiled(pdf, img, W, true);
    }
    QCOMPARE(printed, across * down);
    QVERIFY(across >= 2);
    QCOMPARE(PdfPages(dir_->File("tiled.pdf")), printed);

    // The preview window reports the pages and the printed size.
    QString pagesText, sizeText;
    OnModalDialog([&](QDialog* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Map Print Preview"));
      for (QLabel* l : d->findChildren<QLabel*>()) {
        if (l->text().contains(QStringLiteral(" pages, "))) pagesText = l->text();
        if (l->text().contains(QStringLiteral(" by "))) sizeText = l->text();
      }
      QVERIFY(Button(d, QStringLiteral("Scale 1:50000")) != nullptr);
      Button(d, QStringLiteral("OK (Close)"))->click();
    });
    tv::gui::PrintPreview(form);
    QVERIFY2(pagesText.contains(QStringLiteral(" w x ")), qPrintable(pagesText));
    QVERIFY2(sizeText.endsWith(QLatin1Char('"')), qPrintable(sizeText));
    QVERIFY(tvtest::ReadFile(dir_->File("session.log")).find("Printer scale, 1:50000") != std::string::npos);
  }

  // "Move Map Marginalia" previews the picture reduced to at most 400
  // pixels a side and names the picture position under the pointer.
  void marginaliaPreviewShowsThePictureAndThePointer() {
    const tv::gui::DialogRunner* run = tv::gui::FindDialog(tv::kMarginaliaDialog);
    QVERIFY(run);
    QImage picture(900, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    tv::gui::SetMarginaliaPreview(picture);
    QSize shown;
    QString status;
    OnModalDialog([&](QDialog* d) {
      auto* preview = d->findChild<QLabel*>(QStringLiteral("MarginaliaPreview"));
      QVERIFY(preview);
      shown = preview->pixmap().size();
      QMouseEvent move(QEvent::MouseMove, QPointF(10, 20), preview->mapToGlobal(QPointF(10, 20)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(preview, &move);
      status = d->findChild<QStatusBar*>(QStringLiteral("MarginaliaStatus"))->currentMessage();
      Button(d, QStringLiteral("OK (Close)"))->click();
    });
    std::vector<tv::DialogField> fields = {{tv::marginalia_field::ScaleBar, "1"}, {"Scale bar X", "10"}};
    QVERIFY(!(*run)(nullptr, fields));  // closed without a change
    tv::gui::SetMarginaliaPreview(QImage());
    QCOMPARE(shown, QSize(300, 166));
    QCOMPARE(status, QStringLiteral("x=30 & y=60"));
  }
};

QTEST_MAIN(MapToolsGuiTest)
#include "map_tools_gui_test.moc"
