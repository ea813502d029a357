// A session for tests: a queue of expected prompts with their answers.
// Every prompt must match the next expectation exactly (kind and text); an
// unexpected prompt, or a prompt when the queue is empty, throws
// ScriptFailure naming the prompt, which fails the test.
#pragma once

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/session.h"

namespace tv {

class ScriptFailure : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

class ScriptedSession : public SessionServices {
public:
  enum class Kind { YesNo, Info, OpenFile, OpenFiles, SaveFile, Folder, Pick, Input, Dialog };

  // Each Expect* adds one expectation. Texts are matched exactly: the
  // question without its "?", the dialog title ("Open " + caption for open
  // dialogs), the list caption, the input box's prompt, the dialog's name.
  ScriptedSession& ExpectYesNo(const std::string& text, bool answer);
  ScriptedSession& ExpectInfo(const std::string& text);
  // An empty path means Cancel.
  ScriptedSession& ExpectOpenFile(const std::string& title, const std::string& path);
  ScriptedSession& ExpectOpenFiles(const std::string& title, const std::vector<std::string>& paths);
  ScriptedSession& ExpectSaveFile(const std::string& title, const std::string& path);
  // A save dialog for a choice of file types, accepted with filter pair
  // `filterIndex` (1-based) selected.
  ScriptedSession& ExpectSaveFileOfType(const std::string& title, const std::string& path,
                                        int filterIndex);
  ScriptedSession& ExpectFolder(const std::string& caption, const std::string& folder);
  // index 0 means Cancel.
  ScriptedSession& ExpectPick(const std::string& caption, int index);
  ScriptedSession& ExpectInput(const std::string& prompt, const std::string& text);
  // Fields named here are set before the dialog returns `ok`.
  ScriptedSession& ExpectDialog(const std::string& name,
                                const std::map<std::string, std::string>& set, bool ok = true);
  // Enter pressed on the prompt: a question gets its default answer, a file
  // dialog accepts the name it proposes (a folder alone fails the script),
  // a list its preselected item, an input box its current text, a dialog
  // OK with its fields as they are.
  ScriptedSession& ExpectEnter(Kind kind, const std::string& text);
  // Escape pressed on the prompt (Cancel; No for a question).
  ScriptedSession& ExpectEscape(Kind kind, const std::string& text);
  // With this set, a prompt arriving when no expectation is queued is
  // answered with Enter instead of failing; `enterLog` lists them as
  // "kind \"text\"".
  bool enterWhenUnscripted = false;
  std::vector<std::string> enterLog;

  // True when every expectation was consumed.
  bool Done() const { return queue_.empty(); }
  std::string Remaining() const;

  // What the session saw.
  std::vector<std::string> messages;  // the message list
  std::vector<std::string> infos;     // texts of information boxes
  std::vector<std::string> progressCaptions;
  std::vector<std::string> dialogFieldsSeen;  // "name.field=value" as passed in
  std::string statusPanels[4];
  bool progressVisible = false;
  int lastPercent = -1;
  // Filter strings passed to the file dialogs, in order.
  std::vector<std::string> filtersSeen;
  // Starting folders/paths passed to the file dialogs, in order.
  std::vector<std::string> initialPathsSeen;
  // "text=yes" or "text=no": each question with its default answer.
  std::vector<std::string> yesNoDefaultsSeen;

  // SessionServices
  bool AskYesNo(const std::string& text, bool defaultAnswer) override;
  void ShowInfo(const std::string& text) override;
  bool ChooseOpenFile(const FileDialogRequest& req, std::string& path, int& filterIndex) override;
  bool ChooseOpenFiles(const FileDialogRequest& req, std::vector<std::string>& paths,
                       int& filterIndex) override;
  bool ChooseSaveFile(const FileDialogRequest& req, std::string& path) override;
  bool ChooseSaveFileOfType(const FileDialogRequest& req, std::string& path,
                            int& filterIndex) override;
  bool ChooseFolder(const std::string& caption, std::string& folder) override;
  bool PickFromList(const std::string& caption, int& index, const std::vector<std::string>& items,
                    bool cancelAllowed) override;
  void ShowProgress(const std::string& caption, bool withAbort) override;
  void MoveProgress(int percent) override;
  void HideProgress() override;
  std::string InputText(const std::string& caption, const std::string& prompt,
                        const std::string& current) override;
  bool InputTextOrCancel(const std::string& caption, const std::string& prompt,
                         const std::string& current, std::string& text) override;
  bool RunDialog(const std::string& dialogName, std::vector<DialogField>& fields) override;
  void AddMessage(const std::string& line) override;
  void SetStatusPanel(int panel, const std::string& text) override;

  // When set, MoveProgress requests an abort once the bar reaches this
  // percentage (simulates pressing "Abort Processing").
  int abortAtPercent = -1;

private:
  enum class Key { Scripted, Enter, Escape };
  struct Expectation {
    Key key = Key::Scripted;
    Kind kind = Kind::Info;
    std::string text;
    std::vector<std::string> answers;
    std::map<std::string, std::string> fields;
    bool flag = false;
    int index = 0;
  };
  Expectation Next(Kind kind, const std::string& text);
  std::string EnterOnFileDialog(const FileDialogRequest& req) const;
  std::deque<Expectation> queue_;
};

// Installs a session for the lifetime of the object and restores the
// previous one afterwards.
class ScopedSession {
public:
  explicit ScopedSession(SessionServices& s) : previous_(SetSession(&s)) {}
  ~ScopedSession() { SetSession(previous_); }
  ScopedSession(const ScopedSession&) = delete;
  ScopedSession& operator=(const ScopedSession&) = delete;

private:
  SessionServices* previous_;
};

}  // namespace tv
