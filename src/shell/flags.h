// Program-wide switches that steer readers and writers from outside.
#pragma once

#include <atomic>

namespace tv {

// What a reader does with a spacing no header unit holds exactly (beyond a
// tenth of a cell at the far edge): ask (the window), refuse, keep the cells
// at the nearest storable spacing, or interpolate onto a storable lattice.
enum class SpacingPolicy { Ask, Refuse, Round, Resample };
// What a reader does with a file that ends before its header says it should.
enum class PartialPolicy { Ask, Refuse, Accept };

struct ProgramFlags {
  SpacingPolicy spacing = SpacingPolicy::Ask;
  PartialPolicy partial = PartialPolicy::Ask;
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
