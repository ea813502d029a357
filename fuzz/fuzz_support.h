// What every fuzz target needs: a session that shows nothing (the readers'
// messages are not the point) and answers the readers' questions from the
// input, the input written to a real file in the run's private folder, and
// the path `tolvane-cli info` takes from a file to its printed fields.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/flags.h"
#include "shell/paths.h"
#include "shell/session.h"

namespace tvfuzz {

// Answers nothing: every question is refused or left as it stands.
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

// Answers yes/no questions, list choices, numbers and dialogs with values
// drawn from a hash of the input, so that one input always takes the same
// way through a reader's questions and different inputs take different
// ones. After kMaxAnswers answers in one run every question is refused (or
// its text left as it stands), so a reader that asks again after a refused
// answer still ends.
class InputSession : public SilentSession {
public:
  static constexpr int kMaxAnswers = 16;

  void Reset(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the input
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    state_ = h;
    answers_ = 0;
  }

  bool AskYesNo(const std::string&, bool defaultAnswer) override {
    if (!Answering()) return false;
    const std::uint64_t r = Next() % 3;
    return r == 2 ? defaultAnswer : r == 1;
  }
  bool PickFromList(const std::string&, int& index, const std::vector<std::string>& items,
                    bool cancelAllowed) override {
    if (items.empty()) return false;
    if (!Answering()) {
      if (cancelAllowed) return false;
      index = 1;
      return true;
    }
    index = 1 + int(Next() % items.size());
    return true;
  }
  std::string InputText(const std::string&, const std::string&, const std::string& c) override {
    if (!Answering()) return c;
    return Number(c);
  }
  bool InputTextOrCancel(const std::string& caption, const std::string& prompt,
                         const std::string& current, std::string& text) override {
    if (!Answering()) return false;
    text = InputText(caption, prompt, current);
    return true;
  }
  bool RunDialog(const std::string&, std::vector<tv::DialogField>& fields) override {
    if (!Answering()) return false;
    for (tv::DialogField& f : fields)
      if (Next() % 2) f.value = Number(f.value);
    return true;
  }

private:
  bool Answering() { return answers_++ < kMaxAnswers; }
  std::uint64_t Next() {  // splitmix64 step
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // The text as it stands, or a small number: flags (0/1), choices, counts
  // and factors, now and then one out of range.
  std::string Number(const std::string& current) {
    switch (Next() % 4) {
      case 0: return current;
      case 1: return std::to_string(Next() % 2);
      case 2: return std::to_string(long(Next() % 40) - 3);
      default: return std::to_string(long(Next() % 5000));
    }
  }
  std::uint64_t state_ = 0;
  int answers_ = 0;
};

// Puts the run's private folder in memory (/dev/shm) unless TMPDIR already
// names a place: the inputs and what the readers unpack are written and
// removed on every run, which a disk turns into flushes.
inline void PreferMemoryFolder() {
  static const bool chosen = [] {
    if (!std::getenv("TMPDIR") && access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 0);
    return true;
  }();
  (void)chosen;
}

// Installs `session` once for the whole fuzzing run.
inline void InstallOnce(tv::SessionServices& session) {
  PreferMemoryFolder();
  static const bool installed = (tv::SetSession(&session), true);
  (void)installed;
}

// Writes the input to TempFolder()/name and returns the path; empty when the
// file could not be written. The earlier run's file is removed first rather
// than cut short, which some file systems flush on closing.
inline std::string WriteInput(const std::string& name, const std::uint8_t* data,
                              std::size_t size) {
  PreferMemoryFolder();
  std::string path = tv::TempFolder() + name;
  std::remove(path.c_str());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

// Removes a companion an earlier input left beside this one's file.
inline void RemoveInput(const std::string& name) { std::remove((tv::TempFolder() + name).c_str()); }

// Splits the input after its first byte into two files: the byte says where
// the first ends. Returns the first file's path.
inline std::string WriteSplitInput(const std::string& first, const std::string& second,
                                   const std::uint8_t* data, std::size_t size) {
  if (size < 1) return WriteInput(first, data, 0);
  const std::size_t rest = size - 1;
  const std::size_t split = std::size_t(data[0]) * rest / 255;
  WriteInput(second, data + 1 + split, rest - split);
  return WriteInput(first, data + 1, split);
}

// Files that end early are kept for odd-sized inputs and refused for even
// ones, so both ways through a reader's shortfall are taken.
inline void AlternatePartialPolicy(std::size_t size) {
  tv::Flags().partial = size % 2 ? tv::PartialPolicy::Accept : tv::PartialPolicy::Refuse;
}

// The session every loader target uses, installed and reset for this input.
InputSession& SessionFor(const std::uint8_t* data, std::size_t size);

// Opens `path` as `tolvane-cli info` does (an archive is unpacked and its
// DEM chosen, the loader identifies and reads the file and sets the DEM up)
// and works out every field the info command prints. True when a DEM was
// loaded. With `keptSlot` the DEM stays in its slot (set there) until
// CloseAll(); without, every slot is closed before returning.
bool LoadLikeInfo(const std::string& path, int* keptSlot = nullptr);
void CloseAll();

}  // namespace tvfuzz
