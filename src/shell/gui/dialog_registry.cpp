/*
 * Keeps the dialog runners in one map keyed by name, which registration fills and lookup reads.
 */
#include "shell/gui/dialog_registry.h"

#include <map>

namespace tv::gui {

namespace {
std::map<std::string, DialogRunner>& Table() {
  static std::map<std::string, DialogRunner> table;
  return table;
}
}  // namespace

void RegisterDialog(const std::string& name, DialogRunner runner) {
  Table()[name] = std::move(runner);
}

// The pointer stays valid as more dialogs are added, since map entries do not move; registering
// the same name again replaces the runner behind it.
const DialogRunner* FindDialog(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> RegisteredDialogNames() {
  std::vector<std::string> names;
  for (const auto& entry : Table()) names.push_back(entry.first);
  return names;
}

}  // namespace tv::gui
