// The graph window's dialogs ("Graph Modifications", "Fourier Transform
// Options") in the Qt session's table.
#pragma once

namespace tv::gui {

void RegisterGraphDialogs();

}  // namespace tv::gui
