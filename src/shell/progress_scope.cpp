/*
 * Shows the progress box on construction and hides it through End(), which the destructor calls
 * too.
 */
#include "shell/progress_scope.h"

#include "shell/session.h"

namespace tv {

tProgressScope::tProgressScope(const std::string& caption, tProgressKind kind)
    : shown_(kind != tProgressKind::None) {
  if (kind == tProgressKind::Plain) StartProgress(caption);
  if (kind == tProgressKind::WithAbort) StartProgressWithAbort(caption);
}

tProgressScope::~tProgressScope() { End(); }

void tProgressScope::End() {
  if (!shown_) return;
  // Cleared first, so a later call finds nothing to end.
  shown_ = false;
  EndProgress();
}

}  // namespace tv
