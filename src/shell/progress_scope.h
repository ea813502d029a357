// The progress box for the length of a scope: shown when the scope object is
// made, ended when it goes out of scope (an early return or an exception
// included) or at End(), whichever comes first.
#pragma once

#include <string>

namespace tv {

enum class tProgressKind {
  Plain,      // StartProgress
  WithAbort,  // StartProgressWithAbort: the box offers to abort
  None,       // no box at all (a caller that shows progress only on request)
};

class tProgressScope {
public:
  explicit tProgressScope(const std::string& caption, tProgressKind kind = tProgressKind::Plain);
  ~tProgressScope();
  tProgressScope(const tProgressScope&) = delete;
  tProgressScope& operator=(const tProgressScope&) = delete;

  // Ends the box now, before the messages that follow the work; the end of
  // the scope then does nothing more.
  void End();

private:
  bool shown_;
};

}  // namespace tv
