// "Select Map Projection Parameters": the projection type list, the
// parallels and meridian, the UTM zone, the north-west corner (through the
// latitude/longitude entry dialog), the ellipsoid and map width, and the
// grid and outline controls of vector maps. Reading the fields back is
// ReadProjectionPickerFields' job (geodesy/projection_picker.h).
#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "shell/session.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv::gui {

class TPickProjFm : public QDialog {
  Q_OBJECT
public:
  explicit TPickProjFm(const std::vector<DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<DialogField>& fields) const;

  QComboBox* TypeList() const { return types_; }
  QComboBox* DatumList() const { return datums_; }
  QLineEdit* Edit(const std::string& field) const;
  QPushButton* NWCornerButton() const { return nwButton_; }
  QLabel* NWCornerLabel() const { return nwLabel_; }
  QPushButton* OutlineButton() const { return outline_; }
  QPushButton* LabelsButton() const { return labels_; }
  QButtonGroup* GridStyle() const { return grid_; }
  QPushButton* OkButton() const { return ok_; }

private:
  void TypeChosen(int type);
  void EnableForType(int type);
  void PickCorner();
  void ShowCorner();
  void PickFile(const char* caption, const char* filter, std::string& file);

  std::map<std::string, QLineEdit*> edits_;
  QComboBox* types_ = nullptr;
  QComboBox* datums_ = nullptr;
  QPushButton *nwButton_ = nullptr, *outline_ = nullptr, *labels_ = nullptr, *ok_ = nullptr;
  QLabel* nwLabel_ = nullptr;
  QButtonGroup* grid_ = nullptr;
  double nwLat_ = 0, nwLong_ = 0;
  std::string outlineFile_, labelsFile_;
  bool vector_ = false;
};

// The state-plane picker: the zones of the table in a grid; the row under
// the cursor when OK is pressed is the choice.
class TPickStatePlane : public QDialog {
  Q_OBJECT
public:
  explicit TPickStatePlane(const std::vector<DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<DialogField>& fields) const;
  QTableWidget* Grid() const { return table_; }
  QPushButton* OkButton() const { return ok_; }

private:
  QTableWidget* table_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace tv::gui
