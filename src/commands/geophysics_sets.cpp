/*
 * Opens up to three related grids from one chosen file and shows each in a map window.
 * OpenGeophysicsSets derives the file names from a shared prefix and loads them in table order,
 * stopping at the first gap; OpenAndShowGeophysicsSets closes the open DEMs first, then hands the
 * loaded slots to the map viewer.
 */
#include "commands/geophysics_sets.h"

#include "commands/view_flow.h"

#include "core/companion_files.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

struct tSetKind {
  const char* name;
  const char* title;
};
constexpr tSetKind kSetKinds[] = {
    {"BATH", "Bathymetric map"}, {"GRAV", "Gravity anomaly map"}, {"MAG", "Magnetic anomaly map"}};

}  // namespace

std::vector<tGeophysicsSet> OpenGeophysicsSets(const std::string& chosen) {
  std::vector<tGeophysicsSet> opened;
  std::string path = chosen;
  int filterIndex = 1;
  if (path.empty() && !OpenFileDialog(kGeophysicsCaption, kGeophysicsFilter, path, filterIndex))
    return opened;
  const PathParts kept = SplitPathKeepCase(path);
  // With "ABCBATH.DEM" chosen the prefix is "ABC" and the loop looks for ABCBATH, ABCGRAV and
  // ABCMAG; a name under three characters gives no prefix and opens nothing.
  if (kept.name.size() < 3) return opened;
  const std::string prefix = kept.name.substr(0, 3);
  for (int i = 0; i < 3; ++i) {
    // The other members keep the case the chosen file's name uses.
    const std::string file = CompanionFile(kept.dir, prefix + kSetKinds[i].name, kept.ext, kept.name);
    if (!FileExists(file)) break;
    int slot = 0;
    std::string name = file;
    if (!LoadDEM(slot, "Data set " + IntToText(i + 1), name)) break;
    opened.push_back({slot, OpenDEMs(slot)->DEMName + " " + kSetKinds[i].title});
  }
  return opened;
}

bool GeophysicsModeOn() {
  return Settings().ProgramMode == kProgramMGT;
}

int OpenAndShowGeophysicsSets(bool withToolbar, const std::string& chosen) {
  CloseAllDEMs();
  const std::vector<tGeophysicsSet> sets = OpenGeophysicsSets(chosen);
  // Without a map viewer the DEMs stay open and the slot is still returned.
  for (const tGeophysicsSet& set : sets)
    if (MapViewer()) MapViewer()->OpenMap(set.slot, set.mapTitle, Settings().DefaultDisplay, withToolbar);
  return sets.empty() ? 0 : sets.front().slot;
}

}  // namespace tv
