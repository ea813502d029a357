// The index map: a DTED disc's list opens as a map of its cells' coverage
// (cells made by GDAL at test time), the pointer names the cell under it,
// a double-click views that cell; refused index files; and the map
// window's "DEM index file" overlay.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "commands/gui/main_window.h"
#include "commands/gui/view_dem_gui.h"
#include "commands/program_setup.h"
#include "commands/view_flow.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "map/dem_index.h"
#include "map/gui/index_map_form.h"
#include "map/gui/map_form.h"
#include "map/overlays.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::TIndexMapForm;
using tv::gui::Twmdem;

namespace {

// A level-0 DTED cell with its south-west corner at (lat, lon), heights
// rising northwards, written by GDAL.
bool MakeCell(const std::string& path, int lat, int lon) {
  // Cells of the same longitude share a folder; create_directories accepts one that is already
  // there.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The 121 samples lie 1/120 degree apart with the outer ones on the cell's edges, so the raster
  // starts half a sample outside. For (38, -78) the origin is 39 + 1/240, -78 - 1/240, and the
  // centres run from 39 down to 38. Row 0 is the north, so the reversed range gives 1200 there and
  // 0 in the south.
  const std::string script =
      "import numpy as np\nfrom osgeo import gdal, osr\n"
      "d = gdal.GetDriverByName('MEM').Create('', 121, 121, 1, gdal.GDT_Int16)\n"
      "d.SetGeoTransform([" + std::to_string(lon) + " - 1/240., 1/120., 0, " + std::to_string(lat + 1) +
      " + 1/240., 0, -1/120.])\n"
      "s = osr.SpatialReference(); s.ImportFromEPSG(4326); d.SetProjection(s.ExportToWkt())\n"
      "d.GetRasterBand(1).WriteArray((np.arange(121)[::-1, None] * 10 + np.zeros((1, 121))).astype(np.int16))\n"
      "gdal.Translate('" + path + "', d, format='DTED')\n";
  // The script is passed to the shell inside double quotes, so its own strings, the path included,
  // must use single quotes.
  return tvtest::RunCommand("/usr/bin/python3 -c \"" + script + "\"") == 0;
}

void DoubleClick(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A move with no button held, as when the pointer merely passes over the widget.
void Move(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The session of these tests, which notes the DEM on view while "Click to
// close new DEM" waits.
class ViewingSession : public tv::ScriptedSession {
public:
  double viewedSWLat = 0, viewedSWLong = 0;
  // Goes up by one for each DEM open at each wait, so 1 means a single DEM was on view, once.
  int viewedCount = 0;
  bool mapWindowOpen = false;
  // Viewing pauses here with the DEM still open, so this is the moment to look at it. The figures
  // are copied for the test to compare later; ShowInfo then meets the scripted expectation and the
  // command carries on without a click. Slots count from 1.
  void ShowInfoAndWait(const std::string& text) override {
    for (int slot = 1; slot <= tv::kMaxOpenDEMs; ++slot)
      if (tv::tDEMDataSet* dem = tv::OpenDEMs(slot)) {
        ++viewedCount;
        viewedSWLat = dem->SWLat;
        viewedSWLong = dem->SWLong;
        mapWindowOpen = dem->MapWindow != nullptr;
      }
    ShowInfo(text);
  }
};

}  // namespace

class IndexMapTest : public QObject {
  Q_OBJECT
  std::unique_ptr<tvtest::FreshHome> home_;
  std::unique_ptr<tvtest::TempDir> dir_;
  std::unique_ptr<Twmdem> window_;
  ViewingSession script_;
  bool haveGDAL_ = false;

private slots:
  void initTestCase() {
    home_ = std::make_unique<tvtest::FreshHome>();
    dir_ = std::make_unique<tvtest::TempDir>();
    tv::StartUp("No default printer");
    tv::RegisterReadersAndWriters();
    // The session must be in place before the window is built. It is a member of this object, so
    // cleanupTestCase takes it out again before it is destroyed.
    tv::SetSession(&script_);
    window_ = std::make_unique<Twmdem>();
    tv::gui::InstallViewDEM(*window_);
    window_->resize(1000, 800);
    window_->show();
    // Tried once here; the exit status tells whether the Python that MakeCell runs can import
    // GDAL.
    haveGDAL_ = tvtest::RunCommand("/usr/bin/python3 -c 'from osgeo import gdal'") == 0;
  }
  void cleanupTestCase() {
    // The window goes first, while the DEMs it may show and the session it may call still exist.
    window_.reset();
    tv::CloseAllDEMs(true);
    tv::SetSession(nullptr);
  }

  void discListOpensAsIndexMapAndCellsOpenFromIt() {
    // Without GDAL no cell can be made: normally the test is skipped, but under the strict setting
    // a missing tool counts as a failure.
    if (!haveGDAL_) {
      if (tvtest::StrictTests()) QFAIL("python3 with GDAL is not installed (TOLVANE_STRICT_TESTS is set)");
      QSKIP("python3 with GDAL is not installed");
    }
    const std::string disc = dir_->File("disc/");
    struct Cell {
      // Three cells of a two by two block. The fourth, at 39 N, 77 W, is left out on purpose and
      // serves below as the spot without a box.
      int lat, lon;
      const char* file;
    } cells[] = {{38, -78, "DTED/W078/N38.DT0"}, {39, -78, "DTED/W078/N39.DT0"}, {38, -77, "DTED/W077/N38.DT0"}};
    for (const Cell& c : cells) QVERIFY(MakeCell(disc + c.file, c.lat, c.lon));
    std::filesystem::create_directories(disc + "ONC");
    // A folder line applies to the file lines after it. N38.DT0 occurs under both folders, so a
    // reader that lost track of the current folder would give two entries the same path.
    tvtest::WriteFile(disc + "ONC/ONC.DIR", "W077\r\nN38.DT0\r\nW078\r\nN38.DT0\r\nN39.DT0\r\n");

    tv::ViewDEM(disc + "ONC/ONC.DIR");
    QApplication::processEvents();
    TIndexMapForm* index = window_->findChild<TIndexMapForm*>();
    QVERIFY(index);
    QCOMPARE(int(index->Entries().size()), 3);
    QCOMPARE(tv::OpenDEMCount(), 0);  // the index is no DEM

    // Every cell's box is where its corners say, and names its file.
    for (const Cell& c : cells) {
      // The middle of the cell is half a degree from its south-west corner: (38, -78) is probed at
      // 38.5, -77.5, well away from the edges shared with its neighbours.
      const QPoint centre = index->ScreenOf(c.lat + 0.5, c.lon + 0.5).toPoint();
      const int at = index->EntryAt(centre);
      QVERIFY(at >= 0);
      const tv::tIndexedDEM& e = index->Entries()[at];
      QCOMPARE(e.southDeg, double(c.lat));
      QCOMPARE(e.westDeg, double(c.lon));
      QCOMPARE(e.path, disc + c.file);
      Move(index, centre);
      QCOMPARE(index->Hovered(), at);
      // substr(5) drops "DTED/", so the panel has to begin with, say, "W078/N38.DT0"; rfind with
      // position 0 tests the prefix only and lets other text follow.
      QVERIFY(script_.statusPanels[1].rfind(std::string(c.file).substr(5), 0) == 0);
      QCOMPARE(index->toolTip(), QString::fromStdString(script_.statusPanels[1]));
    }
    const QString shots = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) window_->grab().save(shots + QStringLiteral("/index_map.png"));
    // Off every box: nothing named.
    const QPoint empty = index->ScreenOf(39.5, -76.5).toPoint();
    QCOMPARE(index->EntryAt(empty), -1);

    // A double-click on the north-west cell views it.
    script_.ExpectInfo("Click to close new DEM");
    DoubleClick(index, index->ScreenOf(39.5, -77.5).toPoint());
    QApplication::processEvents();
    QVERIFY(script_.Done());
    QCOMPARE(script_.viewedCount, 1);
    QVERIFY(script_.mapWindowOpen);
    QVERIFY(std::fabs(script_.viewedSWLat - 39) < 1e-6);
    // West is negative, so a longitude of -78 plus 78 must come to nearly zero.
    QVERIFY(std::fabs(script_.viewedSWLong + 78) < 1e-6);
  }

  // Each row pairs a file's text with a piece of the reason expected. The numbers stand for south,
  // west, north, east: in "upside down" the south, 39, lies above the north, 38. In "off the
  // globe" the first line is good, which shows that one bad line refuses the whole file and that
  // lines are counted from 1.
  void malformedIndexesAreRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << "\n\n" << "lists no DEM";
    QTest::newRow("words") << "north west   a.dem\n" << "Line 1 of";
    QTest::newRow("no file") << "38 -78 39 -77\n" << "names no file";
    QTest::newRow("upside down") << "39 -78 38 -77 a.dem\n" << "no box on the globe";
    QTest::newRow("off the globe") << "38 -78 39 -77 a.dem\n95 0 96 1 b.dem\n" << "Line 2 of";
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    QTest::newRow("binary") << QString::fromLatin1("\x01\x00\x01", 3) << "not a DEM index of text";
  }
  void malformedIndexesAreRefused() {
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const std::string path = dir_->File("bad.DIN");
    const QByteArray bytes = text.toLatin1();
    // Built from pointer and size so that the zero byte of the "binary" row reaches the file.
    tvtest::WriteFile(path, std::string(bytes.constData(), bytes.size()));
    std::vector<tv::tIndexedDEM> entries;
    std::string why;
    QVERIFY(!tv::ReadDEMIndex(path, entries, why));
    QVERIFY2(QString::fromStdString(why).contains(reason), why.c_str());
  }

  // The overlay draws each box that falls on the map in red, and leaves the
  // rest of the picture alone.
  void indexOverlayOnAMap() {
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    // 121 columns have 120 steps between them, and 120 * 30 seconds make 3600, one degree. The
    // corners are in seconds too: -78 * 3600 = -280800.
    dem.DEMHeader.ColCount = dem.DEMHeader.RowCount = 121;
    dem.DEMHeader.GridKind = tv::kLatLongBasedGrid;
    dem.DEMHeader.XYUnits = tv::kXYArcSeconds;
    dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 30;
    dem.DEMHeader.SWCornerX = -78 * 3600;
    dem.DEMHeader.SWCornerY = 38 * 3600;
    dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
    dem.DEMName = "CELL";
    dem.AllocateGrid();
    for (int c = 0; c < 121; ++c)
      for (int r = 0; r < 121; ++r) dem.SetZ(c, r, std::int16_t(100 + r));
    // Extremes and geometry are worked out from the filled grid and header, so both calls follow
    // the filling and come before the map is set up.
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
    tv::gui::TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapElevChroma, true, "");
    form.show();
    const std::string path = dir_->File("quarter.DIN");
    // The south-west quarter of the cell, and a box far away.
    tvtest::WriteFile(path, "38 -78 38.5 -77.5 quarter.dem\n10 10 11 11 far.dem\n");
    script_.ExpectOpenFile("Open DEM index file", path);
    // A QImage shares its pixels until one copy is written to, so this copy keeps the picture as
    // it was before the overlay.
    const QImage before = form.ImageWidget()->Image();
    // An exception is turned into a failure that gives its text, instead of escaping from the test
    // function.
    try {
      form.Action(tv::gui::tMapAction::DEMindexfile1)->trigger();
    } catch (const std::exception& e) {
      QFAIL(e.what());
    }
    QVERIFY(script_.Done());
    const QImage after = form.ImageWidget()->Image();
    auto red = [](QRgb p) { return qRed(p) == 200 && qGreen(p) == 0 && qBlue(p) == 0; };
    // The box's east and north edges run through the middle of the cell.
    const std::optional<tv::tPoint> edge = tv::LatLongToScreen(form.MapDraw(), {38.25, -77.5});
    QVERIFY(edge.has_value());
    int x = edge->x, y = edge->y;
    QVERIFY(!red(before.pixel(x, y)));
    // Rounding to whole pixels may put the line one column to either side of the computed point,
    // so both neighbours are accepted.
    QVERIFY(red(after.pixel(x, y)) || red(after.pixel(x - 1, y)) || red(after.pixel(x + 1, y)));
    // The centre of the north-east quarter, which the small box does not reach. The far box lies
    // wholly off the map and must leave no mark here either.
    const std::optional<tv::tPoint> quarter = tv::LatLongToScreen(form.MapDraw(), {38.75, -77.25});
    QVERIFY(quarter.has_value());
    x = quarter->x;
    y = quarter->y;
    QCOMPARE(after.pixel(x, y), before.pixel(x, y));  // north-east quarter untouched
    QCOMPARE(QString::fromStdString(tv::Settings().DEMIndexFile), QString::fromStdString(path));
  }
};

QTEST_MAIN(IndexMapTest)
#include "index_map_test.moc"
