#include "commands/gui/grid_menu.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "commands/grid_flows.h"
#include "commands/gui/main_window.h"
#include "map/gui/map_form.h"

namespace tv::gui {

void ConnectGridCommands(Twmdem& window) {
  window.SetCommand(QStringLiteral("MergeDEMs1"), [&window] {
    // The merge report goes below what is already there: earlier lines may
    // be what the user is comparing against.
    if (window.MessageList()) window.MessageList()->show();
    MergeAndExport();
  });
  window.SetCommand(QStringLiteral("BathymetryintoDEM1"), [] { BathymetryIntoDEMCommand(); });
  window.SetCommand(QStringLiteral("Graphical1"), [] {
    if (StartGraphicalSubset() > 0) SetMouseMode(kMouseGraphicalSubset);
  });
  window.SetCommand(QStringLiteral("Keyboardcorners1"), [] {
    SetMouseMode(kMouseIdle);
    SubsetByKeyboardCorners();
  });
  window.SetCommand(QStringLiteral("Gridcoordinates1"), [] {
    SetMouseMode(kMouseIdle);
    SubsetByGridCoordinates();
  });
  window.SetCommand(QStringLiteral("ThinDEM1"), [] { ThinAndExport(); });

  // The subset export request: once the map window has written a graphical
  // subset, the subset goes to the export dispatcher as a command of its own.
  QPointer<Twmdem> target(&window);
  TMapForm::SetGraphicalSubsetDone([target] {
    QTimer::singleShot(0, target.data(), [target] {
      if (target) target->RunCommand([] { ExportLastSubset(); });
    });
  });
}

}  // namespace tv::gui
