// The latitude/longitude entry dialog: a notebook with the pages
// "Lat/Long", "MGRS" and "UTM". Reading and checking the typed position is
// GetLatLong's job (geodesy/latlong_entry.h); this window only edits the
// fields.
#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "shell/session.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tv::gui {

class TGetLatLongDlg : public QDialog {
  Q_OBJECT
public:
  explicit TGetLatLongDlg(const std::vector<DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<DialogField>& fields) const;

  // The edit box of a text field ("Lat deg", "MGRS", "Easting", ...).
  QLineEdit* Edit(const std::string& field) const;
  QTabWidget* Pages() const { return pages_; }
  QRadioButton* LatNorth() const { return latNorth_; }
  QRadioButton* LatSouth() const { return latSouth_; }
  QRadioButton* LongWest() const { return longWest_; }
  QRadioButton* LongEast() const { return longEast_; }
  QRadioButton* UTMNorth() const { return utmNorth_; }
  QRadioButton* UTMSouth() const { return utmSouth_; }
  QCheckBox* Longitude0To360() const { return wide_; }
  QCheckBox* WholeReference() const { return whole_; }
  QCheckBox* ReferenceParts() const { return parts_; }
  QPushButton* OkButton() const { return okButton_; }

private:
  QWidget* LatLongPage(const std::vector<DialogField>& fields);
  QWidget* MGRSPage(const std::vector<DialogField>& fields);
  QWidget* UTMPage(const std::vector<DialogField>& fields);
  QLineEdit* AddEdit(const std::string& field, const std::vector<DialogField>& fields,
                     QWidget* parent);
  void UseParts(bool parts);

  std::map<std::string, QLineEdit*> edits_;
  QTabWidget* pages_ = nullptr;
  QRadioButton *latNorth_ = nullptr, *latSouth_ = nullptr, *longWest_ = nullptr,
               *longEast_ = nullptr, *utmNorth_ = nullptr, *utmSouth_ = nullptr;
  QCheckBox *wide_ = nullptr, *whole_ = nullptr, *parts_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace tv::gui
