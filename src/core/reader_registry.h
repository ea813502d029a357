// The table of DEM readers the loader chooses from. Each reader family
// registers itself once (the native and old native readers from core, the
// others from src/import through RegisterDEMReader). The loader never names a
// reader: it finds one by the file's extension, or tries the chain members in
// their order until one takes the file.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class tDEMDataSet;

// What a reader made of a file.
enum class tReadOutcome {
  NotThisFormat,  // the file is not this reader's; the loader tries the next one
  Loaded,         // header filled, and the grid too unless Flags().readGrid is off
  Failed,         // the file is this reader's but could not be read; the loader
                  // stops and reports it (after any message the reader showed)
};

// Everything a reader hands back to the loader: the outcome, why a file of
// its format was refused (shown with the file name) and, when the reader
// knows how the DEM was made, a digitization report.
struct tReadResult {
  tReadOutcome outcome = tReadOutcome::NotThisFormat;
  std::string reason;  // set when outcome is Failed (empty: "Not acceptable DEM")
  std::string report;  // set when outcome is Loaded and the file says how it was made

  tReadResult() = default;
  // An outcome with nothing more to say.
  tReadResult(tReadOutcome o) : outcome(o) {}  // NOLINT(google-explicit-constructor)

  static tReadResult Loaded(std::string report = {}) {
    tReadResult r(tReadOutcome::Loaded);
    r.report = std::move(report);
    return r;
  }
  static tReadResult Failed(std::string reason = {}) {
    tReadResult r(tReadOutcome::Failed);
    r.reason = std::move(reason);
    return r;
  }
  static tReadResult NotThisFormat() { return tReadResult(tReadOutcome::NotThisFormat); }

  bool IsLoaded() const { return outcome == tReadOutcome::Loaded; }
  friend bool operator==(const tReadResult& r, tReadOutcome o) { return r.outcome == o; }
};

struct tDEMReaderInfo {
  std::string name;  // for logs and tests, e.g. "DTED"
  // Path endings (upper case, compared to the upper-cased path) that select
  // this reader directly, e.g. {".PRU"} or {"TAR.GZ"}. The longest matching
  // ending wins, so "TAR.GZ" beats ".GZ".
  std::vector<std::string> extensions;
  // Chain membership: a reader with inChain is tried, in `order` (smallest
  // first), for any file no extension reader claimed; `chainExtensions`,
  // when not empty, limits it to those extensions (e.g. {".BIN", ".BIL"}).
  // Each reader states its own position: the core's native readers take
  // 100 and 200, so a family's reader chooses a larger number, the more
  // easily fooled the later.
  bool inChain = false;
  int order = 0;
  std::vector<std::string> chainExtensions;
  // Cheap content test; when given and false the reader is skipped.
  std::function<bool(const std::string& path)> identify;
  // Fills `dem` (created empty in its slot) from `path`. Honour
  // Flags().readGrid; allocate with AllocateGrid; return the refusal's
  // reason or the digitization report in the result.
  std::function<tReadResult(tDEMDataSet& dem, const std::string& path)> read;
};

// Adds a reader (a second registration under the same name replaces the
// first).
void RegisterDEMReader(tDEMReaderInfo reader);
// Adds a reader chosen by the path's ending alone (no content test, not in
// the chain).
void RegisterExtensionReader(std::string name, std::vector<std::string> extensions,
                             std::function<tReadResult(tDEMDataSet& dem, const std::string& path)> read);
// Removes a reader by name (tests).
void UnregisterDEMReader(const std::string& name);
// Registers the native and old native readers; idempotent. The programs call
// it once at start-up, with every other family's registration.
void RegisterCoreReaders();

// The reader bound to the path's ending, or null.
const tDEMReaderInfo* FindReaderForPath(const std::string& path);
// Chain members that apply to `path`, in order.
std::vector<const tDEMReaderInfo*> ReaderChainFor(const std::string& path);
const std::vector<tDEMReaderInfo>& RegisteredReaders();

// What the last load left for the rest of the program (the loader alone
// fills it, from the reader's result; cleared at the start of each load).
struct tLoaderState {
  std::string digitizationReport;  // how the DEM was made, when a reader knows
  std::string failureReason;       // why a reader refused the file
  std::string baseMapImageFile;    // the .IMG path behind a DEM base map
};
tLoaderState& LoaderState();

// Opens a DEM index (".DIX", ".DIN", ".DIR") in a map window; set by the
// layers that can (the DTED disc list conversion and the index map). Without
// one the loader reports the file as not acceptable.
using tDEMIndexOpener = std::function<void(const std::string& path)>;
void SetDEMIndexOpener(tDEMIndexOpener opener);
const tDEMIndexOpener& DEMIndexOpener();

}  // namespace tv
