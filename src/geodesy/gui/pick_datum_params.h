// "Pick Projection Parameters": datum (picked from the datum list by the
// wide button), UTM zone with its longitude span, and hemisphere.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "shell/session.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::gui {

class TPickDatumParams : public QDialog {
  Q_OBJECT
public:
  // Fields as EditUTMZoneAndDatum passes them: "Datum", "UTM Zone",
  // "Hemisphere".
  explicit TPickDatumParams(const std::vector<DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<DialogField>& fields) const;

  QPushButton* DatumButton() const { return datumButton_; }
  QLineEdit* ZoneEdit() const { return zoneEdit_; }
  QLabel* SpanLabel() const { return spanLabel_; }
  QRadioButton* Northern() const { return northern_; }
  QRadioButton* Southern() const { return southern_; }
  QPushButton* OkButton() const { return okButton_; }
  const std::string& DatumCode() const { return datumCode_; }

private:
  void PickDatum();
  void ShowSpan();

  std::string datumCode_;
  QPushButton* datumButton_ = nullptr;
  QLineEdit* zoneEdit_ = nullptr;
  QLabel* spanLabel_ = nullptr;
  QRadioButton* northern_ = nullptr;
  QRadioButton* southern_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace tv::gui
