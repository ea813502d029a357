// The table of open DEMs (slots 1..12, owning their datasets) and the loader
// that fills a slot from a file.
#pragma once

#include <string>

#include "core/read_window.h"

namespace tv {

class tDEMDataSet;

constexpr int kMaxOpenDEMs = 12;

// The dataset in `slot`, or null for an empty or invalid slot.
tDEMDataSet* OpenDEMs(int slot);
int OpenDEMCount();

// Creates a dataset in `slot` (0: the first free one). When the table is
// full, logs the open names, shows "Too many open DEMs; last closed" and
// reuses slot 12. Returns the dataset; `slot` is set to its slot.
tDEMDataSet& NewDEMSlot(int& slot);
// Frees the DEM in a slot 1..12 (closing its map window); others ignored.
void CloseDEM(int slot);
// Closes a slot when it goes out of scope, whichever way the function using
// it returns (a DEM made only to be written out or drawn).
class tSlotCloser {
public:
  explicit tSlotCloser(int slot) : slot_(slot) {}
  ~tSlotCloser() { CloseDEM(slot_); }
  tSlotCloser(const tSlotCloser&) = delete;
  tSlotCloser& operator=(const tSlotCloser&) = delete;

private:
  int slot_;
};
// Closes slots 12 down to 1, each after "Close NAME" is answered Yes when
// asking; then logs "All DEMs now closed".
void CloseAllDEMs(bool withoutAsking = true);
// Lets the user pick one of the open DEMs ("DEM desired"); slot 0 when
// cancelled.
void PickOpenDEM(int& slot, bool cancelAllowed);

// The open dialog's filter: "All supported DEMs" (every ending a registered
// reader claims, and the names the content-testing readers take), then
// kOpenDEMFilter's pairs one format at a time.
std::string OpenDEMFilter();
std::string AllSupportedDEMsPatterns();
extern const char* const kOpenDEMFilter;

// Opens a DEM into a slot: asks for the file (caption) unless `fileName`
// names an existing one, picks the reader by extension or the reader chain,
// sets the DEM up and logs "Opened DEM ...". On true the DEM is in `slot` and
// `fileName` holds the file opened (cut to maxNameLength). On false nothing
// new remains in the table.
// `window` names the part of the file to keep (readers of large grids
// honour it; the others read the whole file).
bool LoadDEM(int& slot, const std::string& caption, std::string& fileName, int wantedSlot = 0,
             std::size_t maxNameLength = 255, const tReadWindow& window = {});

}  // namespace tv
