/*
 * Puts the program's questions, file choices, progress and text entry on screen as Qt dialogs and
 * hands the answers back as plain strings and numbers. Text and paths are converted to QString on
 * the way in and back on the way out. The file choosers share helpers for the starting folder and
 * the filters, and write to the caller's arguments only after the dialog was accepted, so a cancel
 * leaves them as they were. Between calls the session keeps the parent window, one progress
 * window, two sinks and the refusal text that waits for the next input box.
 */
#include "shell/gui/qt_session.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QEventLoop>
#include <QMessageBox>
#include <QCoreApplication>

#include "shell/gui/dialog_registry.h"
#include "shell/gui/input_box.h"
#include "shell/gui/list_picker.h"
#include "shell/gui/progress_window.h"
#include "shell/gui/refusal_label.h"
#include "shell/gui/title_width.h"
#include "shell/gui/qt_text.h"

namespace tv::gui {

namespace {

// Points the dialog at the folder of `initialPath`, and at its file when it
// names one.
void StartIn(QFileDialog& dialog, const std::string& initialPath) {
  // With no path the dialog keeps the starting folder Qt gives it.
  if (initialPath.empty()) return;
  QString path = PathToQt(initialPath);
  QFileInfo info(path);
  // A trailing slash marks a folder without asking the disk, so no file name is proposed. An
  // existing folder written without the slash ends here too.
  if (path.endsWith(QLatin1Char('/')) || info.isDir()) {
    dialog.setDirectory(path);
    return;
  }
  QString folder = info.path();
  // A missing folder is skipped but the name is still proposed: "/gone/a.dem" offers "a.dem" in
  // the folder the dialog already shows.
  if (QFileInfo(folder).isDir()) dialog.setDirectory(folder);
  dialog.selectFile(info.fileName());
}

// Filter numbers count from 1: with three filters, 1 to 3 select filters[0] to filters[2], while 0
// or 4 leaves the dialog's own selection.
void SetFilters(QFileDialog& dialog, const QStringList& filters, int index) {
  dialog.setNameFilters(filters);
  if (index >= 1 && index <= filters.size()) dialog.selectNameFilter(filters[index - 1]);
}

// Turns the selected filter back into its number, counted from 1. Filters are compared by text, so
// the first of two equal ones is reported; a text not in the list gives `fallback`.
int ChosenFilter(const QFileDialog& dialog, const QStringList& filters, int fallback) {
  qsizetype i = filters.indexOf(dialog.selectedNameFilter());
  return i < 0 ? fallback : int(i) + 1;
}

}  // namespace

// The title filter is installed on the application object, so the QApplication must exist before
// the session for it to take effect.
QtSession::QtSession() : progress_(std::make_unique<ProgressWindow>()) { FitDialogsToTheirTitles(); }

// Defined here because unique_ptr needs the complete ProgressWindow to delete it, and the header
// only declares that class.
QtSession::~QtSession() = default;

bool QtSession::AskYesNo(const std::string& text, bool defaultAnswer) {
  // The question mark is added here, so callers pass the text without one.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), ToQt(text + "?"),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setObjectName(QStringLiteral("YesNoBox"));
  // Enter gives the question's own default; Escape and the close button No.
  box.setDefaultButton(defaultAnswer ? QMessageBox::Yes : QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtSession::ShowInfo(const std::string& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), ToQt(text),
                  QMessageBox::Ok, parent_);
  box.setObjectName(QStringLiteral("InfoBox"));
  box.exec();
}

void QtSession::ShowInfoAndWait(const std::string& text) {
  // Modeless, so that the map being viewed still answers the mouse while the
  // command waits for OK.
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), ToQt(text),
                  QMessageBox::Ok, parent_);
  box.setObjectName(QStringLiteral("InfoBox"));
  box.setWindowModality(Qt::NonModal);
  // show() returns at once, so this nested loop holds the call until the box reports that it is
  // finished. The box lives on this stack frame and must not be left earlier.
  QEventLoop loop;
  QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
  box.show();
  loop.exec();
}

// The filter to preselect comes from the request; `filterIndex` is only written, never read.
bool QtSession::ChooseOpenFile(const FileDialogRequest& req, std::string& path, int& filterIndex) {
  QFileDialog dialog(parent_, ToQt(req.caption));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  QStringList filters = QtNameFilters(req.filter);
  SetFilters(dialog, filters, req.filterIndex);
  StartIn(dialog, req.initialPath);
  // The list is tested as well as the result, because first() needs at least one entry.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = PathFromQt(dialog.selectedFiles().first());
  filterIndex = ChosenFilter(dialog, filters, req.filterIndex);
  return true;
}

bool QtSession::ChooseOpenFiles(const FileDialogRequest& req, std::vector<std::string>& paths,
                                int& filterIndex) {
  QFileDialog dialog(parent_, ToQt(req.caption));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  QStringList filters = QtNameFilters(req.filter);
  SetFilters(dialog, filters, req.filterIndex);
  StartIn(dialog, req.initialPath);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // Cleared only after acceptance: the new choice replaces the caller's list, and a cancel keeps
  // the old one.
  paths.clear();
  for (const QString& f : dialog.selectedFiles()) paths.push_back(PathFromQt(f));
  filterIndex = ChosenFilter(dialog, filters, req.filterIndex);
  return true;
}

bool QtSession::ChooseSaveFile(const FileDialogRequest& req, std::string& path) {
  QFileDialog dialog(parent_, ToQt(req.caption));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // SaveFileDialog asks "Overwrite file" itself, with its own answers.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // Qt adds the suffix only to names typed without one: with "dem", "relief" becomes "relief.dem"
  // and "relief.txt" stays. It is the same whichever filter the user switches to.
  if (!req.defaultExtension.empty()) dialog.setDefaultSuffix(ToQt(req.defaultExtension));
  SetFilters(dialog, QtNameFilters(req.filter), req.filterIndex);
  StartIn(dialog, req.initialPath);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = PathFromQt(dialog.selectedFiles().first());
  return true;
}

bool QtSession::ChooseSaveFileOfType(const FileDialogRequest& req, std::string& path,
                                     int& filterIndex) {
  QFileDialog dialog(parent_, ToQt(req.caption));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QStringList filters = QtNameFilters(req.filter);
  SetFilters(dialog, filters, req.filterIndex);
  // A name typed bare takes the extension of the file type shown selected.
  auto suffixOf = [&req, &filters](const QString& nameFilter) {
    // List positions count from 0 and filter pairs from 1, so the second filter, at position 1,
    // asks for pair 2. A filter not in the list gives -1 and so pair 0.
    return ToQt(FilterPairExtension(req.filter, int(filters.indexOf(nameFilter)) + 1));
  };
  // The signal is connected after the preselection and reports only later changes, so the first
  // suffix has to be set directly.
  dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
  // The handler reaches `req` and `filters` by reference; both last until this call returns, which
  // is after exec() has ended.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, suffixOf](const QString& f) { dialog.setDefaultSuffix(suffixOf(f)); });
  StartIn(dialog, req.initialPath);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = PathFromQt(dialog.selectedFiles().first());
  filterIndex = ChosenFilter(dialog, filters, req.filterIndex);
  return true;
}

bool QtSession::ChooseFolder(const std::string& caption, std::string& folder) {
  // `folder` is both the starting place and the result; a cancel returns an empty string and
  // leaves it unchanged.
  QString chosen = QFileDialog::getExistingDirectory(parent_, ToQt(caption), PathToQt(folder));
  if (chosen.isEmpty()) return false;
  folder = PathFromQt(chosen);
  return true;
}

bool QtSession::PickFromList(const std::string& caption, int& index,
                             const std::vector<std::string>& items, bool cancelAllowed) {
  QStringList texts;
  for (const auto& item : items) texts << ToQt(item);
  ListPicker picker(parent_, ToQt(caption), texts, index, cancelAllowed);
  if (picker.exec() != QDialog::Accepted) return false;
  int chosen = picker.Chosen();
  // 0 stands for no selection, so an accepted picker without one is reported like a cancel.
  if (chosen == 0) return false;
  index = chosen;
  return true;
}

void QtSession::ShowProgress(const std::string& caption, bool withAbort) {
  progress_->Start(ToQt(caption), withAbort);
  // Gives the window a chance to appear before the caller goes on with its work, without waiting
  // for a return to the event loop.
  QCoreApplication::processEvents();
}

// Handlers of any other pending events may also run inside this call, so the caller must expect
// state to change across it.
void QtSession::MoveProgress(int percent) {
  progress_->SetPercent(percent);
  // Lets the window repaint and the abort button be pressed.
  QCoreApplication::processEvents();
}

void QtSession::HideProgress() { progress_->Finish(); }

// Cancel returns `current`, so the caller cannot tell it from OK on an unchanged text;
// InputTextOrCancel keeps the two apart.
std::string QtSession::InputText(const std::string& caption, const std::string& prompt,
                                 const std::string& current) {
  std::string text;
  return InputTextOrCancel(caption, prompt, current, text) ? text : current;
}

bool QtSession::InputTextOrCancel(const std::string& caption, const std::string& prompt,
                                  const std::string& current, std::string& text) {
  InputBox box(parent_, ToQt(caption), ToQt(prompt), ToQt(current), ToQt(refusal_));
  // The box already has its copy. Clearing before it runs shows each refusal once, even when this
  // box is cancelled.
  refusal_.clear();
  if (box.exec() != QDialog::Accepted) return false;
  text = FromQt(box.Text());
  return true;
}

void QtSession::RejectInput(const std::string& caption, const std::string& /*prompt*/,
                            const std::string& text) {
  // The caption "Input byte (0-255)" loses its first six characters and leaves "byte (0-255)" as
  // the kind. Searching backwards from position 0 tests only the start; other captions are used
  // whole.
  const std::string kind = caption.rfind("Input ", 0) == 0 ? caption.substr(6) : caption;
  refusal_ = RefusalText(text, kind);
}

// An unknown name is told to the user and returns false with `fields` untouched. Otherwise the
// result is whatever the registered runner returns.
bool QtSession::RunDialog(const std::string& dialogName, std::vector<DialogField>& fields) {
  const DialogRunner* runner = FindDialog(dialogName);
  if (!runner) {
    ShowInfo("The dialog \"" + dialogName + "\" is not part of this program");
    return false;
  }
  return (*runner)(parent_, fields);
}

// Lines that arrive while no sink is set are dropped, not kept for later.
void QtSession::AddMessage(const std::string& line) {
  if (messageSink_) messageSink_(line);
}

void QtSession::SetStatusPanel(int panel, const std::string& text) {
  if (statusSink_) statusSink_(panel, text);
}

}  // namespace tv::gui
