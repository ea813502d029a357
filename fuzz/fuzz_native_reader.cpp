// Feeds arbitrary bytes to the native DEM reader through a real file, as the
// loader would: no input may crash it, read past the end or allocate more
// than the file can fill.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"

namespace {

// Answers nothing, shows nothing: the reader's messages are not the point.
class SilentSession : public tv::SessionServices {
public:
  bool AskYesNo(const std::string&) override { return false; }
  void ShowInfo(const std::string&) override {}
  bool ChooseOpenFile(const tv::FileDialogRequest&, std::string&, int&) override { return false; }
  bool ChooseOpenFiles(const tv::FileDialogRequest&, std::vector<std::string>&, int&) override {
    return false;
  }
  bool ChooseSaveFile(const tv::FileDialogRequest&, std::string&) override { return false; }
  bool ChooseFolder(const std::string&, std::string&) override { return false; }
  bool PickFromList(const std::string&, int&, const std::vector<std::string>&, bool) override {
    return false;
  }
  void ShowProgress(const std::string&, bool) override {}
  void MoveProgress(int) override {}
  void HideProgress() override {}
  std::string InputText(const std::string&, const std::string&, const std::string& c) override {
    return c;
  }
  bool RunDialog(const std::string&, std::vector<tv::DialogField>&) override { return false; }
  void AddMessage(const std::string&) override {}
  void SetStatusPanel(int, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SilentSession session;
  static const bool ready = [] {
    tv::SetSession(&session);
    tv::Settings().WrapETOPO5 = true;
    return true;
  }();
  (void)ready;
  // Named like a global grid so the widening path is exercised too.
  static const std::string path = tv::TempFolder() + "ETOPO5.DEM";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  tv::tDEMDataSet dem;
  if (tv::ReadDEMFile(dem, path) == tv::tReadOutcome::Loaded && dem.HasGrid()) {
    dem.SetUpGeometry();
    dem.ComputeElevExtremes();
    double z;
    dem.ElevAtPosition(dem.DEMHeader.ColCount / 2.0, dem.DEMHeader.RowCount / 3.0, z);
  }
  return 0;
}
