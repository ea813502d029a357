/*
 * Each helper reports through its bool, so a command can stop at the first false.
 */
#include "import/import_command_support.h"

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/session.h"

namespace tv {

bool ChooseImportInput(const std::string& caption, const std::string& filter,
                       const std::string& given, std::string& path, int filterIndex) {
  if (!given.empty()) {
    path = given;
    return true;
  }
  path.clear();
  return OpenFileDialog(caption, filter, path, filterIndex);
}

bool WriteImportedDEM(tDEMDataSet& dem, std::string& output) {
  // The question comes before any work on `dem`: a No leaves its geometry and extremes as they
  // were.
  if (!output.empty() && FileExists(output) && !AskYesNo(kPromptOverwriteFile, false)) return false;
  dem.SetUpGeometry();
  dem.ComputeElevExtremes();
  return WriteDEMFile(dem, output, true);
}

bool RefuseImport(const std::string& file, const std::string& why) {
  LogLine(why);
  // The log gets the reason alone; the box puts the file name first when there is one.
  ShowInfo(file.empty() ? why : file + "\r" + why);
  return false;
}

}  // namespace tv
