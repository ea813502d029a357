// The option dialogs of elevation and relief maps, registered under the
// names map/map_options.h runs them by.
#pragma once

namespace tv::gui {

void RegisterMapDialogs();

}  // namespace tv::gui
