// Registers the windows of the DEM core's custom dialogs with the Qt session.
#pragma once

namespace tv::gui {

void RegisterCoreDialogs();

}  // namespace tv::gui

namespace tv {
using gui::RegisterCoreDialogs;
}  // namespace tv
