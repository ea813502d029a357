// "Options for very large DEM": read a large cell whole, pick a subset on a
// thinned preview, or thin it by a factor.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "shell/session.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tv::gui {

class TTooBigDEMForm : public QDialog {
  Q_OBJECT
public:
  TTooBigDEMForm(const std::vector<DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<DialogField>& fields) const;

  QRadioButton* Choice(int item) const { return choices_[item - 1]; }  // 1..3
  QSpinBox* Factor() const { return factor_; }
  QLabel* FactorLabel() const { return factorLabel_; }
  QCheckBox* SaveSubset() const { return save_; }
  QPushButton* OkButton() const { return ok_; }

private:
  void Refresh();
  QRadioButton* choices_[3] = {};
  QSpinBox* factor_ = nullptr;
  QLabel* factorLabel_ = nullptr;
  QCheckBox* save_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace tv::gui
