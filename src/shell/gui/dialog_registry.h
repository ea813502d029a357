// The table through which the Qt session finds the windows of custom
// dialogs. Each gui/ folder registers its dialogs at start-up (the program's
// main calls the folders' Register*Dialogs functions); tests register what
// they show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/session.h"

#include <QDialog>

namespace tv::gui {

// Shows the dialog modally over `parent`; on OK writes the edited values back
// into `fields` and returns true.
using DialogRunner = std::function<bool(QWidget* parent, std::vector<DialogField>& fields)>;

void RegisterDialog(const std::string& name, DialogRunner runner);

// The runner of a dialog class built from the fields and able to write them
// back: shown modally, the fields updated on OK.
template <class Dialog>
bool RunModalDialog(QWidget* parent, std::vector<DialogField>& fields) {
  Dialog dlg(fields, parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  dlg.WriteFields(fields);
  return true;
}
const DialogRunner* FindDialog(const std::string& name);
// The names of the registered dialogs, in name order.
std::vector<std::string> RegisteredDialogNames();

}  // namespace tv::gui
