/*
 * Shows a list of texts and turns the selected row into a 1-based choice. OK and a double click
 * both accept; each way of cancelling ends in reject(), which obeys the flag given to the
 * constructor.
 */
#include "shell/gui/list_picker.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::gui {

ListPicker::ListPicker(QWidget* parent, const QString& caption, const QStringList& items,
                       int index, bool cancelAllowed)
    : QDialog(parent), cancelAllowed_(cancelAllowed) {
  setObjectName(QStringLiteral("TZvList"));
  setWindowTitle(caption);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("ListBox"));
  list_->addItems(items);
  // Index 1 is row 0: with five items, 5 selects row 4, while 0 and 6 fail the test and select
  // nothing here.
  if (index >= 1 && index <= items.size()) {
    list_->setCurrentRow(index - 1);
    list_->scrollToItem(list_->currentItem());
  }
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKButton"));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  cancel_->setEnabled(cancelAllowed);
  connect(cancel_, &QPushButton::clicked, this, &ListPicker::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(360, 320);
}

// With no current row Qt reports -1, which becomes 0; row 2 becomes 3.
int ListPicker::Chosen() const {
  int row = list_->currentRow();
  return row < 0 ? 0 : row + 1;
}

void ListPicker::reject() {
  if (cancelAllowed_) QDialog::reject();
}

}  // namespace tv::gui
