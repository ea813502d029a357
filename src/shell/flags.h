// Program-wide switches that steer readers and writers from outside.
#pragma once

#include <atomic>

namespace tv {

struct ProgramFlags {
  bool readGrid = true;           // false: readers fill the header only
  bool fileProgress = true;       // false: native writer/old reader stay quiet
  bool recomputeExtremes = true;  // false: DTED/USGS readers keep file extremes
  std::atomic<bool> abortRequested{false};  // set by "Abort Processing"
};

ProgramFlags& Flags();
inline bool AbortRequested() { return Flags().abortRequested.load(); }

// Restores a flag when a scope ends, whichever way it ends.
class FlagGuard {
public:
  FlagGuard(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
  ~FlagGuard() { flag_ = old_; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

private:
  bool& flag_;
  bool old_;
};

}  // namespace tv
