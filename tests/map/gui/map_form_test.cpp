// The map window on Qt's offscreen platform: the status-bar readout under
// the mouse, rubber-band zoom and "Undo subset", picture files, and the
// window closing with its DEM.
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/coord_text.h"
#include "geodesy/datum_tables.h"
#include "geodesy/latlong_entry.h"
#include "map/gui/map_form.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::TMapForm;

namespace {

// A UTM grid of 30 m cells in zone 11 whose values come from `z`.
template <typename F>
int AddUTMGrid(int cols, int rows, const char* name, F z) {
  // NewDEMSlot hands the slot number back through its argument. The header is filled before
  // AllocateGrid, which is given no sizes of its own, and the extremes are computed after the
  // cells hold their values.
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  dem.DEMHeader.ColCount = cols;
  dem.DEMHeader.RowCount = rows;
  dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 30;
  dem.DEMHeader.SWCornerX = 500000;
  dem.DEMHeader.SWCornerY = 4000000;
  dem.DEMHeader.UTMZone = 11;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMName = name;
  dem.AllocateGrid();
  // The cast drops any fraction, so z may return a double, but its values must stay within
  // -32768..32767.
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) dem.SetZ(c, r, std::int16_t(z(c, r)));
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return slot;
}

// A 61 × 41 grid rising 1 m per column and 2 m per row.
int AddPlane() {
  // Row 0 is the southern row, so values run from 100 in the south-west corner to 100 + 60 + 80 =
  // 240 in the north-east.
  return AddUTMGrid(61, 41, "PLANE", [](int c, int r) { return 100 + c + 2 * r; });
}

// sendEvent runs the handlers before it returns, so callers can check the result on the next line
// and the event can live on the stack. `button` is the one that changed and `buttons` those still
// held: a drag move has no button but a held left one, and a release has the left button with none
// held.
void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

// QtTest runs init before and cleanup after each of the other private slots. The home and
// directory are made anew each time, while script_ lasts as long as the test object, so a test
// should use up the answers it queues.
class MapFormTest : public QObject {
  Q_OBJECT
private:
  // Pointers, so that init and cleanup can create and destroy these around each test instead of
  // once for the object.
  tvtest::FreshHome* home_ = nullptr;
  tvtest::TempDir* dir_ = nullptr;
  tv::ScriptedSession script_;

private slots:
  void init() {
    home_ = new tvtest::FreshHome;
    dir_ = new tvtest::TempDir;
    tv::ResetSettings(false);
    // Set after ResetSettings, which would otherwise put its own values over these.
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::Settings().SecondaryDatumCode = "NAS-C";
    tv::Settings().DefaultUTMZone = 11;
    tv::LoadDatumTables("", "");
    tv::SetSessionLogFile(dir_->File("session.log"));
    tv::SetSession(&script_);
  }
  void cleanup() {
    // DEMs go first, while the session and the folders they may still use are in place; the event
    // pass then lets windows closing with them finish. The log is detached before its directory is
    // deleted.
    tv::CloseAllDEMs(true);
    QApplication::processEvents();
    tv::SetSession(nullptr);
    tv::SetSessionLogFile("");
    delete dir_;
    delete home_;
  }

  void readoutUnderTheMouse() {
    int slot = AddPlane();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapReflectance, true, "");
    form.show();
    QVERIFY(form.MapDraw().OneToOne());
    form.DrawColoredMap();
    const tv::tMapDraw& map = form.MapDraw();
    // At 1:1 the map is one pixel narrower than the grid has columns: 61 columns give 60 pixels.
    QCOMPARE(map.MapWidth, 60);
    const auto [x, y] = map.GridToScreen({10, 12});  // row 12, column 10: z = 134
    Send(form.ImageWidget(), QEvent::MouseMove, QPoint(x, y));
    const auto [lat, lon] = tv::OpenDEMs(slot)->GridToLatLong({10, 12});
    // Built with the same conversions the program offers, so what is tested is that the pixel
    // under the mouse leads back to cell (10, 12), where the plane holds 100 + 10 + 2 * 12 = 134.
    const std::string want = tv::LocationText(map.DisplayDatum, lat, lon) + "   WGS84 z=134.0 m";
    QCOMPARE(QString::fromStdString(script_.statusPanels[1]), QString::fromStdString(want));
    // The datum and elevation at the end take 18 characters, so a longer text shows that the
    // location itself was not empty.
    QVERIFY(script_.statusPanels[1].size() > 20);

    // Feet when the settings say so.
    tv::Settings().ElevDisplayUnit = 1;
    Send(form.ImageWidget(), QEvent::MouseMove, QPoint(x, y));
    // 134 / 0.3048 = 439.63. The map is not redrawn in between, so the unit must be looked up when
    // the mouse moves.
    QVERIFY(script_.statusPanels[1].find(" z=439.6 ft") != std::string::npos);
  }

  // The Display Parameter merges set the mode the right-click popup and the
  // legend follow; "Max merge slope" stores the answer as a fraction.
  void mergeModesAndMaxMergeSlope() {
    int slot = AddPlane();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapReflectance, true, "");
    form.show();
    // A missing action counts as hidden. Each of the four names is expected visible in at least
    // one case, so a misspelt name still fails.
    auto shown = [&form](const char* name) {
      QAction* a = form.findChild<QAction*>(QLatin1String(name));
      return a && a->isVisible();
    };
    // The slope merge comes last because the part after the loop needs "Max merge slope" enabled.
    struct Case {
      int mode;
      bool reflectance, slopeCategories, maxSlope, mergeColours;
    } cases[] = {{tv::kMergeElevation, true, false, false, true},
                 {tv::kMergeReflectance, true, false, false, false},
                 {tv::kMergeNone, true, false, false, false},
                 {tv::kMergeSlope, true, true, true, true}};
    for (const auto& c : cases) {
      form.SetMergeMode(c.mode);
      QCOMPARE(int(form.MapDraw().MergeMode), c.mode);
      QCOMPARE(int(form.MapDraw().MapType), int(tv::kMapReflectance));
      Send(form.ImageWidget(), QEvent::MouseButtonPress, QPoint(30, 20), Qt::RightButton,
           Qt::RightButton);
      // Hidden so that it does not stay open into the next case. QAction::isVisible is the
      // action's own flag, so it can still be read once the menu is gone.
      if (QMenu* popup = form.findChild<QMenu*>()) popup->hide();
      QCOMPARE(shown("Reflectanceoptions1"), c.reflectance);
      QCOMPARE(shown("Slopecategories2"), c.slopeCategories);
      QCOMPARE(shown("Maxmergeslope1"), c.maxSlope);
      QCOMPARE(shown("Mergecolors1"), c.mergeColours);
    }

    QAction* maxSlope = form.findChild<QAction*>(QStringLiteral("Maxmergeslope1"));
    QVERIFY(maxSlope && maxSlope->isEnabled());
    script_.ExpectInput("Max slope on merge (%)", "60");
    maxSlope->trigger();
    QCOMPARE(tv::Settings().MaxMergeSlope, 0.6);
    // Zero is refused with a message, and the 0.6 stored by the first answer must survive.
    script_.ExpectInput("Max slope on merge (%)", "0")
        .ExpectInfo("Max slope on merge must be above 0 %");
    maxSlope->trigger();
    QCOMPARE(tv::Settings().MaxMergeSlope, 0.6);
    QVERIFY2(script_.Done(), script_.Remaining().c_str());
  }

  // The pointer over one map marks the same place on the others, as the
  // roaming setting allows: never, only while no tool is active, or always.
  void roamingMarksTheOtherMaps() {
    int a = AddPlane(), b = AddPlane();
    TMapForm first, second;
    first.SetUpDEMMap(a, tv::kMapReflectance, true, "");
    second.SetUpDEMMap(b, tv::kMapElevChroma, true, "");
    // The second map is zoomed so that the same ground lies at another pixel there; copying the
    // mouse position across would then miss wantX and wantY.
    script_.ExpectInput("zoom in factor", "2");
    QVERIFY(second.MapDraw().ZoomIn());
    second.DrawColoredMap();
    first.show();
    second.show();
    const tv::tPoint firstMiddle = first.MapDraw().GridToScreen({30, 20});  // the middle of the grid
    const tv::tPoint secondMiddle = second.MapDraw().GridToScreen({30, 20});
    const int x = firstMiddle.x, y = firstMiddle.y, wantX = secondMiddle.x, wantY = secondMiddle.y;
    struct Case {
      int setting, mouseMode;
      bool marked;
    } cases[] = {{0, tv::gui::kMouseIdle, false},
                 {1, tv::gui::kMouseIdle, true},
                 {1, tv::gui::kMouseSubsetZoom, false},
                 {2, tv::gui::kMouseSubsetZoom, true}};
    for (const auto& c : cases) {
      // Clears the mark left by the case before, without which an expected "no mark" could fail on
      // an old one.
      second.ShowRoamPosition(-89, 0);  // far off this map: no mark
      QVERIFY(second.ImageWidget()->RoamMark().isNull());
      tv::Settings().ShowRoamOnAllMaps = std::uint8_t(c.setting);
      tv::gui::SetMouseMode(c.mouseMode);
      Send(first.ImageWidget(), QEvent::MouseMove, QPoint(x, y));
      QApplication::processEvents();
      const QPoint mark = second.ImageWidget()->RoamMark();
      QCOMPARE(!mark.isNull(), c.marked);
      if (c.marked) {
        // One pixel of slack either way, for rounding to whole pixels on both maps.
        QVERIFY(std::abs(mark.x() - wantX) <= 1 && std::abs(mark.y() - wantY) <= 1);
        QVERIFY(first.ImageWidget()->RoamMark().isNull());
      }
    }
    // The mouse mode is shared by the map windows and outlives this test, so it is put back.
    tv::gui::SetMouseMode(tv::gui::kMouseIdle);
  }

  // "Keyboard corners" from the menu zooms to the typed box; an elevation
  // merge on top keeps that view. TOLVANE_SCREENSHOT_DIR keeps a picture.
  void keyboardCornersThenElevationMerge() {
    const int slot = AddUTMGrid(301, 301, "HILLS", [](int c, int r) {
      return 800 + 300 * std::sin(c / 23.0) * std::cos(r / 31.0) + 2 * r;
    });
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapReflectance, true, "");
    form.show();
    // Points are column, then row, and rows count northwards: the north-west corner has the lower
    // column and the higher row.
    const auto [nwLat, nwLong] = dem.GridToLatLong({60, 240});
    const auto [seLat, seLong] = dem.GridToLatLong({200, 90});
    // The dialog takes the size of an angle and its hemisphere apart. North and west can be fixed,
    // as the grid lies in zone 11 about 4000 km north of the equator.
    auto typed = [](double lat, double lon) {
      return std::map<std::string, std::string>{
          {"Lat deg", tv::RealToText(std::fabs(lat), -1, 9)}, {"Latitude", "N (+)"},
          {"Long deg", tv::RealToText(std::fabs(lon), -1, 9)}, {"Longitude", "W (-)"}};
    };
    // Both boxes are the same dialog, so the order alone tells the north-west corner from the
    // south-east one.
    script_.ExpectDialog(tv::kLatLongDialog, typed(nwLat, nwLong))
        .ExpectDialog(tv::kLatLongDialog, typed(seLat, seLong));
    form.findChild<QAction*>(QStringLiteral("Keyboardcorners1"))->trigger();
    QVERIFY2(script_.Done(), script_.Remaining().c_str());
    form.SetMergeMode(tv::kMergeElevation);
    const tv::tMapDraw& map = form.MapDraw();
    // A thousandth of a 30 m cell is 3 cm, which leaves room for the corners' trip through typed
    // degrees. A merge that went back to the full grid would give 0 and 300 for the columns.
    QVERIFY(std::fabs(map.GridColMin - 60) < 1e-3 && std::fabs(map.GridColMax - 200) < 1e-3);
    QVERIFY(std::fabs(map.GridRowMin - 90) < 1e-3 && std::fabs(map.GridRowMax - 240) < 1e-3);
    QCOMPARE(int(map.MergeMode), int(tv::kMergeElevation));
    const QByteArray shots = qgetenv("TOLVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
      QApplication::processEvents();
      form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/map-keyboard-corners-merge.png"));
    }
  }

  void narrowWindowsDropToolbarButtons() {
    int slot = AddPlane();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapReflectance, true, "");
    form.show();
    auto visible = [&form](const char* name) {
      QAction* a = form.findChild<QAction*>(QLatin1String(name));
      return a && a->isVisible();
    };
    // The last case widens the window again, to show that dropped buttons come back. Copy, grid
    // and map parameters go somewhere between 700 and 650, save between 650 and 550.
    struct Case {
      int width;
      bool copy, save;
    } cases[] = {{800, true, true}, {650, false, true}, {550, false, false}, {700, true, true}};
    for (const auto& c : cases) {
      form.resize(c.width, 400);
      QApplication::processEvents();
      QCOMPARE(visible("CopyButton"), c.copy);
      QCOMPARE(visible("GridButton"), c.copy);
      QCOMPARE(visible("MapParameterButton"), c.copy);
      QCOMPARE(visible("SaveImageButton"), c.save);
      // Edit image also needs the desktop's viewer.
      const bool viewer = !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
      QCOMPARE(visible("EditImageButton"), c.save && viewer);
      QVERIFY(visible("PrintButton"));
    }
  }

  void dragZoomsAndUndoRestores() {
    int slot = AddPlane();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapElevChroma, true, "");
    form.show();
    const tv::tMapDraw& map = form.MapDraw();
    // A copy, whereas `map` is a reference that follows the zoom.
    const tv::tMapView before = map.View();
    form.Action(tv::gui::tMapAction::SubsetZoomButton)->trigger();
    QCOMPARE(tv::gui::MouseMode(), int(tv::gui::kMouseSubsetZoom));
    QCOMPARE(QString::fromStdString(script_.statusPanels[0]), QStringLiteral("NW corner"));
    QWidget* image = form.ImageWidget();
    // Screen y grows downwards, so going from a to b runs right and down, from north-west to
    // south-east. LeftMargin keeps both points off the strip left of the map.
    const QPoint a(map.LeftMargin + 100, 60), b(map.LeftMargin + 300, 200);
    Send(image, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(script_.statusPanels[0]), QStringLiteral("Drag to SE corner"));
    Send(image, QEvent::MouseMove, QPoint(map.LeftMargin + 200, 120), Qt::NoButton, Qt::LeftButton);
    Send(image, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    Send(image, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    QVERIFY(map.GridColMin > before.GridColMin);
    QVERIFY(map.GridColMax < before.GridColMax);
    QVERIFY(map.GridRowMax < before.GridRowMax);
    QVERIFY(map.MapDrawValid);
    // The tool serves one drag and then drops back to idle, which is why it is triggered again
    // further down.
    QCOMPARE(tv::gui::MouseMode(), int(tv::gui::kMouseIdle));
    QVERIFY(form.Action(tv::gui::tMapAction::UndoSubset)->isEnabled());
    form.Action(tv::gui::tMapAction::UndoSubset)->trigger();
    QCOMPARE(map.GridColMin, before.GridColMin);
    QCOMPARE(map.GridColMax, before.GridColMax);
    QCOMPARE(map.GridRowMin, before.GridRowMin);
    QCOMPARE(map.GridRowMax, before.GridRowMax);
    QVERIFY(!form.Action(tv::gui::tMapAction::UndoSubset)->isEnabled());

    // Dragging towards the north-west leaves the map as it is.
    form.Action(tv::gui::tMapAction::SubsetZoomButton)->trigger();
    // Queued before the drag, since the message comes up while the events are being sent; Done()
    // below proves that it did.
    script_.ExpectInfo("Pick NW corner, and drag to SE corner\n  while keeping mouse button depressed.");
    Send(image, QEvent::MouseButtonPress, b, Qt::LeftButton, Qt::LeftButton);
    Send(image, QEvent::MouseMove, a, Qt::NoButton, Qt::LeftButton);
    Send(image, QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(map.GridColMin, before.GridColMin);
    QVERIFY(script_.Done());
  }

  void picturesSaveAndReload() {
    int slot = AddPlane();
    TMapForm form;
    form.SetUpDEMMap(slot, tv::kMapElevTerrain, true, "");
    const QImage& img = form.ImageWidget()->Image();
    for (const char* name : {"m.bmp", "m.png", "m.jpg", "m.gif"}) {
      std::string path = dir_->File(name);
      QVERIFY2(TMapForm::SaveImageFile(img, path, 90), name);
      QImage back(QString::fromStdString(path));
      QCOMPARE(back.size(), img.size());
    }
    QImage png(QString::fromStdString(dir_->File("m.png")));
    // PNG is lossless, so its pixels can be compared, while JPEG loses detail and GIF is held to
    // 256 colours. Both sides are converted because QImage's comparison also looks at the format,
    // and a reader may choose another one.
    QCOMPARE(png.convertToFormat(QImage::Format_RGB888), img.convertToFormat(QImage::Format_RGB888));
  }

  void windowClosesWithItsDEM() {
    int slot = AddPlane();
    // On the heap because closing the DEM deletes the window; QPointer turns null when that
    // happens.
    QPointer<TMapForm> form = new TMapForm;
    form->SetUpDEMMap(slot, tv::kMapReflectance, true, "");
    form->show();
    // The cast gives the form's address as the base type MapWindow points to, so that both sides
    // compare as one type.
    QCOMPARE(tv::OpenDEMs(slot)->MapWindow, static_cast<tv::tDEMWindowLink*>(form.data()));
    tv::CloseDEM(slot);
    // Keeps running events until the pointer is null or the time is up, so a deletion left to the
    // event loop is seen too.
    QTRY_VERIFY(form.isNull());
  }
};

QTEST_MAIN(MapFormTest)
#include "map_form_test.moc"
