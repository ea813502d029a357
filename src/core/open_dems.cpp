#include "core/open_dems.h"

#include <array>
#include <memory>
#include <vector>

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/reader_registry.h"
#include "shell/flags.h"
#include "shell/input_files.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/recent_files.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

const char* const kOpenDEMFilter =
    "Any DEM|*.DEM|Any DTED|*.DT*|DEM Index|*.DIX;*.DIN;ONC.DIR|"
    "SDTS 1:24K DEM|????CEL0.DDF;*.GZ|USGS 1:250K DEM|*.GZ|GeoTIFF|*.TIF|NGDC GRD98|*.G03|"
    "NOS EEZ Bathymetry|*.PRU|Scripps predicted bathymetry|topo_*.img|USGS ASCII CDO|*.CDO|"
    "OS 5 or 20 km tile|*.NTF|BC Grid|*.CSV|Virtural Terrain Project BT|*.BT|All files|*.*";

namespace {

// Files the readers that test content rather than names take: the native
// and USGS DEMs, DTED cells, CDO files, predicted-bathymetry images, and
// the DEM indexes the loader hands on.
const char* const kContentReadPatterns = "*.DEM;*.DT*;*.CDO;topo_*.img;*.DIX;*.DIN;ONC.DIR";

void AddPattern(std::vector<std::string>& patterns, const std::string& ending) {
  if (ending.empty()) return;
  const std::string pattern = ending[0] == '.' ? "*" + ending : "*." + ending;
  for (const auto& p : patterns)
    if (UpperCase(p) == UpperCase(pattern)) return;
  patterns.push_back(pattern);
}

// Index 1..12; index 0 is never used.
std::array<std::unique_ptr<tDEMDataSet>, kMaxOpenDEMs + 1>& Table() {
  static std::array<std::unique_ptr<tDEMDataSet>, kMaxOpenDEMs + 1> table;
  return table;
}

bool ValidSlot(int slot) { return slot >= 1 && slot <= kMaxOpenDEMs; }

// The file each slot was loaded from, registered as an input until the slot
// is closed (a reader may rename the DEM's file name, so it is kept here).
std::array<std::string, kMaxOpenDEMs + 1>& LoadedFrom() {
  static std::array<std::string, kMaxOpenDEMs + 1> paths;
  return paths;
}

// Reads the file name from the dataset, so it has to run before the slot is closed. A reason left
// by the reader replaces the general text.
void ShowLoadFailure(const tDEMDataSet& dem) {
  const std::string& reason = LoaderState().failureReason;
  ShowInfo(dem.DEMFileName + "\r" + (reason.empty() ? std::string("Not acceptable DEM") : reason));
}

}  // namespace

std::string AllSupportedDEMsPatterns() {
  std::vector<std::string> patterns;
  std::string fixed = kContentReadPatterns;
  for (std::size_t start = 0; start <= fixed.size();) {
    const auto semi = fixed.find(';', start);
    patterns.push_back(fixed.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  for (const tDEMReaderInfo& r : RegisteredReaders()) {
    for (const auto& e : r.extensions) AddPattern(patterns, e);
    for (const auto& e : r.chainExtensions) AddPattern(patterns, e);
  }
  std::string joined;
  for (const auto& p : patterns) joined += (joined.empty() ? "" : ";") + p;
  return joined;
}

std::string OpenDEMFilter() {
  return "All supported DEMs|" + AllSupportedDEMsPatterns() + "|" + kOpenDEMFilter;
}

tDEMDataSet* OpenDEMs(int slot) { return ValidSlot(slot) ? Table()[std::size_t(slot)].get() : nullptr; }

int OpenDEMCount() {
  int n = 0;
  for (int s = 1; s <= kMaxOpenDEMs; ++s)
    if (Table()[std::size_t(s)]) ++n;
  return n;
}

// An invalid number such as 0, -1 or 13 counts as "first free": with slots 1 and 2 taken and 3
// empty, `slot` becomes 3. A valid number is honoured even when occupied, which destroys the
// dataset held there.
tDEMDataSet& NewDEMSlot(int& slot) {
  auto& table = Table();
  if (!ValidSlot(slot)) {
    slot = 0;
    for (int s = 1; s <= kMaxOpenDEMs && slot == 0; ++s)
      if (!table[std::size_t(s)]) slot = s;
    if (slot == 0) {
      LogLine("Too many open DEMs:");
      // Entries are dereferenced without a null test because this point is reached only when the
      // search found all slots occupied.
      for (int s = 1; s <= kMaxOpenDEMs; ++s) LogLine("   " + table[std::size_t(s)]->DEMName);
      ShowInfo("Too many open DEMs; last closed");
      CloseDEM(kMaxOpenDEMs);
      slot = kMaxOpenDEMs;
    }
  } else if (table[std::size_t(slot)]) {
    CloseDEM(slot);  // a slot named directly is reused
  }
  table[std::size_t(slot)] = CreateDEM(slot);
  return *table[std::size_t(slot)];
}

void CloseDEM(int slot) {
  if (!ValidSlot(slot) || !Table()[std::size_t(slot)]) return;
  std::unique_ptr<tDEMDataSet> dem = std::move(Table()[std::size_t(slot)]);
  std::string& input = LoadedFrom()[std::size_t(slot)];
  RemoveInputFile(input);
  input.clear();
  FreeDEM(*dem);
}

void CloseAllDEMs(bool withoutAsking) {
  for (int s = kMaxOpenDEMs; s >= 1; --s) {
    tDEMDataSet* dem = OpenDEMs(s);
    if (!dem) continue;
    if (withoutAsking || AskYesNo("Close " + dem->DEMName, false)) CloseDEM(s);
  }
  LogLine("All DEMs now closed");
}

void PickOpenDEM(int& slot, bool cancelAllowed) {
  if (Settings().ProgramMode == kProgramPAPA) {
    slot = 1;
    return;
  }
  std::vector<int> slots;
  std::vector<std::string> names;
  for (int s = 1; s <= kMaxOpenDEMs; ++s)
    if (tDEMDataSet* dem = OpenDEMs(s)) {
      slots.push_back(s);
      names.push_back(dem->DEMName);
    }
  if (slots.size() == 1 && !cancelAllowed) {
    slot = slots.front();
    return;
  }
  if (slots.empty()) {
    slot = 0;
    return;
  }
  int index = 1;
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i] == slot) index = int(i) + 1;
  if (!PickFromList(kPromptDEMDesired, index, names, cancelAllowed) || index < 1 ||
      index > int(slots.size())) {
    slot = 0;
    return;
  }
  slot = slots[std::size_t(index - 1)];
}

bool LoadDEM(int& slot, const std::string& caption, std::string& fileName, int wantedSlot,
             std::size_t maxNameLength, const tReadWindow& window) {
  tLoaderState& state = LoaderState();
  state.digitizationReport.clear();
  state.failureReason.clear();
  ProgramSettings& settings = Settings();

  // The file: the one passed in when it exists, else one the user picks.
  std::string path = fileName;
  const bool passedIn = !path.empty() && FileExists(path);
  if (!path.empty() && !passedIn) LogLine("File does not exist: " + path);
  if (passedIn) {
    LogLine("File passed in: " + path, true);
  } else {
    std::string start = FileExists(settings.DEMDirectory) || FolderExists(settings.DEMDirectory)
                            ? settings.DEMDirectory
                            : Paths().demFolder;
    // Each purpose starts where its own dialog ended; the last DEM opened
    // stays selected when it is in that folder.
    const std::string own = RememberedFolder("Open " + caption);
    if (!own.empty() && FolderExists(own) && start.rfind(own, 0) != 0) start = own;
    int filterIndex = settings.DEMFilterIndex;
    if (!OpenFileDialog(caption, OpenDEMFilter(), start, filterIndex)) return false;
    settings.DEMFilterIndex = filterIndex;
    path = start;
    LogLine("File selected: " + path, true);
  }
  settings.DEMDirectory = path;
  fileName = path.substr(0, maxNameLength);

  // The slot the DEM goes into, named after its file.
  slot = wantedSlot;
  tDEMDataSet& dem = NewDEMSlot(slot);
  dem.DEMFileName = path;
  RemoveInputFile(LoadedFrom()[std::size_t(slot)]);
  LoadedFrom()[std::size_t(slot)] = path;
  AddInputFile(path);
  PathParts parts = SplitPath(path);
  dem.DEMName = parts.name;

  auto fail = [&](bool showMessage) {
    if (showMessage) ShowLoadFailure(dem);
    CloseDEM(slot);
    slot = 0;
    return false;
  };

  // A predicted-bathymetry image opens its DEM base map instead.
  if (parts.ext == ".IMG") {
    std::string baseMap = settings.DEMSelectionBaseMap;
    if (!FileExists(baseMap)) {
      int filterIndex = 1;
      std::string chosen = Paths().demFolder;
      if (!OpenFileDialog("DEM base map", "*.DEM", chosen, filterIndex)) return fail(false);
      baseMap = chosen;
      settings.DEMSelectionBaseMap = baseMap;
    }
    state.baseMapImageFile = path;
    dem.DEMFileName = baseMap;
    parts = SplitPath(baseMap);
    dem.DEMName = parts.name;
  } else if (parts.ext == ".DIX" || parts.ext == ".DIN" || parts.ext == ".DIR") {
    // An index of DEM files opens as a coverage map, not as a DEM.
    if (!DEMIndexOpener()) return fail(true);
    CloseDEM(slot);
    slot = 0;
    DEMIndexOpener()(path);
    return false;
  }

  // The reader bound to the file's ending, or else each reader that may
  // know the file, until one does.
  const std::string& readPath = dem.DEMFileName;
  dem.ReadWindow = window;
  tReadResult result;
  // A refusal's reason stays even when a later chain member does not know
  // the file, so the message says why the one that knew it refused it.
  auto run = [&](const tDEMReaderInfo& r) {
    result = r.read(dem, readPath);
    if (!result.reason.empty()) state.failureReason = result.reason;
  };
  const tDEMReaderInfo* reader = FindReaderForPath(readPath);
  const bool tarGz = EndsWith(UpperCase(readPath), "TAR.GZ");
  if (tarGz) {
    // A packed transfer goes to its own reader or nowhere: never to the
    // gzip reader of single files.
    bool ownReader = false;
    if (reader)
      for (const std::string& e : reader->extensions) ownReader = ownReader || e == "TAR.GZ";
    if (ownReader && reader->read) run(*reader);
  } else if (reader) {
    if (reader->read) run(*reader);
  } else {
    for (const tDEMReaderInfo* r : ReaderChainFor(readPath)) {
      if (r->identify && !r->identify(readPath)) continue;
      if (!r->read) continue;
      run(*r);
      if (result.outcome != tReadOutcome::NotThisFormat) break;
    }
  }

  // Nothing read, or a reader that claimed success without the grid.
  if (!result.IsLoaded() || (Flags().readGrid && !dem.HasGrid()))
    return fail(true);
  state.digitizationReport = result.report;

  // The geometry derived from the header, and the report of what was read.
  dem.HeaderAsRead = dem.DEMHeader;
  dem.SetUpGeometry();
  if (settings.ImportReports && !state.digitizationReport.empty())
    ShowInfo("DEM digitization:\r" + state.digitizationReport);
  LogLine("Opened DEM " + IntToText(slot) + "  " + dem.DEMName, true);
  LogLine(state.digitizationReport);
  AddRecentFile(path);
  return true;
}

}  // namespace tv
