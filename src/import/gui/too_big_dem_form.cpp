/*
 * Offers three ways to open a large cell, with a thinning factor and a save option, and exchanges
 * them with the caller as text fields. The constructor fills the controls from the fields, Refresh
 * keeps the factor's box and label in step with them, and WriteFields turns their state back into
 * text. Items count from 1 in the fields and button ids but from 0 in choices_.
 */
#include "import/gui/too_big_dem_form.h"
#include "shell/gui/help_button.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "import/dted_large_cell.h"
#include "shell/gui/qt_text.h"
#include "shell/text.h"

namespace tv::gui {

TTooBigDEMForm::TTooBigDEMForm(const std::vector<DialogField>& fields, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ToQt(kLargeDEMDialog));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Open DEM "), this);
  auto* groupLayout = new QVBoxLayout(group);
  auto* buttons = new QButtonGroup(this);
  const auto& items = LargeDEMChoiceItems();
  const std::string current = UpperCase(Trim(FieldValue(fields, kLargeDEMChoiceField, "Subset")));
  for (int i = 0; i < 3; ++i) {
    choices_[i] = new QRadioButton(ToQt(items[std::size_t(i)]), group);
    choices_[i]->setObjectName(QStringLiteral("Choice%1").arg(i + 1));
    buttons->addButton(choices_[i], i + 1);
    groupLayout->addWidget(choices_[i]);
    // The field may hold the item's text in any letter case or its number: "2" checks the button
    // at i = 1.
    if (current == UpperCase(items[std::size_t(i)]) || current == IntToText(i + 1))
      choices_[i]->setChecked(true);
  }
  // With no match the second item is checked, the same one WriteFields starts from, so one choice
  // is set from the beginning.
  if (!buttons->checkedButton()) choices_[1]->setChecked(true);
  layout->addWidget(group);

  auto* factorRow = new QHBoxLayout;
  factorLabel_ = new QLabel(this);
  factorLabel_->setObjectName(QStringLiteral("FactorLabel"));
  factor_ = new QSpinBox(this);
  factor_->setObjectName(QStringLiteral("Factor"));
  // The range is set before the value because the spin box clamps to it: a proposed factor above
  // kMaxThinningFactor shows as that maximum.
  factor_->setRange(0, kMaxThinningFactor);
  std::int32_t proposed = 6;
  TextToInt32(FieldValue(fields, kLargeDEMFactorField, "6"), proposed);
  factor_->setValue(proposed);
  factorRow->addWidget(factorLabel_);
  factorRow->addWidget(factor_);
  layout->addLayout(factorRow);

  save_ = new QCheckBox(QStringLiteral("Save Subset DEM"), this);
  const std::string save = UpperCase(Trim(FieldValue(fields, kLargeDEMSaveField, "no")));
  // Any text other than these three, compared in upper case, leaves the box unchecked.
  save_->setChecked(save == "YES" || save == "1" || save == "TRUE");
  layout->addWidget(save_);

  auto* row = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  row->addStretch();
  row->addWidget(ok_);
  row->addWidget(help);
  layout->addLayout(row);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  AttachHelp(this, help, "large-dem");
  connect(buttons, &QButtonGroup::idClicked, this, [this](int) { Refresh(); });
  connect(factor_, &QSpinBox::valueChanged, this, [this](int) { Refresh(); });
  // idClicked answers user clicks, not setChecked, and the factor was set before its signal was
  // connected; without this call the label would start empty.
  Refresh();
}

void TTooBigDEMForm::Refresh() {
  // The factor counts for the third item alone. A disabled box keeps its value, so switching away
  // and back loses nothing.
  factor_->setEnabled(choices_[2]->isChecked());
  factorLabel_->setText(QStringLiteral("Thinning factor:") + ToQt(IntToText(factor_->value(), 3)));
}

void TTooBigDEMForm::WriteFields(std::vector<DialogField>& fields) const {
  int item = 2;
  for (int i = 0; i < 3; ++i)
    if (choices_[i]->isChecked()) item = i + 1;
  SetFieldValue(fields, kLargeDEMChoiceField, LargeDEMChoiceItems()[std::size_t(item - 1)]);
  // Written whatever the choice, even while the box is disabled, so a reader of the fields must
  // look at the choice first.
  SetFieldValue(fields, kLargeDEMFactorField, IntToText(factor_->value()));
  SetFieldValue(fields, kLargeDEMSaveField, save_->isChecked() ? "yes" : "no");
}

}  // namespace tv::gui
