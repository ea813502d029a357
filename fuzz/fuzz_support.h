// What every fuzz target needs: a session that answers nothing and shows
// nothing (the readers' messages are not the point), and the input written to
// a real file in the run's private folder, as the loader would meet it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/flags.h"
#include "shell/paths.h"
#include "shell/session.h"

namespace tvfuzz {

class SilentSession : public tv::SessionServices {
public:
  bool AskYesNo(const std::string&, bool) override { return false; }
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

// Installs `session` once for the whole fuzzing run.
inline void InstallOnce(tv::SessionServices& session) {
  static const bool installed = (tv::SetSession(&session), true);
  (void)installed;
}

// Writes the input to TempFolder()/name and returns the path; empty when the
// file could not be written.
inline std::string WriteInput(const std::string& name, const std::uint8_t* data,
                              std::size_t size) {
  std::string path = tv::TempFolder() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

// Files that end early are kept for odd-sized inputs and refused for even
// ones, so both ways through a reader's shortfall are taken.
inline void AlternatePartialPolicy(std::size_t size) {
  tv::Flags().partial = size % 2 ? tv::PartialPolicy::Accept : tv::PartialPolicy::Refuse;
}

}  // namespace tvfuzz
