// The main window: menus, the area the map windows live in, the message list
// along the bottom and the four status panels.
//
// Every menu item is a QAction with a stable objectName. Items whose command
// is not written yet are shown disabled; a command becomes available when its
// handler is registered with SetCommand. While a command runs every item is
// disabled, so that an event let through by the progress window cannot start
// a second command.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <string>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QGridLayout;
class QLabel;
class QMdiArea;
class QMenu;
class QPlainTextEdit;

namespace tv::gui {

class QtSession;

class Twmdem : public QMainWindow {
  Q_OBJECT
public:
  static constexpr std::array<int, 4> kStatusPanelWidths{150, 200, 150, 50};

  // Loads the recent files, creates "Tolvane.txt" and, when `session` is given, routes its message
  // list and status panels here and centres its dialogs on this window.
  explicit Twmdem(QtSession* session = nullptr, QWidget* parent = nullptr);
  ~Twmdem() override;

  // Makes the item named `objectName` run `command`; false when there is no
  // such item.
  bool SetCommand(const QString& objectName, std::function<void()> command);

  // Runs one command with every menu item disabled. An exception ends the
  // command with its text in an information box; the program goes on.
  void RunCommand(const std::function<void()>& command);
  bool CommandRunning() const { return running_; }

  QAction* Item(const QString& objectName) const;
  QMdiArea* MdiArea() const { return mdi_; }
  QPlainTextEdit* MessageList() const { return messages_; }
  QLabel* StatusPanel(int panel) const;

  void AddMessageLine(const std::string& line);
  void SetStatusText(int panel, const std::string& text);

  void ShowAboutBox();

  // Maximised, and sized to the screen's free area first so that the window
  // fills it even where no window manager maximises it.
  void ShowMaximised();

  // Opens `path` as View DEM does (a dropped file, an Open recent entry).
  void ViewFile(const std::string& path);

protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void BuildMenus();
  void FillRecentMenu();
  QMenu* AddMenu(QMenu* parent, const QString& title, const char* objectName);
  QAction* AddItem(QWidget* menu, const QString& caption, const char* objectName);
  // Puts the last status panel on a second line when the four texts do not
  // fit the window's width side by side, and back when they do.
  void ArrangeStatusPanels();

  QtSession* session_ = nullptr;
  QMdiArea* mdi_ = nullptr;
  QPlainTextEdit* messages_ = nullptr;
  std::array<QLabel*, 4> panels_{};
  QMenu* recent_ = nullptr;
  QGridLayout* panelGrid_ = nullptr;
  bool twoLineStatus_ = false;
  std::map<QString, QAction*> items_;
  std::map<QString, std::function<void()>> commands_;
  bool running_ = false;
};

}  // namespace tv::gui
