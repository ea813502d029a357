#include "export/native_writer.h"

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "shell/session.h"

namespace tv {

tWriteOutcome WriteNativeExport(int slot, std::string& fileName) {
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) {
    ShowInfo("No DEM to export");
    return tWriteOutcome::Failed;
  }
  const bool asked = fileName.empty();
  if (WriteDEMFile(*dem, fileName, true)) return tWriteOutcome::Written;
  // WriteDEMFile reports its own errors; an empty name after asking means
  // the dialog was cancelled.
  return asked && fileName.empty() ? tWriteOutcome::Cancelled : tWriteOutcome::Failed;
}

void RegisterNativeWriter() {
  tDEMWriterInfo w;
  w.item = 0;
  w.caption = "KARTOVEX format";
  w.memoText = " saved in KARTOVEX format in  ";
  w.cliName = "native";
  w.extensions = {".DEM"};
  w.write = WriteNativeExport;
  RegisterDEMWriter(std::move(w));
}

}  // namespace tv
