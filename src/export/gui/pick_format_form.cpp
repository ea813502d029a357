/*
 * Builds the format picker from the shared caption list and registers it together with the other
 * two export dialogs. A radio button's id is its index in that list, and the same number looks up
 * its writer, so the order of the captions ties the screen to the writers. The registered function
 * passes the item number from the dialog fields to the form and stores the choice back only after
 * OK.
 */
#include <QButtonGroup>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "export/bsq_writer.h"
#include "export/export_formats.h"
#include "export/point_writer.h"
#include "export/gui/export_dialogs.h"
#include "shell/gui/dialog_registry.h"
#include "shell/gui/qt_text.h"
#include "shell/text.h"

namespace tv::gui {

TPickFormatForm::TPickFormatForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPickFormatForm"));
  setWindowTitle(ToQt(kPickFormatDialog));

  group_ = new QGroupBox(QStringLiteral("DEM format"), this);
  group_->setObjectName(QStringLiteral("RadioGroup1"));
  buttons_ = new QButtonGroup(this);
  auto* radios = new QVBoxLayout(group_);
  const auto& captions = ExportFormatCaptions();
  for (int i = 0; i < int(captions.size()); ++i) {
    auto* b = new QRadioButton(ToQt(captions[std::size_t(i)]), group_);
    b->setObjectName(QStringLiteral("Format%1").arg(i));
    // Formats whose writer is not part of the program yet are shown but
    // cannot be chosen.
    const tDEMWriterInfo* w = FindWriterByItem(i);
    // A format needs a registered writer that also has a write function, so the writers must be
    // registered before this form is built.
    b->setEnabled(w && w->write);
    buttons_->addButton(b, i);
    radios->addWidget(b);
  }

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKBtn"));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("CancelBtn"));
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok_);
  row->addWidget(cancel_);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group_);
  layout->addLayout(row);
  SetItem(0);
}

void TPickFormatForm::SetItem(int item) {
  // An item without a button, or with a disabled one, falls back to button 0.
  QAbstractButton* b = buttons_->button(item);
  if (!b || !b->isEnabled()) b = buttons_->button(0);
  if (b) b->setChecked(true);
}

// The id is the item number; Qt gives -1 when no button is checked.
int TPickFormatForm::Item() const { return buttons_->checkedId(); }

void RegisterExportDialogs() {
  RegisterDialog(kPickFormatDialog, [](QWidget* parent, std::vector<DialogField>& fields) {
    TPickFormatForm form(parent);
    std::int32_t item = 0;
    TextToInt32(FieldValue(fields, kPickFormatField, "0"), item);
    form.SetItem(item);
    form.adjustSize();
    form.move(QCursor::pos());
    // Cancel, Escape and the close button leave the command with nothing written.
    if (form.exec() != QDialog::Accepted) return false;
    SetFieldValue(fields, kPickFormatField, IntToText(form.Item()));
    return true;
  });
  RegisterDialog(kPointOptionsDialog, RunModalDialog<TPointExportOptions>);
  RegisterDialog(kBSQDetailsDialog, RunModalDialog<TTextWindow>);
}

}  // namespace tv::gui
