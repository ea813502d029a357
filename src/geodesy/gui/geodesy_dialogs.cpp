/*
 * Ties the dialog names used by the geodesy code to the Qt windows that show them; this has to run
 * before the first of these dialogs is asked for by name.
 */
#include "geodesy/gui/geodesy_dialogs.h"

#include "geodesy/gui/get_latlong_dlg.h"
#include "geodesy/gui/pick_datum_params.h"
#include "geodesy/gui/pick_proj_fm.h"
#include "geodesy/latlong_entry.h"
#include "geodesy/projection_params.h"
#include "geodesy/projection_picker.h"
#include "geodesy/state_plane.h"
#include "shell/gui/dialog_registry.h"

namespace tv::gui {

void RegisterGeodesyDialogs() {
  RegisterDialog(kProjectionParamsDialog, RunModalDialog<TPickDatumParams>);
  RegisterDialog(kLatLongDialog, RunModalDialog<TGetLatLongDlg>);
  RegisterDialog(kProjectionPickerDialog, RunModalDialog<TPickProjFm>);
  RegisterDialog(kStatePlaneDialog, RunModalDialog<TPickStatePlane>);
}

}  // namespace tv::gui
