// The mouse mode all map windows share (see map/mouse_modes.h for what each
// mode does).
#pragma once

#include "map/mouse_modes.h"

namespace tv::gui {

using enum tv::tMouseMode;

int MouseMode();
// Sets the mode; a mode that is announced shows its prompt in status panel
// 0, clears panel 3 and logs "Change to " + prompt.
void SetMouseMode(int mode);
// Sets the mode without touching the status bar or the log (a window that
// closes leaves the others idle).
void SetMouseModeQuietly(int mode);

}  // namespace tv::gui
