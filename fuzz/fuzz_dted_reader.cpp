// Feeds arbitrary bytes to the DTED reader through a real file, as the
// loader would: no header may make it allocate before the counts are
// checked, read past a record, or index past its buffers. The session
// answers the large-cell and subset questions from the input's size so that
// those paths are taken too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/dem_dataset.h"
#include "import/dted_large_cell.h"
#include "import/dted_reader.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace {

class AnsweringSession : public tv::SessionServices {
public:
  std::size_t seed = 0;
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
  bool RunDialog(const std::string& name, std::vector<tv::DialogField>& fields) override {
    if (++asked > 4) return false;  // a refused answer must not loop for ever
    if (name == tv::kLargeDEMDialog) {
      tv::SetFieldValue(fields, tv::kLargeDEMChoiceField, tv::IntToText(long(seed % 3) + 1));
      tv::SetFieldValue(fields, tv::kLargeDEMFactorField, tv::IntToText(long(seed % 23)));
      return true;
    }
    tv::SetFieldValue(fields, "left", tv::IntToText(long(seed % 7) - 1));
    tv::SetFieldValue(fields, "right", tv::IntToText(long(seed % 200)));
    tv::SetFieldValue(fields, "top", tv::IntToText(long(seed % 5)));
    tv::SetFieldValue(fields, "bottom", tv::IntToText(long(seed % 300) - 2));
    return true;
  }
  void AddMessage(const std::string&) override {}
  void SetStatusPanel(int, const std::string&) override {}
  int asked = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AnsweringSession session;
  static const bool ready = [] {
    tv::SetSession(&session);
    return true;
  }();
  (void)ready;
  session.seed = size;
  session.asked = 0;
  // A short name, so the cell's own name is built from the origins.
  static const std::string path = tv::TempFolder() + "N38.DT1";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  tv::tDEMDataSet dem;
  if (tv::ReadDTED(dem, path) == tv::tReadOutcome::Loaded && dem.HasGrid()) {
    dem.SetUpGeometry();
    double z;
    dem.ElevAtPosition(dem.DEMHeader.ColCount / 2.0, dem.DEMHeader.RowCount / 3.0, z);
  }
  return 0;
}
