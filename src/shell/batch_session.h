// The session of the command-line tool: every question is answered from the
// options given (--answer "PROMPT=VALUE" and the friendlier aliases that the
// subcommands translate into answers). A question nobody answered throws
// UnansweredQuestion, which the tool reports and turns into exit code 2.
#pragma once

#include <map>
#include <string>

#include "shell/session.h"

namespace tv {

class BatchSession : public SessionServices {
public:
  // Answers are looked up by the prompt's exact text, then case-insensitively
  // ignoring a trailing "?". Yes/no answers: yes, y, true, 1 / no, n, false, 0.
  // Pickers take a 1-based index or an item's text. Dialog fields are
  // answered as "Dialog name.field", or "Caption.field" for a dialog with a
  // "Caption" field (that answer wins).
  void SetAnswer(const std::string& prompt, const std::string& value);
  // Parses "PROMPT=VALUE" (the last '=' that is followed by the value).
  bool AddAnswerOption(const std::string& option);
  bool HasAnswer(const std::string& prompt) const;

  // Progress drawn as a bar on standard error when it is a terminal.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // Lines for the message list go to standard output unless silenced.
  void SetEchoMessages(bool echo) { echoMessages_ = echo; }

  // The default is not an answer: a batch run answers only what it was told.
  bool AskYesNo(const std::string& text, bool defaultAnswer) override;
  void ShowInfo(const std::string& text) override;
  bool ChooseOpenFile(const FileDialogRequest& req, std::string& path, int& filterIndex) override;
  bool ChooseOpenFiles(const FileDialogRequest& req, std::vector<std::string>& paths,
                       int& filterIndex) override;
  bool ChooseSaveFile(const FileDialogRequest& req, std::string& path) override;
  bool ChooseFolder(const std::string& caption, std::string& folder) override;
  bool PickFromList(const std::string& caption, int& index, const std::vector<std::string>& items,
                    bool cancelAllowed) override;
  void ShowProgress(const std::string& caption, bool withAbort) override;
  void MoveProgress(int percent) override;
  void HideProgress() override;
  std::string InputText(const std::string& caption, const std::string& prompt,
                        const std::string& current) override;
  void RejectInput(const std::string& caption, const std::string& prompt,
                   const std::string& text) override;
  bool RunDialog(const std::string& dialogName, std::vector<DialogField>& fields) override;
  void AddMessage(const std::string& line) override;
  void SetStatusPanel(int /*panel*/, const std::string& /*text*/) override {}

private:
  const std::string* Find(const std::string& prompt) const;
  const std::string& Require(const std::string& prompt) const;
  std::map<std::string, std::string> answers_;
  bool quiet_ = false;
  bool echoMessages_ = true;
  bool progressShown_ = false;
  std::string progressCaption_;
  int lastPercent_ = -1;
};

}  // namespace tv
