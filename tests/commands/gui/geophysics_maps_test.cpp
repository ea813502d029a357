// The "MGT" mode on Qt's offscreen platform: a subset command opens the
// bathymetry, gravity and magnetics grids into three map windows, each
// captioned with its kind and drawn, cuts the bathymetry, and closes the
// windows with their DEMs.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <cmath>
#include <set>

#include "commands/program_setup.h"
#include "commands/gui/main_window.h"
#include "commands/gui/program_commands.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/datum.h"
#include "map/gui/map_form.h"
#include "support/scripted_session.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/test_env.h"

namespace {

// A 120 x 90 UTM grid from a formula of column and row.
template <class F>
void WriteGrid(const std::string& path, F value) {
  tv::tDEMDataSet dem;
  auto& h = dem.DEMHeader;
  h.ColCount = 120;
  h.RowCount = 90;
  h.SWCornerX = 400000;
  h.SWCornerY = 4000000;
  h.UTMZone = 17;
  h.DatumIndex = tv::kDatumWGS84;
  QVERIFY(dem.AllocateGrid());
  for (int c = 0; c < 120; ++c)
    for (int r = 0; r < 90; ++r) dem.SetZ(c, r, std::int16_t(value(c, r)));
  dem.SetUpGeometry();
  std::string name = path;
  QVERIFY(tv::WriteDEMFile(dem, name, true));
}

// What the windows looked like while the subset command asked for its file.
struct SeenMap {
  QString title;
  int colours = 0;
};

class WatchingSession : public tv::ScriptedSession {
public:
  explicit WatchingSession(tv::gui::Twmdem& window) : window_(window) {}
  std::vector<SeenMap> seen;
  bool ChooseSaveFile(const tv::FileDialogRequest& req, std::string& path) override {
    for (QMdiSubWindow* sub : window_.MdiArea()->subWindowList()) {
      auto* form = qobject_cast<tv::gui::TMapForm*>(sub->widget());
      if (!form) continue;
      const QImage image = form->ImageWidget()->Image();
      std::set<QRgb> colours;
      for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
      seen.push_back({sub->windowTitle(), int(colours.size())});
    }
    return ScriptedSession::ChooseSaveFile(req, path);
  }

private:
  tv::gui::Twmdem& window_;
};

}  // namespace

class GeophysicsMapsTest : public QObject {
  Q_OBJECT
private slots:
  void keyboardCornersShowsTheSetAndCutsTheBathymetry() {
    tvtest::FreshHome home;
    tvtest::TempDir dir;
    tv::StartUp("No default printer");
    tv::RegisterReadersAndWriters();  // as the program does at start-up
    tv::ResetSettings(false);
    tv::InitDatumTables();
    tv::Settings().ProgramMode = tv::kProgramMGT;
    tv::Settings().VerifySubsetCorners = false;
    tv::Settings().DefaultDisplay = 0;  // elevation colours

    // A basin, a gravity high and magnetic stripes.
    WriteGrid(dir.File("GLFBATH.D01"), [](int c, int r) {
      return -200 - int(3000 * std::exp(-((c - 60) * (c - 60) + (r - 45) * (r - 45)) / 900.0));
    });
    WriteGrid(dir.File("GLFGRAV.D01"), [](int c, int r) { return int(40 * std::sin(c / 12.0) + r); });
    WriteGrid(dir.File("GLFMAG.D01"), [](int c, int) { return (c / 10) % 2 ? 250 : -250; });

    tv::gui::Twmdem window;
    WatchingSession script(window);
    tv::ScopedSession scoped(script);
    tv::gui::ConnectAllCommands(window);
    window.resize(1200, 900);
    window.show();
    const std::string out = dir.File("basin.dem");
    script.ExpectOpenFile("Open Bathymetry, Gravity, Magnetics", dir.File("GLFBATH.D01"))
        .ExpectSaveFile("subset DEM", out);
    window.Item(QStringLiteral("Keyboardcorners1"))->trigger();
    QVERIFY2(script.Done(), script.Remaining().c_str());

    QCOMPARE(int(script.seen.size()), 3);
    const QStringList titles{"GLFBATH Bathymetric map", "GLFGRAV Gravity anomaly map",
                             "GLFMAG Magnetic anomaly map"};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(script.seen[std::size_t(i)].title, titles[i]);
      QVERIFY2(script.seen[std::size_t(i)].colours > 1, qPrintable(titles[i]));
    }
    // The windows go with their DEMs.
    QTRY_COMPARE(window.MdiArea()->subWindowList().size(), 0);
    QCOMPARE(tv::OpenDEMCount(), 0);

    int slot = 0;
    std::string name = out;
    QVERIFY(tv::LoadDEM(slot, "x", name));
    QCOMPARE(int(tv::OpenDEMs(slot)->Z(60, 45)), -3200);
    tv::CloseAllDEMs();
    tv::Settings().ProgramMode = tv::kProgramRegular;
  }
};

QTEST_MAIN(GeophysicsMapsTest)
#include "geophysics_maps_test.moc"
