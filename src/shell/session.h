// The one door through which the program talks to its user: messages,
// questions, file and folder dialogs, the list picker, the progress window,
// the number input boxes, the message list and the status-bar panels.
//
// Three implementations exist: the Qt dialogs (shell/gui), a scripted one for
// tests (tests/support/scripted_session.h) and a batch one for the command-line tool
// (batch_session.h). Code above the shell calls the free functions below,
// which forward to the session installed with SetSession().
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv {

// Raised by a non-interactive session when a question has no answer. The
// command-line tool turns it into exit code 2.
class UnansweredQuestion : public std::runtime_error {
public:
  explicit UnansweredQuestion(const std::string& prompt)
      : std::runtime_error("no answer given for \"" + prompt + "\""), prompt_(prompt) {}
  UnansweredQuestion(const std::string& prompt, const std::string& why)
      : std::runtime_error("the answer to \"" + prompt + "\" " + why), prompt_(prompt) {}
  const std::string& Prompt() const { return prompt_; }

private:
  std::string prompt_;
};

// What a file dialog needs to know besides its caption.
struct FileDialogRequest {
  std::string caption;        // full window title, e.g. "Open DEM to export"
  std::string filter;         // "DEM|*.DEM|All files|*.*" (pairs separated by '|')
  std::string initialPath;    // folder, or folder + file name
  int filterIndex = 1;        // 1-based filter pair preselected
  std::string defaultExtension;  // save dialogs: text after the filter's last '.'
};

struct DialogField {
  std::string name;
  std::string value;
};
// Value of the named field, or `fallback` when absent.
std::string FieldValue(const std::vector<DialogField>& fields, const std::string& name,
                       const std::string& fallback = "");
void SetFieldValue(std::vector<DialogField>& fields, const std::string& name,
                   const std::string& value);

class SessionServices {
public:
  virtual ~SessionServices() = default;

  // ---- messages --------------------------------------------------------
  // `text` is shown followed by "?"; true for Yes. `defaultAnswer` is the
  // answer Enter gives in a window: the one that changes and loses nothing.
  // A batch session ignores it (an unanswered question stays unanswered).
  virtual bool AskYesNo(const std::string& text, bool defaultAnswer) = 0;
  virtual void ShowInfo(const std::string& text) = 0;
  // An information box that waits for OK while leaving the other windows
  // (the map being viewed) usable; a plain ShowInfo where nothing else can
  // be used anyway.
  virtual void ShowInfoAndWait(const std::string& text) { ShowInfo(text); }

  // ---- file dialogs (the raw dialogs; the wrappers below add the rules) --
  // On OK the chosen path(s) and the filter index are returned.
  virtual bool ChooseOpenFile(const FileDialogRequest& req, std::string& path, int& filterIndex) = 0;
  virtual bool ChooseOpenFiles(const FileDialogRequest& req, std::vector<std::string>& paths,
                               int& filterIndex) = 0;
  virtual bool ChooseSaveFile(const FileDialogRequest& req, std::string& path) = 0;
  // The save dialog that also tells which filter pair was selected when it
  // was accepted (1-based). A session without a choice of filters keeps the
  // preselected one.
  virtual bool ChooseSaveFileOfType(const FileDialogRequest& req, std::string& path,
                                    int& filterIndex) {
    filterIndex = req.filterIndex;
    return ChooseSaveFile(req, path);
  }
  virtual bool ChooseFolder(const std::string& caption, std::string& folder) = 0;

  // 1-based index in and out; false when cancelled (only if cancelAllowed).
  virtual bool PickFromList(const std::string& caption, int& index,
                            const std::vector<std::string>& items, bool cancelAllowed) = 0;

  // ---- progress window ---------------------------------------------------
  virtual void ShowProgress(const std::string& caption, bool withAbort) = 0;
  virtual void MoveProgress(int percent) = 0;  // also lets pending events run
  virtual void HideProgress() = 0;

  // ---- input boxes -------------------------------------------------------
  // Shows the box once and returns the text typed. The input-box wrappers
  // repeat it until the text is a valid number; RejectInput is told of every
  // refused text (a non-interactive session throws there instead of looping).
  virtual std::string InputText(const std::string& caption, const std::string& prompt,
                                const std::string& current) = 0;
  // The same box with a Cancel button: false when it was cancelled. A
  // session without one answers through InputText.
  virtual bool InputTextOrCancel(const std::string& caption, const std::string& prompt,
                                 const std::string& current, std::string& text) {
    text = InputText(caption, prompt, current);
    return true;
  }
  virtual void RejectInput(const std::string& /*caption*/, const std::string& /*prompt*/,
                           const std::string& /*text*/) {}

  // ---- custom dialogs ------------------------------------------------------
  // A dialog of its own (header editor, projection parameters, large-cell
  // options, ...): the caller passes named fields holding their current
  // values as text; the session shows the dialog registered under
  // `dialogName` and, on OK, returns the edited values in place. The Qt
  // session finds the window in a table the gui/ folders fill
  // (shell/gui/dialog_registry.h); the scripted and batch sessions answer
  // field by field.
  virtual bool RunDialog(const std::string& dialogName, std::vector<DialogField>& fields) = 0;

  // ---- main-window surfaces ---------------------------------------------
  virtual void AddMessage(const std::string& line) = 0;
  virtual void SetStatusPanel(int panel, const std::string& text) = 0;
};

// Installs `s` (not owned) as the session used by the free functions; returns
// the previous one. A null pointer restores the default batch session with
// no answers.
SessionServices* SetSession(SessionServices* s);
SessionServices& Session();

// ---- the services as the rest of the program calls them ------------------
// `defaultAnswer` is what Enter answers; give the answer that keeps the
// user's data as it is (No for overwriting, converting, deleting).
bool AskYesNo(const std::string& text, bool defaultAnswer = false);
void ShowInfo(const std::string& text);
void ShowInfoAndWait(const std::string& text);

// Open dialog titled "Open " + caption. On OK `path` is the chosen file's full
// path (case kept for file access) and `filterIndex` is remembered.
bool OpenFileDialog(const std::string& caption, const std::string& filter, std::string& path,
                    int& filterIndex);
bool OpenFilesDialog(const std::string& caption, const std::string& filter,
                     std::vector<std::string>& paths, int& filterIndex);

// Save dialog. `path` in is what the dialog proposes: a folder, or a folder
// and a file name (see ProposeOutputName). A file registered as an input
// (shell/input_files.h) is refused with a message and the dialog shown again.
// When the chosen file exists: with appending allowed "append file" is asked
// first and Yes accepts it unchanged; otherwise (or on No) "Overwrite file"
// is asked: Yes accepts the name (the old file stays until the writer
// replaces it), No shows the dialog again. Both questions default to No.
// Cancel gives false. The chosen file's folder becomes the last output
// folder.
bool SaveFileDialog(const std::string& title, const std::string& filter, std::string& path,
                    bool appendingAllowed = false);
// The same dialog for a choice of file types, one per filter pair:
// `filterIndex` (1-based) is preselected and, on OK, is the pair the user
// left selected; a name typed without an extension takes that pair's.
bool SaveFileDialogOfType(const std::string& title, const std::string& filter, std::string& path,
                          int& filterIndex);

// The name a save dialog proposes for output made from `source`: the
// source's base name with `extension` (no dot), in the last output folder
// (else `fallbackFolder`, else the source's folder). A name already taken
// gets "_2", "_3", ... before its extension, so accepting the proposal never
// replaces a file.
std::string ProposeOutputName(const std::string& source, const std::string& extension,
                              const std::string& fallbackFolder = "");
// The folder of the last file a save dialog accepted ("" before the first).
std::string& LastOutputFolder();

bool PickFolder(const std::string& caption, std::string& folder);
bool PickFromList(const std::string& caption, int& index, const std::vector<std::string>& items,
                  bool cancelAllowed = true);

// Progress window. StartProgress clears the abort flag. SetProgress hides the
// window once an abort was requested; loops that support aborting test
// AbortRequested() themselves.
void StartProgress(const std::string& caption);
void StartProgressWithAbort(const std::string& caption);
void SetProgress(double fraction);
void EndProgress();

// Number input boxes: repeat until the text is a valid number in range.
// False (value unchanged) when the box was cancelled: the caller stops.
[[nodiscard]] bool AskByte(const std::string& prompt, std::uint8_t& value);
[[nodiscard]] bool AskInt16(const std::string& prompt, std::int16_t& value);
[[nodiscard]] bool AskInt32(const std::string& prompt, std::int32_t& value);
[[nodiscard]] bool AskReal(const std::string& prompt, double& value);

bool RunDialog(const std::string& dialogName, std::vector<DialogField>& fields);

void AddMessage(const std::string& line);
void SetStatusPanel(int panel, const std::string& text);

// The text after the filter's last '.', e.g. "DEM" for "DEM|*.DEM".
std::string DefaultExtensionOf(const std::string& filter);
// The extension (no dot) of the first pattern of filter pair `index`
// (1-based), e.g. "JPG" for pair 2 of "BMP|*.BMP|JPEG|*.JPG;*.JPEG"; "" for
// a pattern without one ("*") or a pair that is not there.
std::string FilterPairExtension(const std::string& filter, int index);

}  // namespace tv
