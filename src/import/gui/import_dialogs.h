// Registers the import dialogs ("Options for very large DEM" and the DTED
// subset picker) with the Qt session.
#pragma once

namespace tv::gui {

void RegisterImportDialogs();

}  // namespace tv::gui
