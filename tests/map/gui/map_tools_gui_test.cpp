// The map window's tools on Qt's offscreen platform: the distance tool's
// message and its inverting line, the contour options (and their refusal
// of interval 0), the grid options and the MGRS toggles. With
// TOLVANE_SCREENSHOT_DIR set, the window is also saved there as a picture
// (a contour map with grid, scale bar and legend, and the measuring tool
// in use).
#include <QMouseEvent>
#include <QtTest>
#include <cmath>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/coord_text.h"
#include "geodesy/datum_tables.h"
#include "map/gui/map_form.h"
#include "map/gui/map_tools_gui.h"
#include "map/map_info.h"
#include "map/overlay_options.h"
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
    form.Action(QStringLiteral("DistanceButton"))->trigger();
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
    form.Action(QStringLiteral("Contour1"))->trigger();
    QCOMPARE(form.MapDraw().ContourInterval, before);
    script_.ExpectDialog(tv::kContourOptionsDialog, {{tv::contour_field::Interval, "50"}});
    form.Action(QStringLiteral("Contour1"))->trigger();
    QCOMPARE(form.MapDraw().ContourInterval, 50);
    QCOMPARE(int(form.MapDraw().MapType), int(tv::kMapContour));
    QCOMPARE(int(tv::Settings().ContourIntervalDefault), 50);

    // Grid options: both grids, labels, scale bar from the settings.
    tv::Settings().ScaleBar = true;
    script_.ExpectDialog(tv::kGridOptionsDialog, {{tv::grid_field::Grid, "2"},
                                                  {tv::grid_field::LabelLatLong, "1"},
                                                  {tv::grid_field::UTMInterval, "1000"}});
    form.Action(QStringLiteral("GridButton"))->trigger();
    QCOMPARE(int(tv::Settings().MapGridKind), 2);
    QCOMPARE(form.MapDraw().UTMGridSpacing, 1000.0);
    QCOMPARE(form.MapDraw().LeftMargin, 60);
    form.resize(760, 760);
    Screenshot(form, "contour-map-grid-scalebar.png");

    // Moved marginalia stay where they were put through redraws.
    script_.ExpectDialog(tv::kMarginaliaDialog, {{"Scale bar X", "200"}, {tv::marginalia_field::BottomMargin, "140"}});
    form.Action(QStringLiteral("MapMarginalia1"))->trigger();
    QCOMPARE(form.MapDraw().ScaleBarAnchor.x, 200);
    QCOMPARE(form.MapDraw().BottomMargin, 140);
    form.DrawColoredMap();
    QCOMPARE(form.MapDraw().BottomMargin, 140);
    QCOMPARE(form.ImageWidget()->Image().height(), form.MapDraw().MapHeight + 140);

    form.Action(QStringLiteral("MGRSGridZones1"))->trigger();
    QVERIFY(form.MapDraw().ShowMGRSZones);
    QVERIFY(form.Action(QStringLiteral("MGRSGridZones1"))->isChecked());
  }

  void measuringToolInUse() {
    int slot = AddHills();
    tv::Settings().MapGridKind = 0;
    tv::Settings().ScaleBar = true;
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapElevChroma, true, "");
    form.show();
    form.resize(760, 760);
    const tv::tMapDraw& map = form.MapDraw();
    form.Action(QStringLiteral("Distance1"))->trigger();
    const QPoint a(map.LeftMargin + 80, 120), b(map.LeftMargin + 330, 380), c(map.LeftMargin + 420, 200);
    // The messages as the tool builds them; the second carries the total.
    double total = 0, ca, ra, cb, rb, cc, rc;
    map.ScreenToGrid(a.x(), a.y(), ca, ra);
    map.ScreenToGrid(b.x(), b.y(), cb, rb);
    map.ScreenToGrid(c.x(), c.y(), cc, rc);
    const std::string first = tv::DistanceMessage(map, ca, ra, a.x(), a.y(), cb, rb, b.x(), b.y(), total);
    const std::string second = tv::DistanceMessage(map, cb, rb, b.x(), b.y(), cc, rc, c.x(), c.y(), total);
    QVERIFY(second.find("Cumulative: ") != std::string::npos);
    DoubleClick(form.ImageWidget(), a);
    script_.ExpectYesNo(first, true);
    DoubleClick(form.ImageWidget(), b);
    Screenshot(form, "measuring-tool.png");
    script_.ExpectYesNo(second, false);
    DoubleClick(form.ImageWidget(), c);
    QCOMPARE(tv::gui::MouseMode(), 1);
  }
};

QTEST_MAIN(MapToolsGuiTest)
#include "map_tools_gui_test.moc"
