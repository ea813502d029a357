// Runs a piece of code when a scope ends, whichever way it ends: for state
// that must be put back after a call that may throw.
#pragma once

#include <utility>

namespace tv {

template <typename Restore>
class tScopeExit {
public:
  explicit tScopeExit(Restore restore) : restore_(std::move(restore)) {}
  ~tScopeExit() { restore_(); }
  tScopeExit(const tScopeExit&) = delete;
  tScopeExit& operator=(const tScopeExit&) = delete;

private:
  Restore restore_;
};

}  // namespace tv
