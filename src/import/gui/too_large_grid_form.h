// "DEM too large to load": a grid file larger than a DEM holds is read in a
// part (a window of cells from the north-west) or thinned by a factor.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "shell/session.h"

class QRadioButton;
class QSpinBox;

namespace tv::gui {

class TTooLargeGridForm : public QDialog {
  Q_OBJECT
public:
  TTooLargeGridForm(const std::vector<DialogField>& fields, QWidget* parent = nullptr);
  void WriteFields(std::vector<DialogField>& fields) const;

private:
  void Refresh();
  QRadioButton* part_ = nullptr;
  QRadioButton* thin_ = nullptr;
  QSpinBox* left_ = nullptr;
  QSpinBox* top_ = nullptr;
  QSpinBox* cols_ = nullptr;
  QSpinBox* rows_ = nullptr;
  QSpinBox* factor_ = nullptr;
};

}  // namespace tv::gui
