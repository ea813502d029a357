// The red line beside a field that says why the text typed there was refused,
// shared by the number input box and the dialogs with number fields.
#pragma once

#include <QString>
#include <string>

class QLabel;
class QWidget;

namespace tv::gui {

// A word-wrapped red label, hidden while it has no text.
QLabel* NewRefusalLabel(QWidget* parent, const QString& why = QString());
// Shows `why` in the label, or hides it when `why` is empty.
void ShowRefusal(QLabel* label, const QString& why);
// "\"12a\" is not a valid byte (0-255)": `text` as typed and the kind of
// value the field takes.
std::string RefusalText(const std::string& text, const std::string& kind);

}  // namespace tv::gui
