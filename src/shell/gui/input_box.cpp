/*
 * Builds a small text prompt that ends through its OK button, which Enter also presses; the caller
 * reads the typed text through Text() once the dialog has closed.
 */
#include "shell/gui/input_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::gui {

// The window hints ask for a title but no close button, in keeping with a reject() that does
// nothing.
InputBox::InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                   const QString& current)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("InputBox"));
  setWindowTitle(caption);

  prompt_ = new QLabel(prompt, this);
  prompt_->setObjectName(QStringLiteral("PromptLabel"));
  prompt_->setWordWrap(true);

  edit_ = new QLineEdit(current, this);
  edit_->setObjectName(QStringLiteral("ValueEdit"));
  // The current value starts out selected, so the first key typed replaces it.
  edit_->selectAll();
  prompt_->setBuddy(edit_);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKButton"));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(edit_);
  layout->addLayout(buttons);
  setMinimumWidth(320);
}

QString InputBox::Text() const { return edit_->text(); }

}  // namespace tv::gui
