#include "geodesy/gui/geodesy_dialogs.h"

#include "geodesy/gui/get_latlong_dlg.h"
#include "geodesy/gui/pick_datum_params.h"
#include "geodesy/latlong_entry.h"
#include "geodesy/projection_params.h"
#include "shell/gui/dialog_registry.h"

namespace tv::gui {
namespace {

template <class Dialog>
bool RunModal(QWidget* parent, std::vector<DialogField>& fields) {
  Dialog dlg(fields, parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  dlg.WriteFields(fields);
  return true;
}

}  // namespace

void RegisterGeodesyDialogs() {
  RegisterDialog(kProjectionParamsDialog, RunModal<TPickDatumParams>);
  RegisterDialog(kLatLongDialog, RunModal<TGetLatLongDlg>);
}

}  // namespace tv::gui
