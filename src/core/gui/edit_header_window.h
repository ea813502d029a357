// TEditHeader: the header editor window. It only presents the controls; every
// rule (unit lists per grid kind, ranges, Auto Check, the corner button) is
// the tHeaderEditor's, which the window calls as the user edits.
#pragma once

#include <QDialog>

#include "core/header_editor.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tv::gui {

class TEditHeader : public QDialog {
  Q_OBJECT
public:
  TEditHeader(tHeaderEditor& editor, const std::string& caption, QWidget* parent = nullptr);

  // Controls by their captions, for tests.
  QLineEdit* Edit(const char* field) const;
  QComboBox* XYUnitsBox() const { return xyUnits_; }
  QComboBox* ZUnitsBox() const { return zUnits_; }
  QComboBox* DatumBox() const { return datum_; }
  QToolButton* CornerButton() const { return cornerButton_; }
  QPushButton* AutoCheckButton() const { return autoCheck_; }
  QLabel* CornerLabel() const { return cornerText_; }
  // The line beside a number field saying why its text was refused (hidden
  // while the text is valid).
  QLabel* RefusalBeside(const char* field) const;

private:
  // The edit box of a number field with its refusal line beside it.
  QWidget* AddEdit(const char* field, const std::string& value, const char* kind,
                   bool (tHeaderEditor::*setter)(const std::string&));
  QLineEdit* FirstRefusedField() const;
  void ShowXYUnits();
  void ShowCorner();

  tHeaderEditor& editor_;
  std::vector<std::pair<const char*, QLineEdit*>> edits_;
  std::vector<std::pair<QLineEdit*, QLabel*>> refusals_;
  QComboBox *xyUnits_ = nullptr, *zUnits_ = nullptr, *datum_ = nullptr;
  QRadioButton *latLongBased_ = nullptr, *utmBased_ = nullptr, *north_ = nullptr, *south_ = nullptr;
  QToolButton* cornerButton_ = nullptr;
  QPushButton* autoCheck_ = nullptr;
  QLabel* cornerText_ = nullptr;
};

}  // namespace tv::gui
