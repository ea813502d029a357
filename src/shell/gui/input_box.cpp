/*
 * Builds the whole dialog in the constructor and hands back the typed text unexamined. OK accepts
 * whatever the edit box holds, so judging the text is left to the caller, who reads Text()
 * afterwards. A refusal is passed in at construction and shown beside the edit box.
 */
#include "shell/gui/input_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/gui/refusal_label.h"

namespace tv::gui {

InputBox::InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                   const QString& current, const QString& refusal)
    : QDialog(parent) {
  setObjectName(QStringLiteral("InputBox"));
  setWindowTitle(caption);

  prompt_ = new QLabel(prompt, this);
  prompt_->setObjectName(QStringLiteral("PromptLabel"));
  prompt_->setWordWrap(true);

  edit_ = new QLineEdit(current, this);
  edit_->setObjectName(QStringLiteral("ValueEdit"));
  // With the current value selected, the first key typed replaces it.
  edit_->selectAll();
  prompt_->setBuddy(edit_);

  refusal_ = NewRefusalLabel(this, refusal);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKButton"));
  // The default button lets Enter in the edit box act as OK.
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* field = new QHBoxLayout;
  // Equal stretch shares the row between edit box and refusal; a hidden label takes no room,
  // leaving the edit box the full width.
  field->addWidget(edit_, 1);
  field->addWidget(refusal_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addLayout(field);
  layout->addLayout(buttons);
  setMinimumWidth(320);
}

QString InputBox::Text() const { return edit_->text(); }

}  // namespace tv::gui
