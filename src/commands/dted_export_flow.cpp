#include "commands/dted_export_flow.h"

#include <string>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "export/dted_writer.h"
#include "geodesy/coord_text.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// Sets the working datum for a scope and puts the old one back on every way
// out, exceptions included (the batch session throws for unanswered
// questions).
class WorkingDatumScope {
public:
  explicit WorkingDatumScope(const std::string& code) : saved_(Settings().PrimaryDatumCode) {
    Settings().PrimaryDatumCode = code;
  }
  ~WorkingDatumScope() { Settings().PrimaryDatumCode = saved_; }
  WorkingDatumScope(const WorkingDatumScope&) = delete;
  WorkingDatumScope& operator=(const WorkingDatumScope&) = delete;

private:
  std::string saved_;
};

// The four-digit fields take 1..9999 tenths; other answers are refused and
// asked again. False when the box was cancelled.
bool AskInterval(const std::string& prompt, std::int32_t& value) {
  for (;;) {
    if (!AskInt32(prompt, value)) return false;
    if (ValidDTEDInterval(value)) return true;
    ShowInfo("Interval must be 1 to " + IntToText(kDTEDMaxFieldValue) + " tenths of a second");
    Session().RejectInput("Input Integer", prompt, IntToText(value));
  }
}

}  // namespace

tWriteOutcome ExportDEMAsDTED(const tDEMDataSet& dem, std::string& fileName) {
  std::int32_t latInterval = ProposedDTEDInterval(dem);
  if (!AskInterval(kDTEDLatIntervalPrompt, latInterval)) return tWriteOutcome::Cancelled;
  std::int32_t lonInterval = latInterval;
  if (!AskInterval(kDTEDLongIntervalPrompt, lonInterval)) return tWriteOutcome::Cancelled;
  // A lattice that cannot be had ends the export before a name is asked.
  tDTEDLattice lattice;
  if (!PlanDTEDLatticeOrSay(dem, latInterval, lonInterval, lattice)) return tWriteOutcome::Failed;
  if (fileName.empty()) {
    std::string name = ProposeOutputName(dem.DEMFileName, "DT1", Paths().demFolder);
    if (!SaveFileDialog(kDTEDSaveCaption, kDTEDSaveFilter, name)) return tWriteOutcome::Cancelled;
    fileName = name;
  }
  tWriteOptions options;
  options.dtedLatIntervalTenths = latInterval;
  options.dtedLongIntervalTenths = lonInterval;
  return WriteDTEDExport(dem, fileName, options);
}

void WriteDTED() {
  WorkingDatumScope wgs84("WGS84");
  for (;;) {
    int slot = 0;
    std::string inputName;
    if (!LoadDEM(slot, "", inputName)) return;
    tDEMDataSet* dem = OpenDEMs(slot);
    std::string outputName;
    const tWriteOutcome outcome = dem ? ExportDEMAsDTED(*dem, outputName) : tWriteOutcome::Failed;
    CloseAllDEMs();
    // "Too many rows requested" (and a file that could not be written) end
    // the command; a cancelled file name only skips this DEM.
    if (outcome == tWriteOutcome::Failed) return;
  }
}

}  // namespace tv
