/*
 * Lets the user choose a datum, a UTM zone and a hemisphere, starting from named fields and
 * returning them the same way. The datum is held as a code while the button shows its name, and
 * the span label follows the zone box as the user types. The zone is passed back as typed, so
 * checking it is left to whoever reads the fields.
 */
#include "geodesy/gui/pick_datum_params.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "geodesy/datum.h"
#include "geodesy/projection_params.h"
#include "shell/gui/qt_text.h"
#include "shell/text.h"

namespace tv::gui {

TPickDatumParams::TPickDatumParams(const std::vector<DialogField>& fields, QWidget* parent)
    : QDialog(parent), datumCode_(FieldValue(fields, "Datum", "WGS84")) {
  setWindowTitle(ToQt(kProjectionParamsDialog));
  auto* layout = new QVBoxLayout(this);

  datumButton_ = new QPushButton(ToQt(DatumNameOf(datumCode_)), this);
  datumButton_->setMinimumWidth(320);
  layout->addWidget(datumButton_);
  connect(datumButton_, &QPushButton::clicked, this, [this] { PickDatum(); });

  auto* zoneRow = new QHBoxLayout;
  zoneRow->addWidget(new QLabel(QStringLiteral("UTM Zone"), this));
  zoneEdit_ = new QLineEdit(ToQt(FieldValue(fields, "UTM Zone")), this);
  zoneEdit_->setMaximumWidth(60);
  zoneRow->addWidget(zoneEdit_);
  spanLabel_ = new QLabel(this);
  zoneRow->addWidget(spanLabel_);
  zoneRow->addStretch();
  layout->addLayout(zoneRow);
  connect(zoneEdit_, &QLineEdit::textChanged, this, [this] { ShowSpan(); });

  // Any value other than "Southern", a missing one included, selects Northern.
  auto* hemisphere = new QGroupBox(QStringLiteral("Hemisphere"), this);
  auto* hl = new QVBoxLayout(hemisphere);
  northern_ = new QRadioButton(QStringLiteral("Northern"), hemisphere);
  southern_ = new QRadioButton(QStringLiteral("Southern"), hemisphere);
  hl->addWidget(northern_);
  hl->addWidget(southern_);
  (FieldValue(fields, "Hemisphere") == "Southern" ? southern_ : northern_)->setChecked(true);
  layout->addWidget(hemisphere);

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setDefault(true);
  layout->addWidget(okButton_, 0, Qt::AlignRight);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  // The starting zone text was set before textChanged was connected, so the label needs this first
  // call.
  ShowSpan();
}

void TPickDatumParams::PickDatum() {
  // The code is both the starting choice and the result; the button text is renewed only when a
  // pick is reported.
  if (PickDatumCode("map", datumCode_)) datumButton_->setText(ToQt(DatumNameOf(datumCode_)));
}

void TPickDatumParams::ShowSpan() {
  std::int32_t zone = 0;
  // Text that is not an integer, such as an empty box while typing, clears the label so that no
  // stale span is left beside it.
  if (TextToInt32(FromQt(zoneEdit_->text()), zone))
    spanLabel_->setText(ToQt(ZoneSpanText(zone)));
  else
    spanLabel_->clear();
}

void TPickDatumParams::WriteFields(std::vector<DialogField>& fields) const {
  SetFieldValue(fields, "Datum", datumCode_);
  SetFieldValue(fields, "UTM Zone", FromQt(zoneEdit_->text()));
  SetFieldValue(fields, "Hemisphere", southern_->isChecked() ? "Southern" : "Northern");
}

}  // namespace tv::gui
