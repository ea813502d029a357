/*
 * Builds the main window, with its map area, message list, status panels and menus, and sends the
 * menu commands through one gate. AddItem creates an item disabled and files it in items_ by
 * object name; SetCommand later stores a handler under the same name in commands_ and enables the
 * item. A click looks the handler up and gives it to RunCommand, which holds running_ while it
 * works, so that no other item, recent file or dropped file can start a second command. Messages
 * and status texts come back from the session through callbacks that live as long as the window.
 */
#include "commands/gui/main_window.h"
#include "shell/gui/help_button.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "commands/gui/about_box.h"
#include "commands/view_flow.h"
#include "shell/gui/printer_info.h"
#include "shell/gui/qt_session.h"
#include "shell/gui/qt_text.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/recent_files.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace tv::gui {

Twmdem::Twmdem(QtSession* session, QWidget* parent) : QMainWindow(parent), session_(session) {
  setObjectName(QStringLiteral("wmdem"));
  setWindowTitle(QStringLiteral("ZORVAN Quillets TOLVANE"));

  // The widgets are made without a parent; the splitter takes them over when they are added, and
  // the window takes the splitter.
  mdi_ = new QMdiArea;
  mdi_->setObjectName(QStringLiteral("MdiArea"));
  messages_ = new QPlainTextEdit;
  messages_->setObjectName(QStringLiteral("MessageList"));
  messages_->setReadOnly(true);
  messages_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(mdi_);
  split->addWidget(messages_);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  // Neither the map area nor the message list can be dragged down to nothing.
  split->setChildrenCollapsible(false);
  setCentralWidget(split);

  // The panels sit in a grid of their own: one line while their texts fit
  // the window's width, the last panel on a second line when they do not.
  auto* panelBox = new QWidget;
  panelGrid_ = new QGridLayout(panelBox);
  panelGrid_->setContentsMargins(0, 0, 0, 0);
  panelGrid_->setHorizontalSpacing(4);
  panelGrid_->setVerticalSpacing(1);
  statusBar()->addWidget(panelBox, 1);
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    // At least the classic width, wider when the text needs it, so that a
    // long readout is never cut; the tooltip carries the full text too.
    label->setMinimumWidth(kStatusPanelWidths[i]);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panelGrid_->addWidget(label, 0, i);
    panels_[i] = label;
  }

  // The recent files are loaded first because BuildMenus fills the recent menu straight away.
  LoadRecentFiles();
  BuildMenus();
  setAcceptDrops(true);

  // The callbacks write to messages_ and the status panels, so they are set only once those exist.
  // The session may be null; the window then simply gets no lines from it.
  if (session_) {
    session_->SetParentWindow(this);
    session_->SetMessageSink([this](const std::string& line) { AddMessageLine(line); });
    session_->SetStatusSink([this](int panel, const std::string& text) { SetStatusText(panel, text); });
  }

  StartSessionLogFile(PrinterDescription());
}

// The callbacks hold `this`, so a session that outlives the window must not keep them.
Twmdem::~Twmdem() {
  if (session_) {
    session_->SetParentWindow(nullptr);
    session_->SetMessageSink(nullptr);
    session_->SetStatusSink(nullptr);
  }
}

// A null parent puts the menu on the menu bar. The menu and its action share one object name.
QMenu* Twmdem::AddMenu(QMenu* parent, const QString& title, const char* objectName) {
  QMenu* menu = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
  menu->setObjectName(QLatin1String(objectName));
  menu->menuAction()->setObjectName(QLatin1String(objectName));
  return menu;
}

QAction* Twmdem::AddItem(QWidget* menu, const QString& caption, const char* objectName) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QLatin1String(objectName));
  // Disabled until a command is registered for it.
  action->setEnabled(false);
  menu->addAction(action);
  // Object names have to be unique: a second item of the same name would take the first one's
  // place in the map, and SetCommand could no longer reach the first.
  items_[action->objectName()] = action;
  // The handler is looked up at the click and not bound here, so it can be registered or replaced
  // after the menu is built.
  connect(action, &QAction::triggered, this, [this, name = action->objectName()] {
    auto it = commands_.find(name);
    // A copy: the command may register another handler under its own name.
    if (it != commands_.end()) RunCommand(std::function<void()>(it->second));
  });
  return action;
}

void Twmdem::BuildMenus() {
  // Only the items this program offers are created; the data-manipulation
  // menus it leaves out do not exist at all.
  QMenu* file = AddMenu(nullptr, QStringLiteral("&File"), "File1");
  AddItem(file, QStringLiteral("&View DEM"), "ViewDEM1")->setShortcut(QKeySequence::Open);
  recent_ = AddMenu(file, QStringLiteral("Open &recent"), "OpenRecent1");
  // Filled again at each opening, to follow files added to the list and whether a command is
  // running.
  connect(recent_, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
  // This first fill also decides whether the submenu's own entry starts out enabled.
  FillRecentMenu();
  AddItem(file, QStringLiteral("Close"), "Close1");

  QMenu* import = AddMenu(nullptr, QStringLiteral("&Import"), "Import1");
  AddItem(import, QStringLiteral("Single &DEM (standard series)"), "SingleDEM1");
  AddItem(import, QStringLiteral("NED BIL"), "NEDBIL1");
  AddItem(import, QStringLiteral("GTOPO30"), "GTOPO301");
  AddItem(import, QStringLiteral("GLOBE"), "GLOBE1");
  AddItem(import, QStringLiteral("ETOPO5"), "ETOPO51");
  AddItem(import, QStringLiteral("ERDAS LAN DEM"), "ERDASLANDEM1");
  AddItem(import, QStringLiteral("Alberta  ASCII DEM"), "AlbertaASCIIDEM1");
  AddItem(import, QStringLiteral("ASCII Arc Grid"), "ASCIIArcGrid1");
  AddItem(import, QStringLiteral("ASCII .E00 grid"), "ASCIIE00grid1");
  AddItem(import, QStringLiteral("Graph of series file"), "Graphofseriesfile1");
  // The one-degree tile conversion and its index are kept out of sight: they
  // rewrite a whole map data tree and are meant for whoever prepares one.
  for (auto [caption, name] : {std::pair{"GTOPO30-->1 degree", "GTOPO3011"},
                               std::pair{"GLOBE--> 1 degree", "GLOBE1degree1"},
                               std::pair{"GTOPO30 index", "GTOPO30index1"},
                               std::pair{"GLOBE index", "GLOBEindex1"}})
    AddItem(import, QString::fromLatin1(caption), name)->setVisible(false);

  QMenu* exportMenu = AddMenu(nullptr, QStringLiteral("&Export"), "Export1");
  AddItem(exportMenu, QStringLiteral("DEM in DTED format"), "DEMinDTEDformat1");
  AddItem(exportMenu, QStringLiteral("DEM"), "ExportDEM1");

  QMenu* merge = AddMenu(nullptr, QStringLiteral("&Merge"), "Merge1");
  AddItem(merge, QStringLiteral("&DEMs"), "MergeDEMs1");
  AddItem(merge, QStringLiteral("Bathymetry into DEM"), "BathymetryintoDEM1");

  QMenu* subset = AddMenu(nullptr, QStringLiteral("&Subset"), "Subset1");
  QMenu* rectangle = AddMenu(subset, QStringLiteral("&DEM rectangle"), "DEMrectangle1");
  AddItem(rectangle, QStringLiteral("&Graphical "), "Graphical1");
  AddItem(rectangle, QStringLiteral("&Keyboard corners"), "Keyboardcorners1");
  AddItem(rectangle, QStringLiteral("Grid coordinates"), "Gridcoordinates1");

  QMenu* thin = AddMenu(nullptr, QStringLiteral("&Thin"), "Thin1");
  AddItem(thin, QStringLiteral("&DEM"), "ThinDEM1");

  QMenu* uncompress = AddMenu(nullptr, QStringLiteral("&Uncompress"), "Uncompress1");
  AddItem(uncompress, QStringLiteral("ZIP file"), "ZIPfile1");
  AddItem(uncompress, QStringLiteral("Unix GZ file"), "UnixGZfile1");
  AddItem(uncompress, QStringLiteral("Unix Tar File"), "UnixTarFile1");

  // This item sits on the menu bar itself, so one click runs it without opening a menu.
  AddItem(menuBar(), QStringLiteral("&Options"), "Options1");

  QMenu* help = AddMenu(nullptr, QStringLiteral("&Help"), "Help1");
  AddItem(help, QStringLiteral("&About"), "About1");

  // SetCommand finds only items that exist, so these calls come after the menus are built.
  SetCommand(QStringLiteral("Close1"), [this] { close(); });
  SetCommand(QStringLiteral("About1"), [this] { ShowAboutBox(); });
  AttachHelpKey(this, "index");  // F1 opens the manual's contents
}

void Twmdem::FillRecentMenu() {
  // Clearing also deletes the old actions, which belong to the menu, and their connections with
  // them.
  recent_->clear();
  for (const std::string& path : RecentFiles()) {
    QAction* a = recent_->addAction(PathToQt(path));
    a->setEnabled(!running_);
    // The path is copied into the handler, since the list it comes from can change before the
    // click.
    connect(a, &QAction::triggered, this, [this, path] { ViewFile(path); });
  }
  recent_->menuAction()->setEnabled(!RecentFiles().empty());
}

// The file is looked for when the command runs, not when the menu is filled, so one deleted in the
// meantime gives a message.
void Twmdem::ViewFile(const std::string& path) {
  RunCommand([path] {
    if (!FileExists(path)) {
      ShowInfo(path + "\r" + "no longer exists");
      return;
    }
    ViewDEM(path);
  });
}

namespace {

// The one local file a drag carries, or an empty string.
QString DraggedFile(const QMimeData* data) {
  // Two files dragged together count as none.
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().first();
  if (!url.isLocalFile()) return {};
  const QString path = url.toLocalFile();
  // A folder is a local URL too, but not a file, and is turned away here.
  return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

void Twmdem::dragEnterEvent(QDragEnterEvent* event) {
  // A drag not accepted here brings no drop event later.
  if (!running_ && !DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Twmdem::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  // Tested again, because a command may have started since the drag entered the window.
  if (running_ || path.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop has finished: the command may run its own dialogs.
  const std::string file = PathFromQt(path);
  // With `this` as the context, the waiting call is discarded if the window is destroyed first.
  QMetaObject::invokeMethod(this, [this, file] { ViewFile(file); }, Qt::QueuedConnection);
}

// Returns false when no item has that name. A second call for the same name replaces the handler.
bool Twmdem::SetCommand(const QString& objectName, std::function<void()> command) {
  QAction* action = Item(objectName);
  if (!action) return false;
  commands_[objectName] = std::move(command);
  // During a command the item stays disabled; RunCommand enables it at the end, because by then it
  // has a handler.
  if (!running_) action->setEnabled(true);
  return true;
}

void Twmdem::RunCommand(const std::function<void()>& command) {
  // A request made while another command runs is dropped, not kept for later.
  if (running_) return;
  running_ = true;
  // The states are remembered so that an item with no handler, disabled before, is disabled again
  // afterwards.
  std::vector<std::pair<QAction*, bool>> was;
  for (auto& [name, action] : items_) {
    was.emplace_back(action, action->isEnabled());
    action->setEnabled(false);
  }
  // Exceptions end here, because one that escaped would skip the lines that enable the menus and
  // clear running_, and no command could run again.
  try {
    command();
  } catch (const std::exception& e) {
    ShowInfo(e.what());
  } catch (...) {
    ShowInfo("The command stopped on an unexpected error");
  }
  // An item comes back enabled if it was so before or has a handler now, which covers handlers
  // registered by the command itself.
  for (auto& [action, enabled] : was) action->setEnabled(enabled || commands_.count(action->objectName()));
  running_ = false;
}

QAction* Twmdem::Item(const QString& objectName) const {
  auto it = items_.find(objectName);
  return it == items_.end() ? nullptr : it->second;
}

// Panels are numbered 0 to 3; any other number gives null, and SetStatusText then does nothing.
QLabel* Twmdem::StatusPanel(int panel) const {
  return panel >= 0 && panel < 4 ? panels_[panel] : nullptr;
}

void Twmdem::AddMessageLine(const std::string& line) { messages_->appendPlainText(ToQt(line)); }

void Twmdem::SetStatusText(int panel, const std::string& text) {
  if (QLabel* label = StatusPanel(panel)) {
    label->setText(ToQt(text));
    label->setToolTip(ToQt(text));
    ArrangeStatusPanels();
  }
}

// Moves the last panel between the first and second line according to the width the texts need.
void Twmdem::ArrangeStatusPanels() {
  int wanted = 0;
  // Each panel counts with the larger of its minimum and its text's width, plus 4 for the grid's
  // horizontal spacing.
  for (QLabel* label : panels_) wanted += std::max(label->minimumWidth(), label->sizeHint().width()) + 4;
  // 24 pixels are held back: in a bar 1000 wide, the panels go onto two lines once they need more
  // than 976.
  const bool twoLines = wanted > statusBar()->width() - 24;
  // Most new texts change nothing here, and leaving early saves laying the panels out again.
  if (twoLines == twoLineStatus_) return;
  twoLineStatus_ = twoLines;
  // Removing takes the label out of the layout without deleting it. It then goes either under the
  // other three, spanning their columns, or back into the fourth column.
  panelGrid_->removeWidget(panels_[3]);
  if (twoLines)
    panelGrid_->addWidget(panels_[3], 1, 0, 1, 3, Qt::AlignLeft);
  else
    panelGrid_->addWidget(panels_[3], 0, 3);
  // The status bar takes the height of its lines only when told.
  panelGrid_->activate();
  // A hint of 40 gives a minimum of 46; on one line, 0 lifts the limit so that the bar can shrink
  // again.
  statusBar()->setMinimumHeight(twoLines ? panelGrid_->sizeHint().height() + 6 : 0);
}

void Twmdem::ShowAboutBox() {
  AboutBox box(this);
  box.exec();
}

void Twmdem::ShowMaximised() {
  // With no screen reported, the window is maximised from whatever geometry it has.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  showMaximized();
}

void Twmdem::closeEvent(QCloseEvent* event) {
  // Edits in a map window are offered for saving before the windows go.
  try {
    // A failed save is reported and the closing goes on.
    OfferToSaveEditedDEMs();
  } catch (const std::exception& e) {
    ShowInfo(e.what());
  }
  // The map windows close only after the offer above, which still needs their edits.
  mdi_->closeAllSubWindows();
  // The recent files are written under the same setting, so with it off neither they nor the
  // settings are saved here.
  if (Settings().SaveDefaultsOnExit) {
    // Closing is never refused, not even when the settings cannot be written.
    try {
      SaveSettings();
      SaveRecentFiles();
    } catch (const std::exception& e) {
      ShowInfo(e.what());
    }
  }
  event->accept();
}

}  // namespace tv::gui
