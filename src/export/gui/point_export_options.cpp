/*
 * Builds the chooser for the elevation format of point files and a read-only text window, both
 * with the same centred button row. Each constructor fills its dialog from the fields it is given.
 * In the chooser a button's id is the index of its caption, and WriteFields stores the checked id
 * as text.
 */
#include <algorithm>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "export/bsq_writer.h"
#include "export/gui/export_dialogs.h"
#include "export/point_writer.h"
#include "shell/gui/qt_text.h"

namespace tv::gui {

namespace {
// The equal stretches at both ends keep the buttons in the middle. The buttons belong to `dlg`,
// but the returned row has no owner until the caller adds it to a layout.
QHBoxLayout* CentredOK(QDialog* dlg, bool withCancel = false) {
  auto* ok = new QPushButton(QStringLiteral("OK"), dlg);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  if (withCancel) {
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dlg);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    row->addWidget(cancel);
  }
  row->addStretch(1);
  return row;
}
}  // namespace

TPointExportOptions::TPointExportOptions(const std::vector<DialogField>& fields, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TPointExportOptions"));
  setWindowTitle(ToQt(kPointOptionsDialog));
  auto* group = new QGroupBox(ToQt(kZFormatField), this);
  group->setObjectName(QStringLiteral("RadioGroup1"));
  buttons_ = new QButtonGroup(this);
  auto* radios = new QVBoxLayout(group);
  const auto& captions = ZFormatCaptions();
  for (int i = 0; i < int(captions.size()); ++i) {
    std::string caption = captions[std::size_t(i)];
    // Only the first caption depends on the DEM; without the field the standard caption stays.
    if (i == 0) caption = FieldValue(fields, kZDefaultCaptionField, caption);
    auto* b = new QRadioButton(ToQt(caption), group);
    b->setObjectName(QStringLiteral("ZFormat%1").arg(i));
    buttons_->addButton(b, i);
    radios->addWidget(b);
  }
  int choice = 0;
  ParseZFormat(FieldValue(fields, kZFormatField, "0"), choice);
  // `choice` must be an index of the caption list here, because button() returns null for an id
  // outside the group.
  buttons_->button(choice)->setChecked(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(CentredOK(this, true));
}

void TPointExportOptions::WriteFields(std::vector<DialogField>& fields) const {
  // With no button checked the id is -1, which is stored as 0, the first format.
  SetFieldValue(fields, kZFormatField, std::to_string(std::max(buttons_->checkedId(), 0)));
}

TTextWindow::TTextWindow(const std::vector<DialogField>& fields, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TTextWindow"));
  setWindowTitle(ToQt(kBSQDetailsDialog));
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setPlainText(ToQt(FieldValue(fields, kBSQDetailsField)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addLayout(CentredOK(this));
  resize(480, 200);
}

QString TTextWindow::Text() const { return text_->toPlainText(); }

}  // namespace tv::gui
