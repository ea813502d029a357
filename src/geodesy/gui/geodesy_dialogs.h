// Registers the geodesy dialogs ("Pick Projection Parameters" and the
// latitude/longitude entry) with the Qt session.
#pragma once

namespace tv::gui {

void RegisterGeodesyDialogs();

}  // namespace tv::gui
