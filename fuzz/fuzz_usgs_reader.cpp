// Feeds arbitrary bytes to the USGS ASCII reader as an open stream: no input
// may crash it, write past a profile or loop for ever at the end of the data.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/dem_dataset.h"
#include "import/usgs_ascii_reader.h"
#include "shell/session.h"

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
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!f) return 0;
  tv::tDEMDataSet dem;
  tv::ReadUSGSASCIIStream(dem, f);
  std::fclose(f);
  return 0;
}
