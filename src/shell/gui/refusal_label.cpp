/*
 * Builds and updates a label that is visible only while it has text, and words the refusal shown
 * in it.
 */
#include "shell/gui/refusal_label.h"

#include <QLabel>

namespace tv::gui {

QLabel* NewRefusalLabel(QWidget* parent, const QString& why) {
  auto* label = new QLabel(why, parent);
  label->setObjectName(QStringLiteral("RefusalLabel"));
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: #b00000"));
  // With a text and a null parent this would open the label as a window of its own.
  label->setVisible(!why.isEmpty());
  return label;
}

void ShowRefusal(QLabel* label, const QString& why) {
  label->setText(why);
  label->setVisible(!why.isEmpty());
}

std::string RefusalText(const std::string& text, const std::string& kind) {
  return "\"" + text + "\" is not a valid " + kind;
}

}  // namespace tv::gui
