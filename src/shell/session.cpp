/*
 * Forwards the program's messages, questions and dialogs to the installed session, or to a default
 * batch session when none is installed, and adds the rules that hold for every kind of session.
 * The file, folder, list and number wrappers work on copies and write the caller's variables only
 * once an answer is accepted, so a cancel leaves them as they were. Accepted files also feed the
 * remembered folders, and accepted saves the last output folder, from which later proposals are
 * built. Both save dialogs share one loop for refused and existing names.
 */
#include "shell/session.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "shell/batch_session.h"
#include "shell/flags.h"
#include "shell/input_files.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/recent_files.h"
#include "shell/text.h"

namespace tv {

namespace {

// Not owned: whoever installs a session must keep it alive until another one, or null, is
// installed.
SessionServices* g_session = nullptr;

// Built on first use and then kept, so each call without an installed session reaches the same
// object.
SessionServices& DefaultSession() {
  static BatchSession batch;
  return batch;
}

}  // namespace

std::string FieldValue(const std::vector<DialogField>& fields, const std::string& name,
                       const std::string& fallback) {
  for (const auto& f : fields)
    if (f.name == name) return f.value;
  return fallback;
}

void SetFieldValue(std::vector<DialogField>& fields, const std::string& name,
                   const std::string& value) {
  // With duplicate names only the first is changed, which is also the one FieldValue reads. A name
  // not found is appended.
  for (auto& f : fields)
    if (f.name == name) {
      f.value = value;
      return;
    }
  fields.push_back({name, value});
}

// The old pointer is returned so that a caller can install a session for a while and then put the
// previous one back.
SessionServices* SetSession(SessionServices* s) {
  SessionServices* old = g_session;
  g_session = s;
  return old;
}

SessionServices& Session() { return g_session ? *g_session : DefaultSession(); }

bool AskYesNo(const std::string& text, bool defaultAnswer) {
  return Session().AskYesNo(text, defaultAnswer);
}
void ShowInfo(const std::string& text) { Session().ShowInfo(text); }
void ShowInfoAndWait(const std::string& text) { Session().ShowInfoAndWait(text); }

// Works from the last dot of the whole filter: "BMP|*.BMP|JPEG|*.JPG;*.JPEG" gives "JPEG", where
// FilterPairExtension gives "JPG" for pair 2. A filter ending in "*.*" gives "", so no extension
// is proposed.
std::string DefaultExtensionOf(const std::string& filter) {
  auto dot = filter.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = filter.substr(dot + 1);
  auto bar = ext.find_first_of("|;");
  if (bar != std::string::npos) ext.resize(bar);
  if (ext == "*") return "";
  return ext;
}

bool OpenFileDialog(const std::string& caption, const std::string& filter, std::string& path,
                    int& filterIndex) {
  // Where nothing (or nothing that exists) is proposed, the dialog starts
  // where it ended last time.
  std::string start = path;
  // A proposed path that does not exist is still passed on when no folder is remembered for this
  // caption.
  if (start.empty() || (!FileExists(start) && !FolderExists(start)))
    start = RememberedFolder("Open " + caption).empty() ? start : RememberedFolder("Open " + caption);
  FileDialogRequest req{"Open " + caption, filter, start, filterIndex, ""};
  std::string chosen;
  int index = filterIndex;
  if (!Session().ChooseOpenFile(req, chosen, index) || chosen.empty()) return false;
  RememberFolderOf("Open " + caption, chosen);
  path = chosen;
  filterIndex = index;
  return true;
}

bool OpenFilesDialog(const std::string& caption, const std::string& filter,
                     std::vector<std::string>& paths, int& filterIndex) {
  FileDialogRequest req{"Open " + caption, filter, paths.empty() ? "" : paths.front(), filterIndex,
                        ""};
  // Only an empty proposal is replaced here; unlike in OpenFileDialog, a path that does not exist
  // is kept.
  if (req.initialPath.empty()) req.initialPath = RememberedFolder(req.caption);
  std::vector<std::string> chosen;
  int index = filterIndex;
  if (!Session().ChooseOpenFiles(req, chosen, index) || chosen.empty()) return false;
  // The first chosen file stands for the whole selection.
  RememberFolderOf(req.caption, chosen.front());
  paths = chosen;
  filterIndex = index;
  return true;
}

std::string& LastOutputFolder() {
  static std::string folder;
  return folder;
}

namespace {

// folder + stem + dotExt, or with "_2", "_3", ... when that is taken.
std::string FreeNameIn(const std::string& folder, const std::string& stem, const std::string& dotExt) {
  std::string name = folder + stem + dotExt;
  // A registered input counts as taken even if it is not on disk, since the save dialog would
  // refuse it. With hill.dem and hill_2.dem taken the result is hill_3.dem.
  for (int n = 2; FileExists(name) || IsInputFile(name); ++n)
    name = folder + stem + "_" + std::to_string(n) + dotExt;
  return name;
}

// A proposed file name moved to the folder this dialog last saved in.
std::string InRememberedFolder(const std::string& title, const std::string& proposal) {
  namespace fs = std::filesystem;
  const std::string folder = RememberedFolder(title);
  if (folder.empty() || !FolderExists(folder) || proposal.empty() || proposal.back() == '/' ||
      FolderExists(proposal))
    return proposal;
  const fs::path p(proposal);
  // A proposal already in that folder is returned untouched; sending it through FreeNameIn would
  // add a number to a name that exists and was proposed on purpose.
  if (WithSlash(p.parent_path().string()) == folder) return proposal;
  // The name may be taken in the new folder even if it was free in the old one, so it is checked
  // again.
  return FreeNameIn(folder, p.stem().string(), p.extension().string());
}

}  // namespace

std::string ProposeOutputName(const std::string& source, const std::string& extension,
                              const std::string& fallbackFolder) {
  namespace fs = std::filesystem;
  const fs::path src(source);
  std::string folder = LastOutputFolder();
  if (!FolderExists(folder)) folder = fallbackFolder;
  // A source without a folder part leaves this empty, and WithSlash keeps it empty, so the
  // proposal is relative to the current directory and not to the root.
  if (!FolderExists(folder)) folder = src.has_parent_path() ? src.parent_path().string() : "";
  // Only the last extension is dropped: "hill.v2.dem" gives "hill.v2".
  std::string stem = src.stem().string();
  if (stem.empty()) stem = "output";
  return FreeNameIn(WithSlash(folder), stem, extension.empty() ? "" : "." + extension);
}

std::string FilterPairExtension(const std::string& filter, int index) {
  if (index < 1) return "";
  std::size_t start = 0;
  // Skip to the pattern of pair `index`: the text after bar number 2*index-1.
  for (int bars = 0; bars < 2 * index - 1; ++bars) {
    const std::size_t bar = filter.find('|', start);
    if (bar == std::string::npos) return "";
    start = bar + 1;
  }
  // Without a further separator the count is far larger than what is left, and substr then takes
  // the rest of the filter.
  std::string pattern = filter.substr(start, filter.find_first_of("|;", start) - start);
  const std::size_t dot = pattern.rfind('.');
  if (dot == std::string::npos) return "";
  pattern.erase(0, dot + 1);
  return pattern == "*" ? "" : pattern;
}

namespace {

// The rules of the save dialogs around one session dialog: `choose` shows it
// and returns the chosen name and the extension a bare name takes.
bool RunSaveDialog(const std::string& title, FileDialogRequest& req, std::string& path,
                   bool appendingAllowed,
                   const std::function<bool(std::string&, std::string&)>& choose) {
  auto accept = [&](const std::string& chosen) {
    path = chosen;
    LastOutputFolder() = std::filesystem::path(chosen).parent_path().string() + "/";
    RememberFolderOf(title, chosen);
    return true;
  };
  // The last name refused for being an input; seeing it twice in a row ends the loop.
  std::string refused;
  for (;;) {
    std::string chosen, extension;
    if (!choose(chosen, extension) || chosen.empty()) return false;
    // The extension is added before the checks below, so that they test the name that will really
    // be written. A typed "hill.v2" counts as having an extension and stays as it is.
    if (!extension.empty() && std::filesystem::path(chosen).extension().empty())
      chosen += "." + extension;
    // A session that gives the refused name again (a batch answer) would
    // be asked for ever: that is a cancel.
    if (IsInputFile(chosen) && chosen == refused) return false;
    if (IsInputFile(chosen)) {
      refused = chosen;
      Session().ShowInfo(chosen + "\r" +
                         "is an input of this command and cannot be written over; choose another name");
      // Only the folder is proposed next time, so the refused name is not offered again.
      req.initialPath = std::filesystem::path(chosen).parent_path().string() + "/";
      continue;
    }
    if (FileExists(chosen)) {
      // Yes ends the dialog without the overwrite question; No falls through to it.
      if (appendingAllowed && Session().AskYesNo(kPromptAppendFile, false)) return accept(chosen);
      // The old file stays in place: the writer replaces it atomically, so a
      // writer that stops half-way leaves it intact.
      if (!Session().AskYesNo(kPromptOverwriteFile, false)) {
        // The name is proposed again so that the user can alter it instead of typing it anew.
        req.initialPath = chosen;
        continue;
      }
    }
    return accept(chosen);
  }
}

}  // namespace

bool SaveFileDialog(const std::string& title, const std::string& filter, std::string& path,
                    bool appendingAllowed) {
  FileDialogRequest req{title, filter, InRememberedFolder(title, path), 1, DefaultExtensionOf(filter)};
  // The request is captured by reference because RunSaveDialog changes its initial path between
  // rounds, and the next dialog must see that.
  return RunSaveDialog(title, req, path, appendingAllowed,
                       [&req](std::string& chosen, std::string& extension) {
                         extension = req.defaultExtension;
                         return Session().ChooseSaveFile(req, chosen);
                       });
}

bool SaveFileDialogOfType(const std::string& title, const std::string& filter, std::string& path,
                          int& filterIndex) {
  // An index of 0 or below selects the first pair.
  FileDialogRequest req{title, filter, InRememberedFolder(title, path), std::max(1, filterIndex),
                        FilterPairExtension(filter, std::max(1, filterIndex))};
  int chosenIndex = req.filterIndex;
  const bool ok = RunSaveDialog(title, req, path, false,
                                [&](std::string& chosen, std::string& extension) {
                                  const bool shown = Session().ChooseSaveFileOfType(req, chosen, chosenIndex);
                                  // Taken after the dialog closes, because the user may have
                                  // changed the type: a bare "map" saved with the JPG pair
                                  // selected becomes "map.JPG".
                                  extension = FilterPairExtension(filter, chosenIndex);
                                  // Shown again (a refused name) with the same type selected.
                                  req.filterIndex = chosenIndex;
                                  req.defaultExtension = extension;
                                  return shown;
                                });
  if (ok) filterIndex = chosenIndex;
  return ok;
}

bool PickFolder(const std::string& caption, std::string& folder) {
  std::string chosen = folder;
  if (!Session().ChooseFolder(caption, chosen) || chosen.empty()) return false;
  if (chosen.back() != '/') chosen += '/';
  folder = chosen;
  return true;
}

bool PickFromList(const std::string& caption, int& index, const std::vector<std::string>& items,
                  bool cancelAllowed) {
  int chosen = index;
  if (!Session().PickFromList(caption, chosen, items, cancelAllowed)) return false;
  // Checked even though the session reported success: an index outside 1 to the number of items,
  // which includes any index into an empty list, counts as a cancel.
  if (chosen < 1 || chosen > int(items.size())) return false;
  index = chosen;
  return true;
}

void StartProgress(const std::string& caption) {
  // Cleared before the box appears, so that an abort left from earlier work does not stop this one
  // and a request made in the new box is not wiped out.
  Flags().abortRequested = false;
  Session().ShowProgress(caption, false);
}

void StartProgressWithAbort(const std::string& caption) {
  Flags().abortRequested = false;
  Session().ShowProgress(caption, true);
}

void SetProgress(double fraction) {
  // Written as a negated comparison so that NaN, for which every comparison is false, also becomes
  // 0 before it is rounded.
  if (!(fraction >= 0)) fraction = 0;
  if (fraction > 1) fraction = 1;
  Session().MoveProgress(int(std::lround(fraction * 100)));
  // Tested after the move, because MoveProgress lets pending events run and an abort request can
  // arrive during that call.
  if (AbortRequested()) Session().HideProgress();
}

void EndProgress() { Session().HideProgress(); }

namespace {

// Shows the box until its text converts; `convert` leaves the value unchanged
// on invalid text. False when the box was cancelled.
template <typename T, typename Convert, typename Show>
bool AskNumber(const std::string& caption, const std::string& prompt, T& value, Convert convert,
               Show show) {
  std::string current = RemoveBlanks(show(value));
  for (;;) {
    std::string text;
    if (!Session().InputTextOrCancel(caption, prompt, current, text)) return false;
    // The conversion works on a copy, and the caller's value changes only when the text was valid.
    T parsed = value;
    if (convert(text, parsed)) {
      value = parsed;
      return true;
    }
    // Told before the next round because a session that cannot ask a person throws here, which
    // ends a loop that would otherwise repeat the same answer.
    Session().RejectInput(caption, prompt, text);
    // The refused text is shown again for correction, in place of the starting value.
    current = text;
  }
}

std::string ShowReal(double v) {
  std::string s = RealToText(v, -18, -8, false);
  // An empty text would open the box with nothing in it, so "0" is shown instead.
  return s.empty() ? "0" : s;
}

}  // namespace

bool AskByte(const std::string& prompt, std::uint8_t& value) {
  // The range in the caption is only shown; TextToByte decides what is accepted. The boxes below
  // likewise differ in their converter and in how the starting value is shown.
  return AskNumber("Input byte (0-255)", prompt, value, TextToByte,
                   [](std::uint8_t v) { return IntToText(v, -1); });
}
bool AskInt16(const std::string& prompt, std::int16_t& value) {
  return AskNumber("Input integer (-32768 to 32767)", prompt, value, TextToInt16,
                   [](std::int16_t v) { return IntToText(v, -1); });
}
bool AskInt32(const std::string& prompt, std::int32_t& value) {
  return AskNumber("Input Integer", prompt, value, TextToInt32,
                   [](std::int32_t v) { return IntToText(v, -1); });
}
bool AskReal(const std::string& prompt, double& value) {
  return AskNumber("Input Real Number", prompt, value, TextToReal, ShowReal);
}

bool RunDialog(const std::string& dialogName, std::vector<DialogField>& fields) {
  // The fields go to the session directly, without a copy, so what a cancelled dialog leaves in
  // them depends on the session.
  return Session().RunDialog(dialogName, fields);
}

void AddMessage(const std::string& line) { Session().AddMessage(line); }
void SetStatusPanel(int panel, const std::string& text) { Session().SetStatusPanel(panel, text); }

}  // namespace tv
