/*
 * Stands in for the interactive windows in a batch run: questions are answered from a table of
 * prompts and values filled beforehand. Nearly every question goes through Require, which throws
 * UnansweredQuestion when the table has no match, so a run stops rather than guesses. Dialogs look
 * up their fields one by one and throw only if nothing at all matches. Messages and the progress
 * bar share standard error, and progressShown_ records whether a bar line is still open and must
 * be ended before other text.
 */
#include "shell/batch_session.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "shell/text.h"

namespace tv {

namespace {

// A window's texts break their lines with CR (or CR LF); on a terminal a
// bare CR would send the cursor back over the line just printed.
std::string TerminalLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the LF of a CR LF pair, so "a\r\nb" gives one line break and not two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return Latin1ToUtf8(out);
}

// The form in which prompts are compared: case, outer spaces and closing question marks do not
// count, so "Another location ?" and "another location" match. The second Trim removes the space
// left before the question mark.
std::string Key(const std::string& prompt) {
  std::string k = UpperCase(Trim(prompt));
  while (!k.empty() && k.back() == '?') k.pop_back();
  return Trim(k);
}

}  // namespace

void BatchSession::SetAnswer(const std::string& prompt, const std::string& value) {
  answers_[prompt] = value;
}

bool BatchSession::AddAnswerOption(const std::string& option) {
  // Splits at the last equals sign, so a prompt may contain one but a value may not: "a=b=c"
  // answers "a=b" with "c". An empty value is accepted, an empty prompt is not.
  auto eq = option.rfind('=');
  if (eq == std::string::npos || eq == 0) return false;
  SetAnswer(option.substr(0, eq), option.substr(eq + 1));
  return true;
}

const std::string* BatchSession::Find(const std::string& prompt) const {
  auto it = answers_.find(prompt);
  // An exact match wins over one that agrees only after Key, so prompts differing just in case can
  // have separate answers.
  if (it != answers_.end()) return &it->second;
  std::string key = Key(prompt);
  for (const auto& [p, v] : answers_)
    if (Key(p) == key) return &v;
  return nullptr;
}

bool BatchSession::HasAnswer(const std::string& prompt) const { return Find(prompt) != nullptr; }

const std::string& BatchSession::Require(const std::string& prompt) const {
  const std::string* v = Find(prompt);
  if (!v) throw UnansweredQuestion(prompt);
  return *v;
}

bool BatchSession::AskYesNo(const std::string& text, bool) {
  std::string v = UpperCase(Trim(Require(text)));
  if (v == "YES" || v == "Y" || v == "TRUE" || v == "1") return true;
  if (v == "NO" || v == "N" || v == "FALSE" || v == "0") return false;
  // An unclear answer stops the run too; the caller's default is not used.
  throw UnansweredQuestion(text, "must be yes or no, not \"" + v + "\"");
}

void BatchSession::ShowInfo(const std::string& text) {
  if (progressShown_) std::cerr << "\n", progressShown_ = false;
  std::cerr << TerminalLines(text) << "\n";
}

bool BatchSession::ChooseOpenFile(const FileDialogRequest& req, std::string& path,
                                  int& /*filterIndex*/) {
  path = Require(req.caption);
  // An empty answer acts as Cancel, whereas a missing one throws in Require.
  return !path.empty();
}

bool BatchSession::ChooseOpenFiles(const FileDialogRequest& req, std::vector<std::string>& paths,
                                   int& /*filterIndex*/) {
  // Several files are given as one answer separated by newlines.
  std::string all = Require(req.caption);
  paths.clear();
  std::size_t start = 0;
  while (start <= all.size()) {
    auto nl = all.find('\n', start);
    std::string one = all.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Empty pieces are dropped, so a trailing or doubled newline adds no path: "a\n\nb\n" gives a
    // and b.
    if (!one.empty()) paths.push_back(one);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return !paths.empty();
}

bool BatchSession::ChooseSaveFile(const FileDialogRequest& req, std::string& path) {
  path = Require(req.caption);
  return !path.empty();
}

bool BatchSession::ChooseFolder(const std::string& caption, std::string& folder) {
  folder = Require(caption);
  return !folder.empty();
}

bool BatchSession::PickFromList(const std::string& caption, int& index,
                                const std::vector<std::string>& items, bool /*cancelAllowed*/) {
  std::string v = Trim(Require(caption));
  std::int32_t n = 0;
  // A number within the list is taken as a position counted from 1, before names are tried. "2"
  // therefore picks the second item even if another item is called "2".
  if (TextToInt32(v, n) && n >= 1 && n <= int(items.size())) {
    index = n;
    return true;
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (Key(items[i]) == Key(v)) {
      index = int(i) + 1;
      return true;
    }
  throw UnansweredQuestion(caption, "names no item of the list: \"" + v + "\"");
}

void BatchSession::ShowProgress(const std::string& caption, bool) {
  progressCaption_ = caption;
  // No real percentage equals -1, so the first MoveProgress(0) is not taken for a repeat of the
  // last bar.
  lastPercent_ = -1;
  MoveProgress(0);
}

void BatchSession::MoveProgress(int percent) {
  // Draws only on a terminal, since the carriage return that redraws the line would clutter a log
  // file.
  if (quiet_ || !isatty(fileno(stderr)) || percent == lastPercent_) return;
  lastPercent_ = percent;
  // Expects 0 to 100, because 30 - filled becomes a string length. 45 percent fills 45 * 30 / 100
  // = 13 of the 30 places.
  int filled = percent * 30 / 100;
  std::fprintf(stderr, "\r%-30.30s [%s%s] %3d%%", progressCaption_.c_str(),
               std::string(filled, '#').c_str(), std::string(30 - filled, ' ').c_str(), percent);
  std::fflush(stderr);
  progressShown_ = true;
}

void BatchSession::HideProgress() {
  if (progressShown_) {
    std::fprintf(stderr, "\n");
    progressShown_ = false;
  }
}

std::string BatchSession::InputText(const std::string& /*caption*/, const std::string& prompt,
                                    const std::string& /*current*/) {
  return Require(prompt);
}

void BatchSession::RejectInput(const std::string& caption, const std::string& prompt,
                               const std::string& text) {
  // A batch run cannot ask again: the answer given is wrong for good.
  throw UnansweredQuestion(prompt, "is not valid for \"" + caption + "\": \"" + text + "\"");
}

bool BatchSession::RunDialog(const std::string& dialogName, std::vector<DialogField>& fields) {
  // A dialog shown more than once in one command under different captions
  // (the two corners of a window) is answered per caption: "CAPTION.field"
  // wins over "Dialog name.field".
  const std::string caption = FieldValue(fields, "Caption");
  bool any = false;
  for (auto& f : fields) {
    const std::string* v = caption.empty() ? nullptr : Find(caption + "." + f.name);
    if (!v) v = Find(dialogName + "." + f.name);
    if (v) {
      // Fields without an answer keep the value the caller put in.
      f.value = *v;
      any = true;
    }
  }
  const std::string* whole = caption.empty() ? nullptr : Find(caption);
  if (!whole) whole = Find(dialogName);
  if (whole) {
    std::string ok = UpperCase(Trim(*whole));
    // An answer for the whole dialog decides between OK and Cancel; anything but these three words
    // means OK. Field answers are already stored by then, even when the result is Cancel.
    return !(ok == "CANCEL" || ok == "NO" || ok == "0");
  }
  // With no answer for the whole dialog, one answered field is enough to count as OK.
  if (!any) throw UnansweredQuestion(caption.empty() ? dialogName : caption);
  return true;
}

void BatchSession::AddMessage(const std::string& line) {
  if (!echoMessages_) return;
  // Messages are never data: standard output stays the command's own.
  if (progressShown_) std::cerr << "\n", progressShown_ = false;
  std::cerr << TerminalLines(line) << "\n";
}

}  // namespace tv
