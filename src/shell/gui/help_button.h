// Help buttons: a dialog's Help button and F1 open the dialog's page of the
// HTML manual in the desktop's browser.
#pragma once

#include <string>

class QAbstractButton;
class QDialogButtonBox;
class QWidget;

namespace tv::gui {

// The property that names a dialog's (and its Help button's) manual topic.
constexpr const char* kHelpTopicProperty = "tolvaneHelpTopic";

// Makes F1 within `window` open the manual page `topic`.
void AttachHelpKey(QWidget* window, const char* topic);
// Makes `button` and F1 within `dialog` open the manual page `topic`.
void AttachHelp(QWidget* dialog, QAbstractButton* button, const char* topic);
// The same for the Help button of a button box.
void AttachHelp(QWidget* dialog, QDialogButtonBox* buttons, const char* topic);

// Opens the page of `topic`; says so through the session when the manual is
// not installed. True when the browser was asked to show it.
bool OpenHelpTopic(const std::string& topic);

}  // namespace tv::gui
