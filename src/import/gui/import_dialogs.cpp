/*
 * Ties three dialog names to functions that each run one Qt form, so a dialog asked for by name
 * opens without its caller naming the form's class.
 */
#include "import/gui/import_dialogs.h"

#include "import/dted_large_cell.h"
#include "import/gui/subset_dem_form.h"
#include "import/gui/too_big_dem_form.h"
#include "import/gui/too_large_grid_form.h"
#include "core/read_window.h"
#include "shell/gui/dialog_registry.h"

namespace tv::gui {

void RegisterImportDialogs() {
  RegisterDialog(kLargeDEMDialog, RunModalDialog<TTooBigDEMForm>);
  RegisterDialog(kSubsetPickerDialog, RunModalDialog<TSubsetDEMForm>);
  RegisterDialog(kTooLargeDialog, RunModalDialog<TTooLargeGridForm>);
}

}  // namespace tv::gui
