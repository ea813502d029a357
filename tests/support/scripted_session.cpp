/*
 * Plays the user in tests: the test queues the prompts it expects together with their answers, and
 * the code under test then meets them through the dialog methods. Those methods ask Next for the
 * front entry, which throws ScriptFailure if the kind or text differs, so the order and wording of
 * prompts are checked as well. An entry carries a scripted answer, or a key: Enter takes what the
 * prompt proposes and Escape cancels. Several methods also log what they were shown, for the test
 * to inspect later.
 */
#include "support/scripted_session.h"

#include <sstream>

#include "shell/flags.h"
#include "shell/paths.h"

namespace tv {

namespace {

const char* KindName(ScriptedSession::Kind k) {
  switch (k) {
    case ScriptedSession::Kind::YesNo: return "question";
    case ScriptedSession::Kind::Info: return "information box";
    case ScriptedSession::Kind::OpenFile: return "open dialog";
    case ScriptedSession::Kind::OpenFiles: return "multiple open dialog";
    case ScriptedSession::Kind::SaveFile: return "save dialog";
    case ScriptedSession::Kind::Folder: return "folder picker";
    case ScriptedSession::Kind::Pick: return "list picker";
    case ScriptedSession::Kind::Input: return "input box";
    case ScriptedSession::Kind::Dialog: return "dialog";
  }
  // Reached only for a value outside the enumerators above.
  return "prompt";
}

}  // namespace

// Like the other Expect methods it appends to the queue and returns the session, so calls can be
// chained in the order the prompts should come.
ScriptedSession& ScriptedSession::ExpectYesNo(const std::string& text, bool answer) {
  Expectation e;
  e.kind = Kind::YesNo;
  e.text = text;
  e.flag = answer;
  queue_.push_back(e);
  return *this;
}
ScriptedSession& ScriptedSession::ExpectInfo(const std::string& text) {
  Expectation e;
  e.kind = Kind::Info;
  e.text = text;
  queue_.push_back(e);
  return *this;
}
ScriptedSession& ScriptedSession::ExpectOpenFile(const std::string& title, const std::string& path) {
  Expectation e;
  e.kind = Kind::OpenFile;
  e.text = title;
  // An empty path here makes the dialog report a cancel.
  e.answers = {path};
  queue_.push_back(e);
  return *this;
}
ScriptedSession& ScriptedSession::ExpectOpenFiles(const std::string& title,
                                                  const std::vector<std::string>& paths) {
  Expectation e;
  e.kind = Kind::OpenFiles;
  e.text = title;
  e.answers = paths;
  queue_.push_back(e);
  return *this;
}
ScriptedSession& ScriptedSession::ExpectSaveFile(const std::string& title, const std::string& path) {
  Expectation e;
  e.kind = Kind::SaveFile;
  e.text = title;
  e.answers = {path};
  queue_.push_back(e);
  return *this;
}
// Queues the same kind as ExpectSaveFile, so either save method can consume it; ChooseSaveFile
// ignores the index.
ScriptedSession& ScriptedSession::ExpectSaveFileOfType(const std::string& title,
                                                       const std::string& path, int filterIndex) {
  Expectation e;
  e.kind = Kind::SaveFile;
  e.text = title;
  e.answers = {path};
  e.index = filterIndex;
  queue_.push_back(e);
  return *this;
}
ScriptedSession& ScriptedSession::ExpectFolder(const std::string& caption,
                                               const std::string& folder) {
  Expectation e;
  e.kind = Kind::Folder;
  e.text = caption;
  e.answers = {folder};
  queue_.push_back(e);
  return *this;
}
// The index counts from 1; 0 cancels the list.
ScriptedSession& ScriptedSession::ExpectPick(const std::string& caption, int index) {
  Expectation e;
  e.kind = Kind::Pick;
  e.text = caption;
  e.index = index;
  queue_.push_back(e);
  return *this;
}
ScriptedSession& ScriptedSession::ExpectInput(const std::string& prompt, const std::string& text) {
  Expectation e;
  e.kind = Kind::Input;
  e.text = prompt;
  e.answers = {text};
  queue_.push_back(e);
  return *this;
}
// `set` names only the fields the user changes; the others keep the values the dialog came with.
ScriptedSession& ScriptedSession::ExpectDialog(const std::string& name,
                                               const std::map<std::string, std::string>& set,
                                               bool ok) {
  Expectation e;
  e.kind = Kind::Dialog;
  e.text = name;
  e.fields = set;
  e.flag = ok;
  queue_.push_back(e);
  return *this;
}

ScriptedSession& ScriptedSession::ExpectEnter(Kind kind, const std::string& text) {
  Expectation e;
  e.key = Key::Enter;
  e.kind = kind;
  e.text = text;
  queue_.push_back(e);
  return *this;
}
// A prompt that cannot be cancelled answers this with a ScriptFailure.
ScriptedSession& ScriptedSession::ExpectEscape(Kind kind, const std::string& text) {
  Expectation e;
  e.key = Key::Escape;
  e.kind = kind;
  e.text = text;
  queue_.push_back(e);
  return *this;
}

// Empty once the whole script has been used, so a test can compare it with "" at its end.
std::string ScriptedSession::Remaining() const {
  std::ostringstream s;
  for (const auto& e : queue_) s << KindName(e.kind) << " \"" << e.text << "\"; ";
  return s.str();
}

ScriptedSession::Expectation ScriptedSession::Next(Kind kind, const std::string& text) {
  // Applies only after the script has run out. While entries remain, a prompt that does not match
  // the front one still throws.
  if (queue_.empty() && enterWhenUnscripted) {
    enterLog.push_back(std::string(KindName(kind)) + " \"" + text + "\"");
    Expectation e;
    e.key = Key::Enter;
    e.kind = kind;
    e.text = text;
    return e;
  }
  if (queue_.empty())
    throw ScriptFailure(std::string("unexpected ") + KindName(kind) + " \"" + text +
                        "\" (no more prompts were expected)");
  Expectation e = queue_.front();
  // The text must match exactly. The entry is removed only after this check, so after a mismatch
  // Remaining still lists it.
  if (e.kind != kind || e.text != text)
    throw ScriptFailure(std::string("unexpected ") + KindName(kind) + " \"" + text +
                        "\"; expected " + KindName(e.kind) + " \"" + e.text + "\"");
  queue_.pop_front();
  return e;
}

namespace {

// FolderExists asks the file system, so a path without a closing slash can count as a folder or as
// a file name depending on the disk.
bool NamesFolderOnly(const std::string& path) {
  return path.empty() || path.back() == '/' || FolderExists(path);
}

}  // namespace

bool ScriptedSession::AskYesNo(const std::string& text, bool defaultAnswer) {
  // Logged before Next, so the default is on record even when the prompt turns out to be
  // unexpected. A question with default no is stored as its text followed by "=no".
  yesNoDefaultsSeen.push_back(text + (defaultAnswer ? "=yes" : "=no"));
  Expectation e = Next(Kind::YesNo, text);
  if (e.key == Key::Enter) return defaultAnswer;
  // Escape means no, whatever the default is.
  if (e.key == Key::Escape) return false;
  return e.flag;
}

void ScriptedSession::ShowInfo(const std::string& text) {
  infos.push_back(text);
  // The answer is dropped: Enter, Escape and a scripted entry all just close the box.
  Next(Kind::Info, text);
}

// Enter on a file dialog accepts the name it proposes; one that proposes
// only a folder has nothing to accept.
std::string ScriptedSession::EnterOnFileDialog(const FileDialogRequest& req) const {
  if (NamesFolderOnly(req.initialPath))
    throw ScriptFailure("Enter on \"" + req.caption + "\", which proposes no file (starts in \"" +
                        req.initialPath + "\")");
  return req.initialPath;
}

bool ScriptedSession::ChooseOpenFile(const FileDialogRequest& req, std::string& path,
                                     int& filterIndex) {
  filtersSeen.push_back(req.filter);
  initialPathsSeen.push_back(req.initialPath);
  Expectation e = Next(Kind::OpenFile, req.caption);
  if (e.key == Key::Escape) return false;
  // Enter becomes an ordinary answer holding the proposed name, so the code below handles both
  // alike.
  if (e.key == Key::Enter) e.answers = {EnterOnFileDialog(req)};
  // On a cancel the caller's path and filterIndex stay as they were.
  if (e.answers.empty() || e.answers[0].empty()) return false;
  path = e.answers[0];
  filterIndex = req.filterIndex;
  return true;
}

bool ScriptedSession::ChooseOpenFiles(const FileDialogRequest& req, std::vector<std::string>& paths,
                                      int& filterIndex) {
  filtersSeen.push_back(req.filter);
  initialPathsSeen.push_back(req.initialPath);
  Expectation e = Next(Kind::OpenFiles, req.caption);
  if (e.key == Key::Escape) return false;
  if (e.key == Key::Enter) e.answers = {EnterOnFileDialog(req)};
  // Only an empty list cancels; the single paths are not checked for being empty.
  if (e.answers.empty()) return false;
  paths = e.answers;
  filterIndex = req.filterIndex;
  return true;
}

bool ScriptedSession::ChooseSaveFile(const FileDialogRequest& req, std::string& path) {
  filtersSeen.push_back(req.filter);
  initialPathsSeen.push_back(req.initialPath);
  Expectation e = Next(Kind::SaveFile, req.caption);
  if (e.key == Key::Escape) return false;
  if (e.key == Key::Enter) e.answers = {EnterOnFileDialog(req)};
  if (e.answers.empty() || e.answers[0].empty()) return false;
  path = e.answers[0];
  return true;
}

bool ScriptedSession::ChooseSaveFileOfType(const FileDialogRequest& req, std::string& path,
                                           int& filterIndex) {
  filtersSeen.push_back(req.filter);
  initialPathsSeen.push_back(req.initialPath);
  Expectation e = Next(Kind::SaveFile, req.caption);
  if (e.key == Key::Escape) return false;
  if (e.key == Key::Enter) e.answers = {EnterOnFileDialog(req)};
  if (e.answers.empty() || e.answers[0].empty()) return false;
  path = e.answers[0];
  // A scripted index of 1 or more stands for the user changing the file type. Otherwise the type
  // the request came with is kept.
  filterIndex = e.index > 0 ? e.index : req.filterIndex;
  return true;
}

bool ScriptedSession::ChooseFolder(const std::string& caption, std::string& folder) {
  Expectation e = Next(Kind::Folder, caption);
  if (e.key == Key::Escape) return false;
  // Enter accepts the folder the caller passed in; if that is empty, the next check treats it as a
  // cancel.
  if (e.key == Key::Enter) e.answers = {folder};
  if (e.answers.empty() || e.answers[0].empty()) return false;
  folder = e.answers[0];
  return true;
}

bool ScriptedSession::PickFromList(const std::string& caption, int& index,
                                   const std::vector<std::string>& items, bool cancelAllowed) {
  Expectation e = Next(Kind::Pick, caption);
  // Enter takes the current item. If `index` is 0 there is none, and this ends in the cancel
  // branch below, just like Escape.
  if (e.key == Key::Enter) e.index = index;
  if (e.key == Key::Escape) e.index = 0;
  if (e.index == 0) {
    if (!cancelAllowed)
      throw ScriptFailure("list picker \"" + caption + "\" cannot be cancelled");
    return false;
  }
  // With three items, 1 to 3 are valid and 4 throws. `index` is written only after this check.
  if (e.index < 0 || e.index > int(items.size()))
    throw ScriptFailure("list picker \"" + caption + "\" has no item " + std::to_string(e.index));
  index = e.index;
  return true;
}

void ScriptedSession::ShowProgress(const std::string& caption, bool) {
  progressCaptions.push_back(caption);
  progressVisible = true;
  lastPercent = 0;
}

void ScriptedSession::MoveProgress(int percent) {
  lastPercent = percent;
  // The abort goes through the program-wide flag, not through a return value. With abortAtPercent
  // at 50, a step to 49 does nothing and one to 50 or more sets the flag; a negative value turns
  // this off. HideProgress does not clear the flag.
  if (abortAtPercent >= 0 && percent >= abortAtPercent) Flags().abortRequested = true;
}

// lastPercent is kept, so a test can still see how far the work got.
void ScriptedSession::HideProgress() { progressVisible = false; }

std::string ScriptedSession::InputText(const std::string& /*caption*/, const std::string& prompt,
                                       const std::string& current) {
  Expectation e = Next(Kind::Input, prompt);
  if (e.key == Key::Escape)
    throw ScriptFailure("input box \"" + prompt + "\" cannot be cancelled");
  // An empty scripted text is a real answer here, unlike in the file dialogs, where it cancels.
  return e.key == Key::Enter || e.answers.empty() ? current : e.answers[0];
}

bool ScriptedSession::InputTextOrCancel(const std::string& /*caption*/, const std::string& prompt,
                                        const std::string& current, std::string& text) {
  Expectation e = Next(Kind::Input, prompt);
  // `text` is left untouched on a cancel.
  if (e.key == Key::Escape) return false;
  text = e.key == Key::Enter || e.answers.empty() ? current : e.answers[0];
  return true;
}

bool ScriptedSession::RunDialog(const std::string& dialogName, std::vector<DialogField>& fields) {
  // Logged before the script changes anything, so these are the values the program proposed, as
  // "dialog.field=value".
  for (const auto& f : fields) dialogFieldsSeen.push_back(dialogName + "." + f.name + "=" + f.value);
  Expectation e = Next(Kind::Dialog, dialogName);
  if (e.key == Key::Enter) return true;
  if (e.key == Key::Escape) return false;
  for (const auto& [name, value] : e.fields) {
    bool known = false;
    for (const auto& f : fields) known |= f.name == name;
    // Without this check a misspelt or renamed field in a script would go unnoticed and the test
    // would run with the proposed value.
    if (!known)
      throw ScriptFailure("dialog \"" + dialogName + "\" has no field \"" + name + "\"");
    SetFieldValue(fields, name, value);
  }
  // The new values stay in `fields` even when the script ends the dialog with false, so a caller
  // can be tested for ignoring them.
  return e.flag;
}

void ScriptedSession::AddMessage(const std::string& line) { messages.push_back(line); }

void ScriptedSession::SetStatusPanel(int panel, const std::string& text) {
  // Panels outside 0 to 3 are ignored, which keeps the write inside the array.
  if (panel >= 0 && panel < 4) statusPanels[panel] = text;
}

}  // namespace tv
