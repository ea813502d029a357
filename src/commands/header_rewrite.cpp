#include "commands/header_rewrite.h"

#include "core/dem_dataset.h"
#include "core/header_editor.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

bool RewriteDEMHeader(const std::string& fileName) {
  int slot = 0;
  std::string name = fileName;
  if (!LoadDEM(slot, "DEM to edit header", name)) return false;
  tDEMDataSet& dem = *OpenDEMs(slot);
  bool written = false;
  // The header as the file holds it: the loaded copy may carry a corner the
  // set-up moved into the working datum, which the file's label does not name.
  tDEMHeader edited = dem.HeaderAsRead;
  if (EditDEMHeader(dem.DEMName, edited, true, true) && AskYesNo(kPromptRewriteDEM, false)) {
    if (edited.ColCount != dem.DEMHeader.ColCount || edited.RowCount != dem.DEMHeader.RowCount) {
      // The grid in memory has the old size; storing it under other counts
      // would make a file whose values no longer line up.
      ShowInfo("Cols and rows cannot change when a header is rewritten");
    } else {
      dem.DEMHeader = edited;
      LogLine("New SW corner: " + IntToText(edited.SWCornerX) + " " + IntToText(edited.SWCornerY) +
              "  datum: " + DatumName(edited.DatumIndex));
      std::string target = dem.DEMFileName;
      FlagGuard keep(KeepDatumOnWrite(), true);
      written = WriteDEMFile(dem, target, true);
    }
  }
  CloseDEM(slot);
  return written;
}

}  // namespace tv
