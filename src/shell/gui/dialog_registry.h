// The table through which the Qt session finds the windows of custom
// dialogs. Each gui/ folder registers its dialogs at start-up (the program's
// main calls the folders' Register*Dialogs functions); tests register what
// they show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/session.h"

class QWidget;

namespace tv::gui {

// Shows the dialog modally over `parent`; on OK writes the edited values back
// into `fields` and returns true.
using DialogRunner = std::function<bool(QWidget* parent, std::vector<DialogField>& fields)>;

void RegisterDialog(const std::string& name, DialogRunner runner);
const DialogRunner* FindDialog(const std::string& name);

}  // namespace tv::gui
