// tolvane: the windowed program.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "commands/gui/program_commands.h"
#include "commands/program_setup.h"
#include "commands/gui/main_window.h"
#include "shell/gui/printer_info.h"
#include "shell/gui/qt_session.h"
#include "shell/gui/qt_text.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/startup.h"

namespace {

// With "--screenshot FILE.png" the program saves a picture of its main window
// once it is laid out, and quits; the run script uses it where there is no
// display.
QString ScreenshotFile(const QStringList& args) {
  qsizetype i = args.indexOf(QStringLiteral("--screenshot"));
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tolvane"));
  const QString screenshot = ScreenshotFile(QApplication::arguments());

  int result = 0;
  try {
    tv::StartUp(tv::gui::PrinterDescription());

    tv::PrepareProgram();
    tv::gui::RegisterAllDialogs();
    tv::gui::QtSession session;
    tv::SetSession(&session);
    {
      tv::gui::Twmdem window(&session);
      tv::gui::ConnectAllCommands(window);
      window.ShowMaximised();
      if (!screenshot.isEmpty()) {
        QTimer::singleShot(300, &window, [&window, screenshot] {
          if (window.grab().save(screenshot, "PNG"))
            std::printf("Saved a picture of the main window to %s\n",
                        screenshot.toLocal8Bit().constData());
          else
            std::fprintf(stderr, "Could not write %s\n", screenshot.toLocal8Bit().constData());
          std::fflush(stdout);
          window.close();
        });
      }
      result = app.exec();
    }
    tv::SetSession(nullptr);
  } catch (const std::exception& e) {
    tv::SetSession(nullptr);
    std::fprintf(stderr, "tolvane: %s\n", e.what());
    QMessageBox::critical(nullptr, QStringLiteral("Tolvane"), tv::gui::ToQt(e.what()));
    result = 1;
  }
  tv::RemoveTempFolder();
  return result;
}
