// tolvane: the windowed program.
#include <QApplication>
#include <QMouseEvent>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "commands/gui/program_commands.h"
#include "commands/program_setup.h"
#include "commands/view_flow.h"
#include "commands/gui/main_window.h"
#include "map/gui/map_form.h"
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
  // A missing option, or one that ends the command line without a file name, gives an empty
  // string, which main takes as no picture wanted.
  qsizetype i = args.indexOf(QStringLiteral("--screenshot"));
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// With "--readout-at FX,FY" the pointer is moved over the first map image to
// that fraction of its width and height (from the top left) before the
// screenshot, so the picture shows the readout of a position.
bool ReadoutFraction(const QStringList& args, QPointF& fraction) {
  qsizetype i = args.indexOf(QStringLiteral("--readout-at"));
  if (i < 0 || i + 1 >= args.size()) return false;
  const QStringList parts = args[i + 1].split(QLatin1Char(','));
  bool okX = false, okY = false;
  if (parts.size() == 2) fraction = QPointF(parts[0].toDouble(&okX), parts[1].toDouble(&okY));
  return okX && okY && fraction.x() >= 0 && fraction.x() <= 1 && fraction.y() >= 0 &&
         fraction.y() <= 1;
}

void MovePointerOverMap(QPointF fraction) {
  for (QWidget* w : QApplication::allWidgets()) {
    auto* image = qobject_cast<tv::gui::TMapImage*>(w);
    if (!image || !image->isVisible()) continue;
    const QPointF at(fraction.x() * image->width(), fraction.y() * image->height());
    QMouseEvent move(QEvent::MouseMove, at, image->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(image, &move);
    return;
  }
}

// A DEM named on the command line ("tolvane FILE") is opened for viewing.
QString FileToView(const QStringList& args) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--screenshot") || args[i] == QStringLiteral("--readout-at")) {
      ++i;
      continue;
    }
    if (!args[i].startsWith(QLatin1Char('-'))) return args[i];
  }
  return QString();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tolvane"));
  const QString screenshot = ScreenshotFile(QApplication::arguments());
  const QString fileToView = FileToView(QApplication::arguments());
  QPointF readoutAt;
  const bool moveToReadout = ReadoutFraction(QApplication::arguments(), readoutAt);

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
      if (!fileToView.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, fileToView] {
          window.RunCommand([fileToView] { tv::ViewDEM(tv::gui::PathFromQt(fileToView)); });
        });
      }
      if (!screenshot.isEmpty()) {
        QTimer::singleShot(fileToView.isEmpty() ? 300 : 1500, &window, [&window, screenshot, moveToReadout, readoutAt] {
          if (moveToReadout) MovePointerOverMap(readoutAt);
          if (window.grab().save(screenshot, "PNG"))
            std::printf("Saved a picture of the main window to %s\n",
                        screenshot.toLocal8Bit().constData());
          else
            std::fprintf(stderr, "Could not write %s\n", screenshot.toLocal8Bit().constData());
          std::fflush(stdout);
          QApplication::closeAllWindows();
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
