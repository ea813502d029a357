// The session of the windowed program: real Qt dialogs, the progress window,
// and the main window's message list and status panels.
#pragma once

#include <functional>
#include <memory>

#include "shell/session.h"

class QWidget;

namespace tv::gui {

class ProgressWindow;

class QtSession : public SessionServices {
public:
  QtSession();
  ~QtSession() override;

  // The window dialogs are centred on. May be null.
  void SetParentWindow(QWidget* w) { parent_ = w; }
  QWidget* ParentWindow() const { return parent_; }
  // Where AddMessage and SetStatusPanel go (the main window sets these).
  void SetMessageSink(std::function<void(const std::string&)> sink) { messageSink_ = std::move(sink); }
  void SetStatusSink(std::function<void(int, const std::string&)> sink) { statusSink_ = std::move(sink); }

  bool AskYesNo(const std::string& text, bool defaultAnswer) override;
  void ShowInfo(const std::string& text) override;
  void ShowInfoAndWait(const std::string& text) override;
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
  // Remembers why the text was refused; the next box shows it beside the field.
  void RejectInput(const std::string& caption, const std::string& prompt,
                   const std::string& text) override;
  bool RunDialog(const std::string& dialogName, std::vector<DialogField>& fields) override;
  void AddMessage(const std::string& line) override;
  void SetStatusPanel(int panel, const std::string& text) override;

  // The one progress window of the run, created with the session.
  ProgressWindow* Progress() { return progress_.get(); }

private:
  QWidget* parent_ = nullptr;
  std::unique_ptr<ProgressWindow> progress_;
  std::function<void(const std::string&)> messageSink_;
  std::function<void(int, const std::string&)> statusSink_;
  std::string refusal_;  // why the last number box's text was refused
};

}  // namespace tv::gui
