// The main window's graphical subset on Qt's offscreen platform: the map
// opens in its subset mode, a drag picks the box, the corners are
// confirmed ("Acceptable"), the subset is saved and then sent on to the
// export dispatcher.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QtTest>
#include <memory>

#include "commands/gui/main_window.h"
#include "commands/gui/program_commands.h"
#include "commands/program_setup.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/datum.h"
#include "map/gui/map_form.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Sends one mouse event straight to the widget; sendEvent returns only after the handler has run.
// `button` is the one that caused the event and `buttons` those held after it, so a press passes
// left/left, a drag move none/left and a release left/none.
void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

class GraphicalSubsetTest : public QObject {
  Q_OBJECT
private slots:
  void dragConfirmSaveAndExport() {
    tvtest::FreshHome home;
    tvtest::TempDir dir;
    tv::StartUp("No default printer");
    tv::ResetSettings(false);
    tv::PrepareProgram();
    // Set after ResetSettings so that the reset cannot undo it; the limit prompts and the
    // "Acceptable" question scripted below belong to this setting.
    tv::Settings().VerifySubsetCorners = true;

    // An 80 x 60 UTM grid whose value tells its column and row.
    std::string in = dir.File("src.dem");
    {
      // The inner block destroys this data set before the window opens, so what the map shows can
      // only come from the file on disk.
      tv::tDEMDataSet dem;
      auto& h = dem.DEMHeader;
      h.ColCount = 80;
      h.RowCount = 60;
      h.SWCornerX = 500000;
      h.SWCornerY = 4000000;
      h.DatumIndex = tv::kDatumWGS84;
      QVERIFY(dem.AllocateGrid());
      // Rows stay below 100, so a value reads back as its cell: column 10, row 50 holds 1050. The
      // largest, 7959, fits in 16 bits.
      for (int c = 0; c < 80; ++c)
        for (int r = 0; r < 60; ++r) dem.SetZ(c, r, std::int16_t(c * 100 + r));
      dem.SetUpGeometry();
      QVERIFY(tv::WriteDEMFile(dem, in, true));
    }

    tv::ScriptedSession script;
    // Declared before the window: locals are destroyed in reverse order, so the window goes while
    // the scripted session is still in place.
    tv::ScopedSession scoped(script);
    tv::gui::Twmdem window;
    tv::gui::ConnectAllCommands(window);
    window.show();
    QVERIFY(window.Item(QStringLiteral("Graphical1"))->isEnabled());
    // Answers are queued before the action that asks for them, because trigger() runs the command
    // at once and the mode is checked straight after it.
    script.ExpectOpenFile("Open new DEM", in);
    window.Item(QStringLiteral("Graphical1"))->trigger();
    QCOMPARE(tv::gui::MouseMode(), int(tv::gui::kMouseGraphicalSubset));
    QCOMPARE(QString::fromStdString(script.statusPanels[0]), QStringLiteral("NW corner"));
    auto* form = window.findChild<tv::gui::TMapForm*>();
    QVERIFY(form);
    QVERIFY(window.MdiArea()->subWindowList().size() == 1);
    QVERIFY(window.MdiArea()->subWindowList().front()->windowTitle().startsWith(QStringLiteral("SRC")));

    // Drag from grid point (col 10, row 50) to (col 30, row 20).
    const tv::tMapDraw& map = form->MapDraw();
    const tv::tPoint from = map.GridToScreen({10, 50}), to = map.GridToScreen({30, 20});
    const int x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
    // A drag can only land on whole pixels, so the corners are converted back from those pixels.
    // The expected limits are then what the mouse really points at, which may be slightly off 10,
    // 50, 30 and 20.
    const tv::tGridPoint g1 = map.ScreenToGrid({double(x1), double(y1)}).value_or(tv::tGridPoint{});
    const tv::tGridPoint g2 = map.ScreenToGrid({double(x2), double(y2)}).value_or(tv::tGridPoint{});
    const double c1 = g1.column, r1 = g1.row, c2 = g2.column, r2 = g2.row;
    // Rounds to the nearest grid line, so a column of 9.8 counts as 10. Rows are counted from the
    // south, which makes the drag's first corner (near row 50) the top and its second (near row
    // 20) the bottom.
    const int left = int(std::nearbyint(c1)), right = int(std::nearbyint(c2));
    const int top = int(std::nearbyint(r1)), bottom = int(std::nearbyint(r2));

    const std::string out = dir.File("picked.dem"), exported = dir.File("exported.dem");
    // The whole conversation is queued before the drag, in the order it must take place: four
    // limits, the confirmation, the subset's file name, then the export's format and file name.
    script.ExpectInput("Left limit (grid)", std::to_string(left))
        .ExpectInput("Right limit (grid)", std::to_string(right))
        .ExpectInput("Bottom limit (grid)", std::to_string(bottom))
        .ExpectInput("Top limit (grid)", std::to_string(top))
        .ExpectYesNo("Acceptable", true)
        .ExpectSaveFile("subset DEM", out)
        .ExpectDialog("DEM output Format", {{"DEM format", "0"}})
        .ExpectSaveFile("new DEM", exported);
    QWidget* image = form->ImageWidget();
    Send(image, QEvent::MouseButtonPress, QPoint(x1, y1), Qt::LeftButton, Qt::LeftButton);
    Send(image, QEvent::MouseMove, QPoint((x1 + x2) / 2, (y1 + y2) / 2), Qt::NoButton, Qt::LeftButton);
    Send(image, QEvent::MouseMove, QPoint(x2, y2), Qt::NoButton, Qt::LeftButton);
    Send(image, QEvent::MouseButtonRelease, QPoint(x2, y2), Qt::LeftButton, Qt::NoButton);
    // Retries while events are processed, since the commands may still be running when the release
    // event has been handled.
    QTRY_VERIFY(script.Done());
    QCOMPARE(tv::gui::MouseMode(), int(tv::gui::kMouseIdle));
    QCOMPARE(tv::LastSubsetFile(), out);
    QTRY_COMPARE(tv::OpenDEMCount(), 0);

    int slot = 0;
    std::string name = out;
    QVERIFY(tv::LoadDEM(slot, "x", name));
    const tv::tDEMDataSet& sub = *tv::OpenDEMs(slot);
    // Both limits belong to the subset, hence the + 1: columns 10 to 30 make 21 and rows 20 to 50
    // make 31.
    QCOMPARE(int(sub.DEMHeader.ColCount), right - left + 1);
    QCOMPARE(int(sub.DEMHeader.RowCount), top - bottom + 1);
    // The subset's cell (0, 0) is the source cell at the left and bottom limits. With limits 10
    // and 20 it holds 10 * 100 + 20 = 1020, so a shifted or flipped cut shows up here.
    QCOMPARE(int(sub.Z(0, 0)), left * 100 + bottom);
    QVERIFY(QFile::exists(QString::fromStdString(exported)));
    tv::CloseAllDEMs();
  }
};

QTEST_MAIN(GraphicalSubsetTest)
#include "graphical_subset_test.moc"
