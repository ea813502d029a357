// Dialog windows wide enough for their title bar to show the title whole:
// a narrow dialog with a long title would otherwise show it cut.
#pragma once

#include <QString>

class QWidget;

namespace tv::gui {

// The width a window needs for its frame to show `title` whole: the text
// in the title-bar font, with room for the frame's buttons and edges.
int TitleFitWidth(const QString& title);

// Raises `window`'s minimum width (and its width) to TitleFitWidth of its
// title; wider windows are left as they are.
void FitWidthToTitle(QWidget& window);

// Fits every dialog of the application to its title when it is shown and
// when its title changes (one application-wide event filter, installed
// once; a no-op without an application object).
void FitDialogsToTheirTitles();

}  // namespace tv::gui
