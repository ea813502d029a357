#include "import/gui/import_dialogs.h"

#include "import/dted_large_cell.h"
#include "import/gui/subset_dem_form.h"
#include "import/gui/too_big_dem_form.h"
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

void RegisterImportDialogs() {
  RegisterDialog(kLargeDEMDialog, RunModal<TTooBigDEMForm>);
  RegisterDialog(kSubsetPickerDialog, RunModal<TSubsetDEMForm>);
}

}  // namespace tv::gui
