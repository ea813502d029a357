// The main window frame: caption, menus, message list, status panels, About
// box, the command guard and closing.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QPlainTextEdit>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "commands/program_setup.h"
#include "commands/gui/global_grid_menu.h"
#include "commands/gui/grid_menu.h"
#include "commands/gui/view_dem_gui.h"
#include "commands/view_flow.h"
#include "commands/gui/main_window.h"
#include "shell/gui/modal_helper.h"
#include "shell/gui/qt_session.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "shell/paths.h"
#include "shell/recent_files.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

using tv::gui::Twmdem;

namespace {

// The captions a menu shows (hidden items left out).
QStringList Texts(const QList<QAction*>& actions) {
  QStringList out;
  for (QAction* a : actions)
    if (!a->isSeparator() && a->isVisible()) out << a->text();
  return out;
}

// Matches the whole caption, "&" included, and returns null when no menu has it, so callers check
// the result before using it.
QMenu* TopMenu(QMainWindow& w, const QString& title) {
  for (QAction* a : w.menuBar()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}

// Walks the submenus depth first and appends to `out`. Unlike Texts it keeps hidden items, so an
// item missing from the result does not exist in the menus at all.
void CollectTexts(const QList<QAction*>& actions, QStringList& out) {
  for (QAction* a : actions) {
    out << a->text();
    if (a->menu()) CollectTexts(a->menu()->actions(), out);
  }
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
  std::unique_ptr<tvtest::FreshHome> home_;
  // The window is given this session's address, so the session must outlive it; cleanupTestCase
  // releases the window first for that reason.
  std::unique_ptr<tv::gui::QtSession> session_;
  std::unique_ptr<Twmdem> window_;
  // The session in force before the tests, put back at the end so that no pointer to the destroyed
  // one remains.
  tv::SessionServices* previous_ = nullptr;

private slots:
  void initTestCase() {
    home_ = std::make_unique<tvtest::FreshHome>();
    tv::StartUp("No default printer");
    tv::RegisterReadersAndWriters();  // as the program does at start-up
    session_ = std::make_unique<tv::gui::QtSession>();
    previous_ = tv::SetSession(session_.get());
    window_ = std::make_unique<Twmdem>(session_.get());
    window_->show();
    // The tests of visibility and of panel widths need a window that is really on screen, not just
    // one asked to show itself.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanupTestCase() {
    window_.reset();
    tv::SetSession(previous_);
    session_.reset();
    home_.reset();
  }

  void caption() { QCOMPARE(window_->windowTitle(), QStringLiteral("ZORVAN Quillets TOLVANE")); }

  void sessionLogStarted() {
    auto lines = tvtest::ReadLines(tv::ProgramFolder() + "Tolvane.txt");
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines[0], std::string("Tolvane ver 1.23   5 Dec 2001"));
    // Only the start of this line is fixed; what follows differs from run to run.
    QVERIFY(lines[1].rfind("Log from:  ", 0) == 0);
  }

  void menusInOrder() {
    // The captions are compared with their "&", so the mnemonics are tested along with the order.
    QCOMPARE(Texts(window_->menuBar()->actions()),
             (QStringList{"&File", "&Import", "&Export", "&Merge", "&Subset", "&Thin", "&Uncompress",
                          "&Options", "&Help"}));
  }

  // The lists must match exactly. Texts leaves out hidden items, which is why the Import row does
  // not name the tile conversions that hiddenTileConversionAndIndex finds in the same window.
  void itemsInOrder_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("File") << "&File" << QStringList{"&View DEM", "Open &recent", "Close"};
    QTest::newRow("Import") << "&Import"
                            << QStringList{"Single &DEM (standard series)", "NED BIL", "GTOPO30",
                                           "GLOBE", "ETOPO5", "ERDAS LAN DEM", "Alberta  ASCII DEM",
                                           "ASCII Arc Grid", "ASCII .E00 grid", "Graph of series file"};
    QTest::newRow("Export") << "&Export" << QStringList{"DEM in DTED format", "DEM"};
    QTest::newRow("Merge") << "&Merge" << QStringList{"&DEMs", "Bathymetry into DEM"};
    QTest::newRow("Subset") << "&Subset" << QStringList{"&DEM rectangle"};
    QTest::newRow("Thin") << "&Thin" << QStringList{"&DEM"};
    QTest::newRow("Uncompress") << "&Uncompress"
                                << QStringList{"ZIP file", "Unix GZ file", "Unix Tar File"};
    QTest::newRow("Help") << "&Help" << QStringList{"&About"};
  }
  void itemsInOrder() {
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QMenu* m = TopMenu(*window_, menu);
    QVERIFY(m);
    QCOMPARE(Texts(m->actions()), items);
  }

  // Ctrl+O opens a DEM; Open recent lists the DEMs opened lately and a DEM
  // dropped on the window opens as View DEM does.
  void openShortcutRecentFilesAndDrop() {
    QCOMPARE(window_->Item(QStringLiteral("ViewDEM1"))->shortcut(), QKeySequence(QKeySequence::Open));
    const std::string sample = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";
    // Starts from an empty list, so that the single entry expected at the end can only come from
    // the drop.
    tv::ClearRecentFiles();
    auto* recent = window_->findChild<QMenu*>(QStringLiteral("OpenRecent1"));
    QVERIFY(recent);
    // The menu is filled when it is about to show. Emitting the signal by hand refreshes it
    // without opening a popup, which would wait for the user.
    emit recent->aboutToShow();
    QVERIFY(recent->actions().isEmpty());

    tv::ScriptedSession s;
    s.ExpectInfo("Click to close new DEM");
    // The scripted session stands in only while the drop is handled. The old one is put back
    // before the checks, since a failed check returns at once and would leave the program pointing
    // at the local `s`.
    tv::SessionServices* before = tv::SetSession(&s);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(sample))});
    // A drop is offered only to a widget that accepted the drag entering it, so the two events are
    // sent in that order, as the desktop would.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    // Lets the event loop run for a while, since the view may start only after the drop event has
    // been handled.
    QTest::qWait(200);
    tv::SetSession(before);
    QVERIFY2(s.Done(), (s.Remaining() + " infos: " + (s.infos.empty() ? "" : s.infos.back())).c_str());
    // The message names the DEM by its file name in capitals, without folder or extension, while
    // the recent list below keeps the full path.
    QCOMPARE(s.messages, std::vector<std::string>{"SYNTHETIC_RIDGE selected for viewing."});
    QCOMPARE(tv::OpenDEMCount(), 0);

    emit recent->aboutToShow();
    QCOMPARE(recent->actions().size(), 1);
    QCOMPARE(recent->actions().first()->text(), QString::fromStdString(sample));
  }

  // Merge adds its report below the lines already in the list.
  void mergeKeepsTheMessageList() {
    // Gives the Merge item its command. One window serves the whole test object, so the connection
    // stays for the tests after this one.
    tv::gui::ConnectGridCommands(*window_);
    window_->AddMessageLine("earlier line");
    tv::ScriptedSession s;
    // Escape at the first file question ends the merge before any DEM is read, and so the report
    // shows 0 columns and 0 rows.
    s.ExpectEscape(tv::ScriptedSession::Kind::OpenFile, "Open merging");
    tv::SessionServices* before = tv::SetSession(&s);
    window_->Item(QStringLiteral("MergeDEMs1"))->trigger();
    tv::SetSession(before);
    QVERIFY2(s.Done(), s.Remaining().c_str());
    // The report goes to the scripted session, so the window's own list shows only whether the
    // earlier line survived the start of the command.
    QVERIFY(window_->MessageList()->toPlainText().contains(QStringLiteral("earlier line")));
    QCOMPARE(s.messages, (std::vector<std::string>{"", "Merge: 0  with: 0 cols, 0 rows"}));
  }

  // Closing the map window of an edited DEM asks about the edit, once.
  void closingAnEditedMapAsks() {
    tv::gui::InstallViewDEM(*window_);
    // A session that acts as the user during the wait: with the DEM on its map it changes one cell
    // and then closes the map window, all before ViewDEM goes on.
    struct ClosesTheMap : tv::ScriptedSession {
      Twmdem* window = nullptr;
      void ShowInfoAndWait(const std::string& text) override {
        ShowInfo(text);
        // Slot 1 is the first one, and the DEM viewed here takes it because none is open when the
        // test begins.
        tv::tDEMDataSet* dem = tv::OpenDEMs(1);
        if (dem) dem->SetZ(0, 0, tv::kMissingElev);  // as Edit > Mark as missing does
        window->MdiArea()->closeAllSubWindows();
      }
    } s;
    s.window = window_.get();
    const std::string sample = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";
    // Enter takes the default answer, which is seen below to be "no", so the sample file keeps its
    // contents.
    s.ExpectInfo("Click to close new DEM").ExpectEnter(tv::ScriptedSession::Kind::YesNo,
                                                       "Save changes to SYNTHETIC_RIDGE");
    tv::SessionServices* before = tv::SetSession(&s);
    tv::ViewDEM(sample);
    tv::SetSession(before);
    QVERIFY2(s.Done(), s.Remaining().c_str());
    // The list holds every yes/no question asked, so comparing it with a single entry proves that
    // closing does not ask twice.
    QCOMPARE(s.yesNoDefaultsSeen, std::vector<std::string>{"Save changes to SYNTHETIC_RIDGE=no"});
    QCOMPARE(tv::OpenDEMCount(), 0);
  }

  void subsetRectangleItems() {
    QMenu* subset = TopMenu(*window_, "&Subset");
    QVERIFY(subset);
    QMenu* rectangle = subset->actions().first()->menu();
    QVERIFY(rectangle);
    // The space after "&Graphical" is part of the caption, and the comparison is exact.
    QCOMPARE(Texts(rectangle->actions()),
             (QStringList{"&Graphical ", "&Keyboard corners", "Grid coordinates"}));
  }

  // The names are looked up among all actions, hidden ones included. A mnemonic is part of the
  // text, so some words are listed both with and without their "&".
  void hiddenItemsAbsent() {
    QStringList all;
    CollectTexts(window_->menuBar()->actions(), all);
    for (const char* hidden :
         {"Edit", "&Edit", "Create", "&Create", "Resample", "&Resample", "Delete", "&Delete",
          "ASCII &Z values", "ASCII XYZ", "ASCII XYZ from BMP", "&Satellite", "USGS D&LG",
          "MAPGEN Coast", "GMT to Shapefile", "NIMA data from CD", "All DEMs", "&Imagery",
          "&ASCII file", "Metadata", "VPF to shape files", "Register"})
      QVERIFY2(!all.contains(QString::fromLatin1(hidden)), hidden);
    QCOMPARE(all.count("&Help"), 1);
  }

  // Test functions run in the order of their declaration on one shared window, so no earlier test
  // may give ExportDEM1 or Options1 a command.
  void itemsWithoutCommandAreDisabled() {
    QVERIFY(!window_->Item("ExportDEM1")->isEnabled());
    QVERIFY(!window_->Item("Options1")->isEnabled());
    QVERIFY(window_->Item("Close1")->isEnabled());
    QVERIFY(window_->Item("About1")->isEnabled());
    // A name that matches no item is refused with false and not quietly ignored.
    QVERIFY(!window_->SetCommand("NoSuchItem1", [] {}));
  }

  // Covers a command from start to end. While it runs, the other items and its own are disabled
  // and a second command is not started. An exception ends it, its text is shown to the user, and
  // the items return to their former state.
  void commandRunsAloneAndErrorsEndIt() {
    tv::ScriptedSession script;
    script.ExpectInfo("read past the end of N40W112.DEM");
    tv::ScopedSession scoped(script);
    // Both "enabled" flags start out true, the wrong answer, so the test also fails if the command
    // never runs.
    bool closeEnabledDuring = true, selfEnabledDuring = true, ranInner = false;
    QVERIFY(window_->SetCommand("ThinDEM1", [&] {
      closeEnabledDuring = window_->Item("Close1")->isEnabled();
      selfEnabledDuring = window_->Item("ThinDEM1")->isEnabled();
      window_->RunCommand([&] { ranInner = true; });  // a second command cannot start
      throw std::runtime_error("read past the end of N40W112.DEM");
    }));
    QVERIFY(window_->Item("ThinDEM1")->isEnabled());
    window_->Item("ThinDEM1")->trigger();
    QVERIFY(!closeEnabledDuring);
    QVERIFY(!selfEnabledDuring);
    QVERIFY(!ranInner);
    QVERIFY2(script.Done(), script.Remaining().c_str());
    QVERIFY(!window_->CommandRunning());
    QVERIFY(window_->Item("ThinDEM1")->isEnabled());
    QVERIFY(window_->Item("Close1")->isEnabled());
    // Ending a command restores each item's own state. An item that had no command before must not
    // come out enabled.
    QVERIFY(!window_->Item("ExportDEM1")->isEnabled());
  }

  // The one-degree tile conversion and its index sit hidden in the Import
  // menu; triggered, they cut a tile into DEMs below the map data root and
  // write the 64980-byte index beside the tile folder.
  void hiddenTileConversionAndIndex_data() {
    QTest::addColumn<bool>("globe");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("indexItem");
    QTest::addColumn<QString>("indexCaption");
    QTest::newRow("GTOPO30") << false << "GTOPO3011" << "GTOPO30-->1 degree" << "GTOPO30index1"
                             << "GTOPO30 index";
    QTest::newRow("GLOBE") << true << "GLOBE1degree1" << "GLOBE--> 1 degree" << "GLOBEindex1"
                           << "GLOBE index";
  }
  void hiddenTileConversionAndIndex() {
    QFETCH(bool, globe);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, indexItem);
    QFETCH(QString, indexCaption);
    // The conversion and its index item are checked alike: each must exist with its caption and
    // yet stay out of sight.
    for (const auto& [name, text] : {std::pair{item, caption}, std::pair{indexItem, indexCaption}}) {
      QAction* action = window_->Item(name);
      QVERIFY(action);
      QCOMPARE(action->text(), text);
      QVERIFY(!action->isVisible());
    }
    // trigger() works on a hidden action as long as it is enabled, so the commands are connected
    // before the items are used.
    tv::gui::ConnectGlobalGridCommands(*window_);

    // 121 x 121 cells of 30 seconds from 10.004 E, 40.996 N: the 120 x 120
    // whose centres lie in the degree 40..41 N, 10..11 E make its tile (the
    // last row and column belong to the neighbours). The north-west cell is
    // missing, the rest tell their row and column.
    tvtest::TempDir dir;
    const std::string kind = globe ? "GLOBE" : "GTOPO30";
    const std::string header = dir.File(globe ? "a10g.hdr" : "E010N41.HDR");
    // Both headers describe the same grid in their own keywords. The corner values are the centre
    // of the first cell, half a cell inside the degree: 10 + 1/240 and 41 - 1/240, with steps of
    // 1/120.
    tvtest::WriteFile(header, globe ? "number_of_rows = 121\nnumber_of_columns = 121\n"
                                      "left_map_x = 10.004166666666667\nupper_map_y = 40.99583333333333\n"
                                      "grid_size = 0.008333333333333333\nelev_m_missing_flag = -500\n"
                                    : "NROWS 121\nNCOLS 121\nNODATA -500\nULXMAP 10.004166666666667\n"
                                      "ULYMAP 40.99583333333333\nXDIM 0.008333333333333333\n"
                                      "YDIM 0.008333333333333333\n");
    std::string data;
    for (int i = 0; i < 121 * 121; ++i) {
      // Row times 200 plus column: with fewer than 200 columns each value belongs to one cell, and
      // the largest, 120 * 200 + 120 = 24120, fits in 16 bits. Cell 0 gets the missing value named
      // in the headers.
      const int v = i == 0 ? -500 : (i / 121) * 200 + i % 121;
      const char hi = char((v >> 8) & 0xFF), lo = char(v & 0xFF);
      // The two series differ in byte order: GLOBE has the low byte first, GTOPO30 the high byte.
      // The value -500 is FE0C in hexadecimal, so it is written as 0C FE for GLOBE and FE 0C for
      // GTOPO30.
      data += globe ? std::string{lo, hi} : std::string{hi, lo};
    }
    tvtest::WriteFile(globe ? dir.File("a10g") : dir.File("E010N41.DEM"), data);
    // The root is a setting of the whole program, so it is kept here and put back at the end for
    // the tests that follow.
    const std::string oldRoot = tv::Paths().mapDataRoot;
    tv::Paths().mapDataRoot = dir.File("MapData/");
    tv::MakeFolder(tv::Paths().mapDataRoot);

    tv::ScriptedSession script;
    tv::ScopedSession scoped(script);
    // The command asks for another file once one has been converted, so two answers are queued for
    // a single tile.
    script.ExpectOpenFile("Open " + kind + " file", header).ExpectOpenFile("Open " + kind + " file", "");
    window_->Item(item)->trigger();
    QVERIFY2(script.Done(), script.Remaining().c_str());
    // Each tile is read and written without a progress window.
    QVERIFY(script.progressCaptions.empty());
    // No wait cursor may be left behind when the command has ended.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    const std::string folder = tv::Paths().mapDataRoot + (globe ? "globe/E010/" : "gtopo30/E010/");
    // A tile is named after its south-west corner, so the degree from 40 to 41 N becomes N40,
    // although the GTOPO30 source is named after its north-west corner, N41.
    const std::string tile = folder + (globe ? "GLOBE-N40E010.DEM" : "GT30-N40E010.DEM");
    QVERIFY2(tv::FileExists(tile), tile.c_str());
    int slot = 0;
    // LoadDEM is given a variable of its own for the name, and the slot to use is read from `slot`
    // after the call.
    std::string name = tile;
    QVERIFY(tv::LoadDEM(slot, "DEM", name));
    const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    QCOMPARE(int(dem.DEMHeader.ColCount), 120);
    QCOMPARE(int(dem.DEMHeader.RowCount), 120);
    // The source counts rows from the north and the DEM from the south, so source row r becomes
    // row 119 - r. The missing north-west cell is therefore at (0, 119), its eastern neighbour
    // holds 1, and (119, 0) comes from source row 119, column 119: 23919.
    QCOMPARE(int(dem.Z(0, 119)), int(tv::kMissingElev));
    QCOMPARE(int(dem.Z(1, 119)), 1);
    QCOMPARE(int(dem.Z(119, 0)), 119 * 200 + 119);
    tv::CloseAllDEMs();
    QVERIFY(std::find(script.messages.begin(), script.messages.end(), "SW Long: 10  Converted: 1/1") !=
            script.messages.end());

    script.ExpectFolder(kind + " base directory", tv::Paths().mapDataRoot + (globe ? "globe/" : "gtopo30/"));
    window_->Item(indexItem)->trigger();
    QVERIFY2(script.Done(), script.Remaining().c_str());
    const std::string index = tvtest::ReadFile(tv::Paths().mapDataRoot + kind + " index.DIX");
    QCOMPARE(index.size(), std::size_t(64980));
    // The index has one byte per degree, 180 rows of 361 columns, 64980 in all. Rows count from 90
    // S and columns from 180 W, so 40 N, 10 E is byte 130 * 361 + 190 = 47120.
    QCOMPARE(int(index[std::size_t(40 + 90) * 361 + std::size_t(10 + 180)]), 1);
    // Exactly one cell may be marked. The L suffix matches the type std::count returns here,
    // because QCOMPARE wants both sides to have the same type.
    QCOMPARE(std::count(index.begin(), index.end(), char(1)), 1L);
    QCOMPARE(script.messages.back(), kind + " cells found: 1");
    tv::Paths().mapDataRoot = oldRoot;
  }

  void messageListAndStatusPanels() {
    // Called through the program's general function and not on the window, so this also tests the
    // way from the current session to the window's list.
    tv::AddMessage("Loaded DEM N40W112 for export.");
    QVERIFY(window_->MessageList()->isVisible());
    QVERIFY(window_->MessageList()->isReadOnly());
    QVERIFY(window_->MessageList()->toPlainText().endsWith("Loaded DEM N40W112 for export."));
    const int widths[] = {150, 200, 150, 50};
    for (int i = 0; i < 4; ++i) {
      QLabel* panel = window_->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
      QVERIFY(panel);
      QVERIFY(panel->isVisible());
      QCOMPARE(panel->width(), widths[i]);
    }
    tv::SetStatusPanel(1, "Elev 1200 m");
    QCOMPARE(window_->StatusPanel(1)->text(), QStringLiteral("Elev 1200 m"));
  }

  void aboutBox() {
    QStringList texts;
    // Armed before the trigger, since the About box blocks until it is closed. The captions are
    // copied while the box is open, because its labels may be gone afterwards.
    tvtest::WhenModal([&](QWidget* w) {
      for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
      qobject_cast<QDialog*>(w)->accept();
    });
    window_->Item("About1")->trigger();
    QVERIFY(texts.contains("Tolvane"));
    // The version must appear in one label only, whatever other text that label has.
    QVERIFY(texts.filter("1.23").size() == 1);
    QVERIFY(texts.contains("5 Dec 2001"));
  }

  void closingSavesSettingsWhenAsked_data() {
    QTest::addColumn<bool>("saveOnExit");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
  }
  void closingSavesSettingsWhenAsked() {
    QFETCH(bool, saveOnExit);
    const std::string file = tv::ProgramFolder() + "KARTOVEX.DEF";
    // Removes the file left by an earlier row or test, so that its size afterwards tells only what
    // this close did.
    std::remove(file.c_str());
    tv::Settings().SaveDefaultsOnExit = saveOnExit;
    // A window of its own is closed here, so the shared one stays open for the other tests.
    Twmdem window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.close());  // never refused
    // FileSize gives -1 for a file that does not exist: with the setting off nothing may be
    // written, and with it on the file must have its full 2810 bytes.
    QCOMPARE(tv::FileSize(file), saveOnExit ? 2810LL : -1LL);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
