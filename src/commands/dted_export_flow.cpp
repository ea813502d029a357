#include "commands/dted_export_flow.h"

#include <string>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "export/dted_writer.h"
#include "shell/settings.h"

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

}  // namespace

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
