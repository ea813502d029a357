/*
 * Lets the user either read a window of a grid that is too large or thin the whole of it.
 * NumberBox fills the five number boxes from the dialog's fields, Refresh enables the ones that
 * belong to the checked choice, and WriteFields sends the choice and all five numbers back.
 */
#include "import/gui/too_large_grid_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/read_window.h"
#include "shell/gui/qt_text.h"
#include "shell/text.h"

namespace tv::gui {

namespace {

// Builds a box named after its field, which starts at `lowest` when the field is absent. `lowest`
// is also the bottom of the range: offsets may be 0, while counts and the factor start at 1, so a
// column count of "0" shows as 1.
QSpinBox* NumberBox(const std::vector<DialogField>& fields, const char* field, int lowest,
                    QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(ToQt(field));
  // Must come before setValue: a new QSpinBox ranges from 0 to 99 and would cut a count of 3601 to
  // 99.
  box->setRange(lowest, 100000000);
  std::int32_t v = lowest;
  TextToInt32(Trim(FieldValue(fields, field, IntToText(lowest))), v);
  box->setValue(v);
  return box;
}

}  // namespace

TTooLargeGridForm::TTooLargeGridForm(const std::vector<DialogField>& fields, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ToQt(kTooLargeDialog));
  auto* layout = new QVBoxLayout(this);
  // Both buttons have the form as parent, so Qt unchecks one when the other is checked, without a
  // button group.
  part_ = new QRadioButton(QStringLiteral("Read a part"), this);
  thin_ = new QRadioButton(QStringLiteral("Thin"), this);
  part_->setObjectName(ToQt(kTooLargeChoicePart));
  thin_->setObjectName(ToQt(kTooLargeChoiceThin));
  // Anything but the thinning word, an absent field included, starts the form on reading a part.
  const bool thin = UpperCase(Trim(FieldValue(fields, kTooLargeChoiceField))) == UpperCase(kTooLargeChoiceThin);
  (thin ? thin_ : part_)->setChecked(true);
  layout->addWidget(part_);
  auto* window = new QFormLayout;
  left_ = NumberBox(fields, kTooLargeLeftField, 0, this);
  top_ = NumberBox(fields, kTooLargeTopField, 0, this);
  cols_ = NumberBox(fields, kTooLargeColsField, 1, this);
  rows_ = NumberBox(fields, kTooLargeRowsField, 1, this);
  window->addRow(ToQt(kTooLargeLeftField), left_);
  window->addRow(ToQt(kTooLargeTopField), top_);
  window->addRow(ToQt(kTooLargeColsField), cols_);
  window->addRow(ToQt(kTooLargeRowsField), rows_);
  layout->addLayout(window);
  layout->addWidget(thin_);
  auto* thinning = new QFormLayout;
  factor_ = NumberBox(fields, kTooLargeFactorField, 1, this);
  thinning->addRow(ToQt(kTooLargeFactorField), factor_);
  layout->addLayout(thinning);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // One connection covers both buttons, since checking thin_ unchecks part_ and so toggles it.
  connect(part_, &QRadioButton::toggled, this, [this](bool) { Refresh(); });
  // The first choice was made before the connection, so the boxes' enabled state is set here once.
  Refresh();
}

void TTooLargeGridForm::Refresh() {
  const bool part = part_->isChecked();
  for (QSpinBox* box : {left_, top_, cols_, rows_}) box->setEnabled(part);
  // The window boxes and the factor are enabled in turn; disabled ones keep their numbers.
  factor_->setEnabled(!part);
}

void TTooLargeGridForm::WriteFields(std::vector<DialogField>& fields) const {
  // The two buttons exclude each other, so an unchecked part_ means thinning. The numbers of the
  // other choice are written too and have to be ignored by the reader.
  SetFieldValue(fields, kTooLargeChoiceField, part_->isChecked() ? kTooLargeChoicePart : kTooLargeChoiceThin);
  SetFieldValue(fields, kTooLargeLeftField, IntToText(left_->value()));
  SetFieldValue(fields, kTooLargeTopField, IntToText(top_->value()));
  SetFieldValue(fields, kTooLargeColsField, IntToText(cols_->value()));
  SetFieldValue(fields, kTooLargeRowsField, IntToText(rows_->value()));
  SetFieldValue(fields, kTooLargeFactorField, IntToText(factor_->value()));
}

}  // namespace tv::gui
