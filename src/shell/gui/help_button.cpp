/*
 * Ties a dialog's F1 key and Help button to a manual page. Both AttachHelp forms also attach the
 * key, and key and button alike end in OpenHelpTopic. The page is looked up only at that moment,
 * so a missing manual shows as a message then, not when the dialog is built.
 */
#include "shell/gui/help_button.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

#include "shell/manual_folder.h"
#include "shell/session.h"

namespace tv::gui {

bool OpenHelpTopic(const std::string& topic) {
  const std::string page = ManualPage(topic);
  if (page.empty()) {
    ShowInfo("The manual page \"" + topic + "\" is not installed (look for " + topic +
             ".html under share/doc/tolvane/html).");
    return false;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(page.c_str())));
}

void AttachHelpKey(QWidget* window, const char* topic) {
  // The lambda keeps its own copy, so the caller's `topic` need not outlive this call.
  const std::string name = topic;
  window->setProperty(kHelpTopicProperty, QString::fromUtf8(topic));
  auto* f1 = new QShortcut(QKeySequence::HelpContents, window);
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, window, [name] { OpenHelpTopic(name); });
}

void AttachHelp(QWidget* dialog, QAbstractButton* button, const char* topic) {
  const std::string name = topic;
  AttachHelpKey(dialog, topic);
  // F1 is already attached here, so it works without a button, as when a button box has no Help
  // button and button() returns null.
  if (!button) return;
  button->setEnabled(true);
  button->setProperty(kHelpTopicProperty, QString::fromUtf8(topic));
  QObject::connect(button, &QAbstractButton::clicked, dialog, [name] { OpenHelpTopic(name); });
}

void AttachHelp(QWidget* dialog, QDialogButtonBox* buttons, const char* topic) {
  AttachHelp(dialog, buttons->button(QDialogButtonBox::Help), topic);
}

}  // namespace tv::gui
