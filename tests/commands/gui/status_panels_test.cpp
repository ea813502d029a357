// The main window's status panels: a long readout widens its panel instead
// of being cut, and every panel's tooltip holds its whole text.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QtTest>
#include <memory>

#include "commands/gui/main_window.h"
#include "core/dem_dataset.h"
#include "core/dem_header.h"
#include "core/open_dems.h"
#include "geodesy/coord_text.h"
#include "map/gui/map_form.h"
#include "shell/settings.h"
#include "shell/gui/qt_session.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "support/test_env.h"

using tv::gui::Twmdem;

// One main window, built in initTestCase, serves both tests, so panel texts and mouse mode carry
// over from one to the next. Each test clears or resets what would disturb a later one.
class StatusPanelsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<tvtest::FreshHome> home_;
  // Declared before window_, which is built on its pointer: members are destroyed in reverse
  // order, so the session outlives the window.
  std::unique_ptr<tv::gui::QtSession> session_;
  std::unique_ptr<Twmdem> window_;
  tv::SessionServices* previous_ = nullptr;

private slots:
  void initTestCase() {
    home_ = std::make_unique<tvtest::FreshHome>();
    tv::StartUp("No default printer");
    session_ = std::make_unique<tv::gui::QtSession>();
    previous_ = tv::SetSession(session_.get());
    window_ = std::make_unique<Twmdem>(session_.get());
    window_->resize(1600, 900);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanupTestCase() {
    // The window goes while its session is still the current one. The session object itself lives
    // on until the test object is destroyed, after the previous pointer is back.
    window_.reset();
    tv::SetSession(previous_);
  }

  void longTextWidensItsPanelAndIsItsTooltip() {
    // The literal is split after each \xB0 because a hex escape takes in every hex digit that
    // follows; joined up, the 08 or 00 would become part of the escape. The byte is the degree
    // sign in Latin-1.
    const std::string readout =
        "11S 500015E 4000015N   35\xB0" "08'24.52\"N  117\xB0" "00'00.00\"W   11SNV0001500015   WGS84 z= 0.01 m";
    for (int panel = 0; panel < 4; ++panel) {
      tv::SetStatusPanel(panel, readout);
      // Layout changes are handled through the event loop, so the widths are measured only after
      // it has run.
      QApplication::processEvents();
      QLabel* label = window_->StatusPanel(panel);
      QCOMPARE(label->toolTip(), label->text());
      QVERIFY(label->text().endsWith(QLatin1String("z= 0.01 m")));
      // Both figures are in pixels: the advance of the text in the label's own font, and the room
      // inside the label's frame.
      const int needed = label->fontMetrics().horizontalAdvance(label->text());
      QVERIFY2(label->contentsRect().width() >= needed,
               qPrintable(QString("panel %1: %2 < %3").arg(panel).arg(label->contentsRect().width()).arg(needed)));
      // Emptying the panel lets the next one be measured without a second long text competing for
      // the same row.
      tv::SetStatusPanel(panel, "");
    }
    // Short text keeps the panel's usual width.
    tv::SetStatusPanel(1, "x");
    QApplication::processEvents();
    QVERIFY(window_->StatusPanel(1)->width() >= Twmdem::kStatusPanelWidths[1]);
  }

  // A map window in the main window with every position form on: the whole
  // readout, elevation included, stays readable; then the distance tool
  // measures live in panel 3.
  void everyFormatOnAMapAndLiveMeasuring() {
    tv::ProgramSettings& s = tv::Settings();
    s.LocationFormat = tv::kLocationUTM;
    s.MGRSAndLatLongWhenRoaming = true;
    s.BothDatumsWhenRoaming = true;
    s.PrimaryDatumCode = "WGS84";
    s.SecondaryDatumCode = "NAS-C";
    s.DualElevations = true;
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    dem.DEMHeader.ColCount = 401;
    dem.DEMHeader.RowCount = 301;
    dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 30;
    // A northing of 4770000 lies near 43 degrees north, in MGRS band T (40 to 48), so with zone 17
    // the readout has to contain "17T".
    tv::SetProjectedCornerM(dem.DEMHeader, 430000, 4770000);
    dem.DEMHeader.UTMZone = 17;
    dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
    dem.DEMName = "RIDGE";
    dem.AllocateGrid();
    // Heights run from 250 at cell (0, 0) to 250 + 400 + 100 = 750 at (400, 300). The cell pointed
    // at below, (200, 150), holds 250 + 100 + 50 = 400.
    for (int c = 0; c < 401; ++c)
      for (int r = 0; r < 301; ++r) dem.SetZ(c, r, std::int16_t(250 + (c * c) / 400 + r / 3));
    // The extremes come from the cells, so this has to follow the loop that fills them.
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
    auto* form = new tv::gui::TMapForm;
    // The MDI area wraps the form in a subwindow and takes ownership, so the test never deletes
    // the form.
    window_->MdiArea()->addSubWindow(form)->show();
    form->SetUpDEMMap(slot, tv::kMapElevChroma, true, "");
    QApplication::processEvents();
    const tv::tMapDraw& map = form->MapDraw();
    // The map's own conversion gives the pixel, so the test does not depend on the scale at which
    // the map was drawn.
    const tv::tPoint pixel = map.GridToScreen({200, 150});
    const int x = pixel.x, y = pixel.y;
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), form->ImageWidget()->mapToGlobal(QPointF(x, y)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->ImageWidget(), &move);
    QApplication::processEvents();
    QLabel* readout = window_->StatusPanel(1);
    const QString text = readout->text();
    // Each part stands for one of the formats switched on above: UTM, latitude and longitude,
    // MGRS, the second datum and the elevation in two units. A lone \xB0 is not valid UTF-8, hence
    // fromLatin1.
    for (const char* part : {"Zone 17", "\xB0", "17T", "NAS-C", " z=", " ft)"})
      QVERIFY2(text.contains(QString::fromLatin1(part)), qPrintable(text));
    QVERIFY2(readout->contentsRect().width() >= readout->fontMetrics().horizontalAdvance(text),
             qPrintable(QString("%1 < %2").arg(readout->contentsRect().width()).arg(readout->fontMetrics().horizontalAdvance(text))));
    QCOMPARE(readout->toolTip(), text);
    const QString shots = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) window_->grab().save(shots + QStringLiteral("/readout-all-formats.png"));

    form->Action(tv::gui::tMapAction::DistanceButton)->trigger();
    const tv::tPoint second = map.GridToScreen({50, 60});
    const int x2 = second.x, y2 = second.y;
    // The double click fixes the first point at cell (50, 60). Sending the earlier move again then
    // puts the pointer at (200, 150), which gives the tool a live second point. sendEvent does not
    // take ownership, so the same event object can be sent twice.
    QMouseEvent first(QEvent::MouseButtonDblClick, QPointF(x2, y2), form->ImageWidget()->mapToGlobal(QPointF(x2, y2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->ImageWidget(), &first);
    QApplication::sendEvent(form->ImageWidget(), &move);
    QApplication::processEvents();
    QVERIFY2(window_->StatusPanel(3)->text().startsWith(QLatin1String("Distance ")),
             qPrintable(window_->StatusPanel(3)->text()));
    // Too much for one line: every panel still shows its whole text, the
    // last one on a second line.
    for (int panel = 0; panel < 4; ++panel) {
      QLabel* label = window_->StatusPanel(panel);
      QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
               qPrintable(QString("panel %1 cut: %2").arg(panel).arg(label->text())));
    }
    // QRect's bottom() is the last row inside the rectangle, so a greater top means that the
    // panels do not overlap vertically.
    QVERIFY(window_->StatusPanel(3)->geometry().top() > window_->StatusPanel(1)->geometry().bottom());
    QLabel* last = window_->StatusPanel(3);
    // The point at y = height() is one past the label's last row, so it may equal the window's
    // height but not exceed it.
    QVERIFY(last->mapTo(window_.get(), QPoint(0, last->height())).y() <= window_->height());
    QCOMPARE(window_->StatusPanel(0)->text(), QStringLiteral("Second point for distance"));
    if (!shots.isEmpty()) window_->grab().save(shots + QStringLiteral("/measuring-live.png"));
    // The window is shared, so the distance tool is switched off and the DEM closed before the
    // test ends.
    tv::gui::SetMouseMode(tv::gui::kMouseIdle);
    tv::CloseAllDEMs(true);
    QApplication::processEvents();
  }
};

QTEST_MAIN(StatusPanelsTest)
#include "status_panels_test.moc"
