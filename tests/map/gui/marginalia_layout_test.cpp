// The margins of a map window with every piece of marginalia on: full UTM
// labels, lat/long labels, the legend, the scale bar and the declination
// diagram. Nothing overlaps anything else, nothing is cut by the picture's
// edge, at the default map size and in a 640 × 480 window.
#include <QtTest>

#include "core/dem_dataset.h"
#include "core/dem_header.h"
#include "core/open_dems.h"
#include "geodesy/datum_tables.h"
#include "map/gui/map_form.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::TMapForm;

namespace {

// 600 × 450 cells of 100 m in UTM zone 17: 60 km by 45 km of a tilted plane.
int AddWideGrid() {
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  dem.DEMHeader.ColCount = 600;
  dem.DEMHeader.RowCount = 450;
  dem.DEMHeader.XYUnits = tv::kXY100m;
  dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 1;
  tv::SetProjectedCornerM(dem.DEMHeader, 400000, 4760000);
  dem.DEMHeader.UTMZone = 17;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMName = "WIDE";
  dem.AllocateGrid();
  // Heights rise by 1 for every two columns, since c / 2 drops the remainder, and by 1 for each
  // row. The largest is 200 + 299 + 449 = 948, well inside std::int16_t.
  for (int c = 0; c < 600; ++c)
    for (int r = 0; r < 450; ++r) dem.SetZ(c, r, std::int16_t(200 + c / 2 + r));
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return slot;
}

// Counts the boxes whose name starts with kind: rfind from position 0 can match only at the very
// start, and the comparison adds 0 or 1.
int Count(const std::vector<tv::tMarginBox>& boxes, const std::string& kind) {
  int n = 0;
  for (const auto& b : boxes) n += b.what.rfind(kind, 0) == 0;
  return n;
}

}  // namespace

// QtTest runs init() and cleanup() around every data row of this one object, so each layout starts
// from reset settings and new directories.
class MarginaliaLayoutTest : public QObject {
  Q_OBJECT
  tvtest::FreshHome* home_ = nullptr;
  tvtest::TempDir* dir_ = nullptr;
  tv::ScriptedSession script_;

private slots:
  void init() {
    home_ = new tvtest::FreshHome;
    dir_ = new tvtest::TempDir;
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::LoadDatumTables("", "");
    tv::SetSessionLogFile(dir_->File("session.log"));
    tv::SetSession(&script_);
    tv::ProgramSettings& s = tv::Settings();
    s.MapGridKind = 2;  // UTM and lat/long
    s.UTMLabels = s.LatLongLabels = s.FullUTMLabels = true;
    s.ColourLegend = s.ScaleBar = s.DeclinationDiagram = true;
  }
  // The form is a local of the test and is gone by now, so the DEM it showed can be closed. The
  // log is pointed away from dir_ before that directory is deleted.
  void cleanup() {
    tv::CloseAllDEMs(true);
    QApplication::processEvents();
    tv::SetSession(nullptr);
    tv::SetSessionLogFile("");
    delete dir_;
    delete home_;
  }

  void nothingOverlaps_data() {
    QTest::addColumn<int>("windowWidth");  // 0: the map at its default size
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("mapType");
    QTest::newRow("default size, elevation") << 0 << 0 << int(tv::kMapElevChroma);
    QTest::newRow("default size, relief") << 0 << 0 << int(tv::kMapReflectance);
    QTest::newRow("640x480, elevation") << 640 << 480 << int(tv::kMapElevChroma);
    QTest::newRow("640x480, relief") << 640 << 480 << int(tv::kMapReflectance);
  }
  void nothingOverlaps() {
    QFETCH(int, windowWidth);
    QFETCH(int, windowHeight);
    QFETCH(int, mapType);
    TMapForm form;
    form.SetUpDEMMap(AddWideGrid(), mapType, true, "");
    form.show();
    // Layout work queued by show() and resize() runs when the event loop turns, so the events are
    // processed before anything is measured.
    QApplication::processEvents();
    if (windowWidth > 0) {
      form.resize(windowWidth, windowHeight);
      QApplication::processEvents();
    }
    const tv::tMapDraw& map = form.MapDraw();
    if (windowWidth > 0) {
      // The whole picture, margins and all, fits the resized window.
      QVERIFY(form.ImageWidget()->height() <= form.ImageWidget()->parentWidget()->height());
      QVERIFY(form.ImageWidget()->width() <= form.ImageWidget()->parentWidget()->width());
    }
    const QImage picture = form.ImageWidget()->Image();
    const auto& boxes = map.MarginBoxes;
    QString list;
    for (const auto& b : boxes)
      list += QStringLiteral("%1 [%2,%3 - %4,%5]\n").arg(QString::fromStdString(b.what)).arg(b.x0).arg(b.y0).arg(b.x1).arg(b.y1);
    // Starting j at i + 1 checks each pair of boxes once and never a box against itself. An empty
    // list would pass this loop without a single check; the counts after it are what catch that.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const tv::tMarginBox& a = boxes[i];
      // The right and lower bounds may equal the picture's size, so a box that ends exactly at the
      // edge still counts as uncut.
      QVERIFY2(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= picture.width() && a.y1 <= picture.height(),
               qPrintable(QString::fromStdString(a.what) + " is cut by the edge\n" + list));
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        QVERIFY2(!a.Overlaps(boxes[j]),
                 qPrintable(QString::fromStdString(a.what + " overlaps " + boxes[j].what) + "\n" + list));
    }
    // Relief maps have no colour legend.
    QCOMPARE(Count(boxes, "legend"), mapType == tv::kMapElevChroma ? 1 : 0);
    QCOMPARE(Count(boxes, "scale bar"), 1);
    QCOMPARE(Count(boxes, "declination diagram"), 1);
    // The labels have only a lower bound, but a layout that avoided overlaps by dropping all
    // labels of one kind would fail here.
    QVERIFY2(Count(boxes, "easting") >= 2, qPrintable(list));
    QVERIFY2(Count(boxes, "northing") >= 2, qPrintable(list));
    QVERIFY2(Count(boxes, "latitude") >= 1, qPrintable(list));
    QVERIFY2(Count(boxes, "longitude") >= 1, qPrintable(list));
    // The marginalia lie below the map or left of it, never on it.
    for (const auto& b : boxes)
      QVERIFY2(b.y0 >= map.MapHeight || b.x1 <= map.LeftMargin, qPrintable(QString::fromStdString(b.what)));
    // Pictures are written only when the variable is set, and only for rows that passed, because a
    // failed QVERIFY returns from the function. The default size gives names with 0x0. This one is
    // the map picture alone, the next the whole form.
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"))
      picture.save(QString::fromUtf8(dir) + QStringLiteral("/marginalia-%1x%2-type%3-picture.png")
                                              .arg(windowWidth).arg(windowHeight).arg(mapType));
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"))
      form.grab().save(QString::fromUtf8(dir) + QStringLiteral("/marginalia-%1x%2-type%3.png")
                                                  .arg(windowWidth).arg(windowHeight).arg(mapType));
  }
};

QTEST_MAIN(MarginaliaLayoutTest)
#include "marginalia_layout_test.moc"
