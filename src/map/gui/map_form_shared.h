// What the map window's source files share besides the class itself.
#pragma once

#include <functional>
#include <vector>

namespace tv::gui {

class TMapForm;

// The map windows now open, for roaming; a window joins when created and
// leaves when destroyed.
std::vector<TMapForm*>& LiveMapForms();

// Called after the main window's graphical subset wrote its file.
std::function<void()>& GraphicalSubsetDone();

// "Edit image" hands the picture to the desktop's image viewer, which is
// reached through xdg-open; without it the command is not offered.
bool ImageViewerAvailable();

}  // namespace tv::gui
