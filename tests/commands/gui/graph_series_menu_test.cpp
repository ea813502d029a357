// "Graph of series file": a series written by numpy at test time opens in
// a graph window of the main window's area, from the Import menu; a file
// that holds no series is refused with the reason.
#include <QAction>
#include <QMdiArea>
#include <QtTest>
#include <memory>

#include "commands/gui/graph_series_menu.h"
#include "commands/gui/main_window.h"
#include "commands/gui/program_commands.h"
#include "graphs/gui/graph_window.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::Twmdem;

// Checks that a series file ends up as a graph window in the main window's area, and that a file
// of words does not. One main window and one scripted session, made in initTestCase, serve both
// tests. The first goes through the menu item and its file dialog, while the second calls
// GraphSeriesFile directly and expects only the message. Graph windows are counted by searching
// the area's children.
class GraphSeriesMenuTest : public QObject {
  Q_OBJECT
  std::unique_ptr<tvtest::FreshHome> home_;
  std::unique_ptr<tvtest::TempDir> dir_;
  std::unique_ptr<Twmdem> window_;
  tv::ScriptedSession script_;

private slots:
  void initTestCase() {
    home_ = std::make_unique<tvtest::FreshHome>();
    dir_ = std::make_unique<tvtest::TempDir>();
    tv::StartUp("No default printer");
    tv::SetSession(&script_);
    window_ = std::make_unique<Twmdem>();
    tv::gui::ConnectAllCommands(*window_);
    window_->resize(1000, 700);
    window_->show();
  }
  void cleanupTestCase() {
    // The window goes first, while script_ is still the session it may call on; the session is
    // then unset before script_ itself is destroyed with this object.
    window_.reset();
    tv::SetSession(nullptr);
  }

  void menuOpensTheSeriesInAGraphWindow() {
    const std::string path = dir_->File("profile.txt");
    const std::string script = "import numpy as np; x = np.arange(0, 50, 0.5); "
                               "np.savetxt('" + path + "', np.c_[x, 100 + 20 * np.sin(x / 4)], fmt='%.4f')";
    if (tvtest::RunCommand("/usr/bin/python3 -c \"" + script + "\"") != 0) {
      if (tvtest::StrictTests()) QFAIL("python3 with numpy is not installed (TOLVANE_STRICT_TESTS is set)");
      QSKIP("python3 with numpy is not installed");
    }
    QAction* item = window_->Item(QStringLiteral("Graphofseriesfile1"));
    // Triggering a disabled action does nothing, so its state is checked before the trigger.
    QVERIFY(item && item->isEnabled() && item->isVisible());
    script_.ExpectOpenFile("Open series file", path);
    item->trigger();
    QApplication::processEvents();
    QVERIFY(script_.Done());
    const auto graphs = window_->MdiArea()->findChildren<tv::gui::TThisBaseGraph*>();
    QCOMPARE(graphs.size(), 1);
    QCOMPARE(graphs[0]->windowTitle(), QStringLiteral("profile.txt"));
  }

  void fileWithoutASeriesIsRefused() {
    const std::string path = dir_->File("words.txt");
    tvtest::WriteFile(path, "north ridge\nsouth ridge\n");
    // The count is compared with its value beforehand, because the graph from the menu test may
    // still be open, or absent if that test was skipped.
    const int before = window_->MdiArea()->findChildren<tv::gui::TThisBaseGraph*>().size();
    script_.ExpectInfo(path + ": line 1 is not one value or an \"x y\" pair");
    QVERIFY(!tv::gui::GraphSeriesFile(*window_, path));
    QCOMPARE(int(window_->MdiArea()->findChildren<tv::gui::TThisBaseGraph*>().size()), before);
  }
};

QTEST_MAIN(GraphSeriesMenuTest)
#include "graph_series_menu_test.moc"
