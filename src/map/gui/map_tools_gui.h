// The map window's overlay commands, measuring tools, information and
// print commands: wired to the window's actions by name, and the tools
// run on double-clicks by MouseMode.
#pragma once

#include <QPoint>

namespace tv::gui {

class TMapForm;

void AttachMapTools(TMapForm& form);
// What a double-click at `pos` does in the current MouseMode.
void OnMapDoubleClick(TMapForm& form, QPoint pos);
void RegisterOverlayDialogs();

// The print popup's commands.
void QuickPrint(TMapForm& form);
void PrintPreview(TMapForm& form);
void PreparePrinterImage(TMapForm& form);

}  // namespace tv::gui
