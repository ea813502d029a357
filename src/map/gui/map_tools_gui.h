// The map window's overlay commands, measuring tools, information and
// print commands: wired to the window's actions by name, and the tools
// run on double-clicks by MouseMode.
#pragma once

#include <QImage>
#include <QPoint>
#include <string>

class QPrinter;

namespace tv::gui {

class TMapForm;

void AttachMapTools(TMapForm& form);
// What a double-click at `pos` does in the current MouseMode.
void OnMapDoubleClick(TMapForm& form, QPoint pos);
// While the distance, bearing or slope tool waits for its second point: the
// running distance, bearing and slope from the first point to `pos`, and
// that first point (in map pixels). Empty text in any other mode.
std::string LiveToolText(TMapForm& form, QPoint pos);
QPoint ToolFirstPoint();
void RegisterOverlayDialogs();
// The map picture "Move Map Marginalia" previews while it runs (a null
// image: no preview).
void SetMarginaliaPreview(const QImage& picture);

// The print popup's commands, offered only when the system has a printer
// (PrintersAvailable). Where to print is chosen in the session's dialog
// kMapPrintDialog.
constexpr const char* kMapPrintDialog = "Print map";
void QuickPrint(TMapForm& form);
void PrintPreview(TMapForm& form);
void PreparePrinterImage(TMapForm& form);

// The printing itself, on any printer (a PDF file too): the picture once
// per copy at the top-left of the page, magnified by a whole factor or
// shrunk to fit; and tiled to scale over as many pages as a map
// `widthInches` wide takes (every pixel that is not white printed black
// with `forceBW`). PrintTiled returns the pages printed.
void PrintQuick(QPrinter& printer, const QImage& img);
int PrintTiled(QPrinter& printer, const QImage& img, double widthInches, bool forceBW);

}  // namespace tv::gui
